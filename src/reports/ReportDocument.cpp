/*
 * Reads the texts back from prepared pages, as lines or by search, without changing them. Both
 * functions look at Text items alone and take 0-based page numbers; PageLines throws
 * std::out_of_range for a page that does not exist, while FindText answers -1.
 */
#include "reports/ReportDocument.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vela {

QStringList TReportDocument::PageLines(int page) const
{
    // Tops are compared in tenths of a millimetre so that items of one band line meet.
    std::map<qint64, std::vector<const TPageItem *>> lines;
    for (const TPageItem &item : pages.at(static_cast<size_t>(page)).items) {
        // Tops of 12.31 and 12.34 mm both give key 123 and share a line; 12.36 gives 124. The
        // map's key order then runs down the page.
        if (item.kind == TElementKind::Text && !item.text.isEmpty())
            lines[std::llround(item.rect.top() * 10.0)].push_back(&item);
    }
    QStringList result;
    for (auto &[top, items] : lines) {
        // Stable, so items with the same left edge stay in the order they were drawn.
        std::stable_sort(items.begin(), items.end(),
                         [](const TPageItem *a, const TPageItem *b) { return a->rect.left() < b->rect.left(); });
        QStringList texts;
        for (const TPageItem *item : items)
            texts << item->text;
        result << texts.join(QLatin1Char(' '));
    }
    return result;
}

int TReportDocument::FindText(const QString &text, int fromPage) const
{
    if (text.isEmpty())
        return -1;
    // A negative start counts as the first page, and one past the end finds nothing. Each item is
    // searched alone, so words split between two items are not found.
    for (int page = std::max(0, fromPage); page < PageCount(); ++page) {
        for (const TPageItem &item : pages[static_cast<size_t>(page)].items) {
            if (item.kind == TElementKind::Text && item.text.contains(text, Qt::CaseInsensitive))
                return page;
        }
    }
    return -1;
}

}  // namespace vela
