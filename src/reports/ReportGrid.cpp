/*
 * Gathers the columns of the whole document first, then builds the rows page by page, looking up
 * the column of each text in that finished list. Cells point into the document's items, so the
 * document must outlive the grid and keep its items in place.
 */
#include "reports/ReportGrid.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vela {

namespace {

// Positions are compared in tenths of a millimetre.
qint64 Key(double millimetres) { return std::llround(millimetres * 10.0); }

}  // namespace

TReportGrid::TReportGrid(const TReportDocument &document)
{
    // Ordered by position, as the binary search in ColumnOf needs; of lefts with an equal key,
    // such as 10.01 and 10.02, the first one seen is kept.
    std::map<qint64, double> lefts;
    for (const TReportPage &page : document.pages) {
        for (const TPageItem &item : page.items) {
            if (item.kind == TElementKind::Text && !item.text.isEmpty())
                lefts.emplace(Key(item.rect.left()), item.rect.left());
        }
    }
    for (const auto &entry : lefts)
        FColumnLefts.push_back(entry.second);

    for (int page = 0; page < document.PageCount(); ++page) {
        std::map<qint64, TReportGridRow> rows;
        for (const TPageItem &item : document.pages[static_cast<size_t>(page)].items) {
            if (item.kind != TElementKind::Text || item.text.isEmpty())
                continue;
            TReportGridRow &row = rows[Key(item.rect.top())];
            row.page = page;
            row.top = item.rect.top();
            row.cells.push_back({ColumnOf(item.rect.left()), &item});
        }
        for (auto &entry : rows) {
            // Stable, so that texts in the same column keep their order among the page's items.
            std::stable_sort(entry.second.cells.begin(), entry.second.cells.end(),
                             [](const TReportGridCell &a, const TReportGridCell &b) { return a.column < b.column; });
            FRows.push_back(std::move(entry.second));
        }
    }
}

int TReportGrid::ColumnOf(double left) const
{
    const auto found = std::lower_bound(FColumnLefts.begin(), FColumnLefts.end(), left - 0.05);
    return static_cast<int>(found - FColumnLefts.begin());
}

}  // namespace vela
