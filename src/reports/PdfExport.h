#pragma once
// PDF file of a report, drawn page by page with QPainter (needs a QGuiApplication).
#include "reports/Report.h"

namespace vela {

class TPdfExport {
public:
    // Pages already prepared.
    static void Save(const TReportDocument &document, const QString &path, const QString &title = QString());
    // The report laid out while it is written: each page is drawn as soon as it is complete and
    // then freed, so that a long report never holds all its pages.
    static void SaveReport(const TReport &report, const QString &path, const QString &title = QString());
};

}  // namespace vela
