#pragma once
// The one entry point of every report window: the report shown in the preview with the
// sender and the mail client of the options.
#include "reports/Report.h"

#include <memory>

class QWidget;

namespace vela::TVELALib {

// Shows the preview modally; `fileName` is proposed when saving and names the attachment.
void ReportPreview(std::shared_ptr<TReport> report, const QString &fileName, QWidget *parent = nullptr);

}  // namespace vela::TVELALib
