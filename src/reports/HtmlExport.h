#pragma once
// HTML file of a prepared report: one block per page with every item placed as on paper.
#include "reports/Report.h"

namespace vela {

class THtmlExport {
public:
    static QByteArray Build(const TReportDocument &document, const QString &title = QString());
    static void Save(const TReportDocument &document, const QString &path, const QString &title = QString());
    // The report laid out while it is written, page by page, never holding all its pages.
    static void SaveReport(const TReport &report, const QString &path, const QString &title = QString());
};

}  // namespace vela
