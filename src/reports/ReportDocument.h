#pragma once
// Prepared pages of a report: positioned texts, lines, boxes and pictures in millimetres
// from the page's top-left corner. Every renderer draws or writes these pages.
#include "reports/ReportDefinition.h"

#include <QSizeF>
#include <QStringList>
#include <vector>

namespace vela {

struct TPageItem {
    TElementKind kind = TElementKind::Text;
    QRectF rect;
    QString text;
    TReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
    QColor fill;
    double penWidth = 0.2;
    QImage picture;
    // Numeric cells keep their value for spreadsheets (display only, never summed).
    bool numeric = false;
    double number = 0.0;
    int decimals = 0;
};

struct TReportPage {
    std::vector<TPageItem> items;
};

struct TReportDocument {
    TReportOrientation orientation = TReportOrientation::Portrait;
    QSizeF pageSize{210.0, 297.0};
    double margin = 10.0;
    std::vector<TReportPage> pages;

    int PageCount() const { return static_cast<int>(pages.size()); }
    // The texts of a page grouped in lines (same top), left to right, joined by one blank.
    QStringList PageLines(int page) const;
    // The first page from `fromPage` on (0-based) with a text that holds `text`, ignoring
    // case; -1 when none does.
    int FindText(const QString &text, int fromPage = 0) const;
};

}  // namespace vela
