#pragma once
// HTML file of a prepared report: one block per page with every item placed as on paper.
#include "reports/ReportDocument.h"

namespace vela {

class THtmlExport {
public:
    static QByteArray Build(const TReportDocument &document, const QString &title = QString());
    static void Save(const TReportDocument &document, const QString &path, const QString &title = QString());
};

}  // namespace vela
