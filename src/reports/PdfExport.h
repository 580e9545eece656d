#pragma once
// PDF file of a prepared report, drawn page by page with QPainter (needs a QGuiApplication).
#include "reports/ReportDocument.h"

namespace vela {

class TPdfExport {
public:
    static void Save(const TReportDocument &document, const QString &path, const QString &title = QString());
};

}  // namespace vela
