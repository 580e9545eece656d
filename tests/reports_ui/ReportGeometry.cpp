/*
 * Measures each non-blank text of a laid-out document and reports those that print badly. Ink
 * turns an item into the box its glyphs occupy, in millimetres. TextFaults checks that box against
 * the item's own width, then compares the boxes of the page body pair by pair. Pages are handled
 * separately, so texts on different pages are not compared.
 */
#include "ReportGeometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

namespace vela::test {

namespace {

constexpr double kScale = 40.0;  // pixels per millimetre, finer than the layout's own measure
// In millimetres, like the rectangles.
constexpr double kTolerance = 0.05;

// The box a text's glyphs take: its advance across, the font's height down, both placed by
// the alignment inside the item's rectangle.
struct TInk {
    // Points into the document's page, so the document must outlive the TInk.
    const TPageItem *item;
    QRectF box;
};

TInk Ink(const TPageItem &item)
{
    QFont font(item.font.family);
    // Points become millimetres (25.4 / 72) and then pixels: 10 pt is 3.53 mm, or 141 px after
    // rounding. Dividing the metrics by kScale brings them back to millimetres.
    font.setPixelSize(static_cast<int>(std::lround(item.font.pointSize * 25.4 / 72.0 * kScale)));
    font.setBold(item.font.bold);
    font.setItalic(item.font.italic);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(item.text) / kScale;
    const double height = metrics.height() / kScale;
    const QRectF &rect = item.rect;
    double left = rect.left();
    // With neither AlignRight nor AlignHCenter the text stays at the left edge. A 20 mm text
    // aligned right in an element ending at 60 mm starts at 40 mm.
    if (item.alignment & Qt::AlignRight)
        left = rect.right() - width;
    else if (item.alignment & Qt::AlignHCenter)
        left = rect.center().x() - width / 2;
    double top = rect.top();
    if (item.alignment & Qt::AlignBottom)
        top = rect.bottom() - height;
    else if (item.alignment & Qt::AlignVCenter)
        top = rect.center().y() - height / 2;
    return {&item, QRectF(left, top, width, height)};
}

QString Describe(const TPageItem &item)
{
    return QStringLiteral("\"%1\" [%2, %3 mm]")
        .arg(item.text)
        .arg(item.rect.left(), 0, 'f', 1)
        .arg(item.rect.right(), 0, 'f', 1);
}

}  // namespace

QStringList TextFaults(const TReportDocument &document, double bodyTop)
{
    QStringList faults;
    for (int page = 0; page < document.PageCount(); ++page) {
        std::vector<TInk> body;
        for (const TPageItem &item : document.pages[static_cast<size_t>(page)].items) {
            if (item.kind != TElementKind::Text || item.text.trimmed().isEmpty())
                continue;
            const TInk ink = Ink(item);
            if (ink.box.width() > item.rect.width() + kTolerance)
                faults << QStringLiteral("página %1: %2 não cabe (%3 mm)")
                              .arg(page + 1)
                              .arg(Describe(item))
                              .arg(ink.box.width(), 0, 'f', 1);
            // Headers above bodyTop are still checked for width. The 0.01 mm slack keeps an item
            // placed exactly at bodyTop from dropping out through rounding.
            if (item.rect.top() >= bodyTop - 0.01)
                body.push_back(ink);
        }
        for (size_t i = 0; i < body.size(); ++i) {
            for (size_t j = i + 1; j < body.size(); ++j) {
                const QRectF &a = body[i].box, &b = body[j].box;
                // Boxes must overlap in height by more than 0.05 mm, so stacked lines that just
                // touch do not count as one line.
                const bool sameLine = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) > kTolerance;
                // Here the tolerance works the other way: texts need not overlap to be reported.
                // One ending at 50.00 mm and the next starting at 50.03 give -0.03, which is above
                // -0.05.
                const bool meet = std::min(a.right(), b.right()) - std::max(a.left(), b.left()) > -kTolerance;
                if (sameLine && meet)
                    faults << QStringLiteral("página %1: %2 cobre %3")
                                  .arg(page + 1)
                                  .arg(Describe(*body[i].item), Describe(*body[j].item));
            }
        }
    }
    return faults;
}

}  // namespace vela::test
