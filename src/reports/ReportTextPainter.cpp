/*
 * Places single-line texts as glyphs, or hands them to drawText when plain glyphs will not do.
 * Origin composes and checks a text, has Shape fill the shared glyph and position buffers, and
 * works out the baseline start; Add then reads those buffers at once, before another text
 * overwrites them. Add gathers glyphs by font and colour until Flush draws them, so whoever uses
 * Add must call Flush before the page is finished.
 */
#include "reports/ReportTextPainter.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vela {

namespace {

constexpr double kMillimetresPerPoint = 25.4 / 72.0;

// Composed forms keep the glyph lookup one character to one glyph.
bool NeedsComposing(const QString &text)
{
    // Combining marks start at U+0300: "e" followed by U+0301 becomes the single "é", which
    // PlainLatin accepts. Texts wholly below that need no normalizing.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0300; });
}

// Letters and signs that print left to right one glyph each, without shaping: Latin with its
// accents, the usual punctuation (dashes, quotes, ellipsis) and currency signs. Any other
// script, and the direction and joining controls, is left to drawText.
bool PlainLatin(const QString &text)
{
    // A tab or a line break is below U+0020, so a text holding one also goes to drawText.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x0020 && code < 0x007F) || (code >= 0x00A0 && code < 0x0250) ||
               (code >= 0x1E00 && code < 0x1F00) || (code >= 0x2010 && code < 0x2028) ||
               (code >= 0x2030 && code < 0x205F) || (code >= 0x20A0 && code < 0x20D0);
    });
}

}  // namespace

// Batches keep pointers to these entries, which works because std::map leaves them in place as
// fonts are added. At 8 pixels per millimetre a 10 pt font gives 28.2, rounded to 28 pixels.
TReportTextPainter::TDeviceFont &TReportTextPainter::Entry(const TReportFont &font)
{
    const TKey key{font.family, font.pointSize, font.bold, font.italic};
    auto found = FFonts.find(key);
    if (found != FFonts.end())
        return found->second;
    TDeviceFont entry;
    entry.font = QFont(font.family);
    entry.font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSize * kMillimetresPerPoint * FScale))));
    entry.font.setBold(font.bold);
    entry.font.setItalic(font.italic);
    entry.raw = QRawFont::fromFont(entry.font);
    if (entry.raw.isValid()) {
        entry.ascent = entry.raw.ascent();
        entry.descent = entry.raw.descent();
    }
    return FFonts.emplace(key, std::move(entry)).first->second;
}

const QFont &TReportTextPainter::Font(const TReportFont &font) { return Entry(font).font; }

bool TReportTextPainter::Shape(const TDeviceFont &entry, const QString &text, double &width)
{
    if (!entry.raw.isValid())
        return false;
    const int size = static_cast<int>(text.size());
    FGlyphs.resize(size);
    int count = size;
    if (!entry.raw.glyphIndexesForChars(text.constData(), size, FGlyphs.data(), &count))
        return false;
    // A character outside the basic plane takes two code units for one glyph: drawText handles it.
    if (count != size)
        return false;
    // Glyph 0 is the font's sign for a character it does not have; drawText can look for that
    // character in another font.
    if (std::find(FGlyphs.cbegin(), FGlyphs.cend(), 0u) != FGlyphs.cend())
        return false;
    FAdvances.resize(count);
    if (count > 0 &&
        !entry.raw.advancesForGlyphIndexes(FGlyphs.constData(), FAdvances.data(), count, QRawFont::KernedAdvances))
        return false;
    FPositions.resize(count);
    // Trailing blanks count for the alignment, as they do in drawText's single line.
    width = 0.0;
    // Each glyph starts where the advances before it end: advances 5, 6 and 5 give positions 0, 5
    // and 11 and a width of 16.
    for (int i = 0; i < count; ++i) {
        FPositions[i] = QPointF(width, 0.0);
        width += FAdvances.at(i).x();
    }
    return true;
}

// On success FGlyphs and FPositions hold this text, with positions still counted from 0. On
// failure `origin` is not set and the buffers may hold leftovers.
bool TReportTextPainter::Origin(const TPageItem &item, const QRectF &rect, QPointF &origin)
{
    const TDeviceFont &entry = Entry(item.font);
    const QString text = NeedsComposing(item.text) ? item.text.normalized(QString::NormalizationForm_C) : item.text;
    double width = 0.0;
    if (!PlainLatin(text) || !Shape(entry, text, width))
        return false;
    const double height = entry.ascent + entry.descent;
    double x = rect.left();
    // Left and top are what remains when no other flag is set. A centred or right-aligned text
    // wider than `rect` starts to the left of it, as nothing is cut here.
    if (item.alignment & Qt::AlignRight)
        x = rect.right() - width;
    else if (item.alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2.0;
    double top = rect.top();
    if (item.alignment & Qt::AlignBottom)
        top = rect.bottom() - height;
    else if (item.alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - height) / 2.0;
    // Glyphs are placed by their baseline. With top 10, height 20, ascent 9 and descent 3, a
    // vertically centred text has its top at 14 and its baseline at 23.
    origin = QPointF(x, top + entry.ascent);
    return true;
}

// Fonts are compared by address, which is enough because Entry gives one object per font key. The
// reference holds only until another batch is added.
TReportTextPainter::TBatch &TReportTextPainter::BatchFor(const TDeviceFont *font, const QColor &color)
{
    for (TBatch &batch : FBatches) {
        if (batch.font == font && batch.color == color)
            return batch;
    }
    FBatches.push_back({font, color, {}, {}});
    return FBatches.back();
}

void TReportTextPainter::Add(QPainter &painter, const TPageItem &item, const QRectF &rect)
{
    QPointF origin;
    if (!Origin(item, rect, origin)) {
        painter.setPen(item.color);
        painter.setFont(Font(item.font));
        painter.drawText(rect, static_cast<int>(item.alignment) | Qt::TextSingleLine, item.text);
        return;
    }
    if (FGlyphs.isEmpty())
        return;
    TBatch &batch = BatchFor(&Entry(item.font), item.color);
    batch.glyphs.append(FGlyphs);
    // The origin is added here, so a batch can mix texts from anywhere on the page.
    for (const QPointF &position : std::as_const(FPositions))
        batch.positions.append(origin + position);
    FPendingArea = FPendingArea.united(rect);
}

void TReportTextPainter::Flush(QPainter &painter)
{
    for (const TBatch &batch : FBatches) {
        if (batch.glyphs.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(batch.font->raw);
        run.setGlyphIndexes(batch.glyphs);
        run.setPositions(batch.positions);
        // Pen colour is set per batch, and batches are drawn in the order their first text
        // arrived, not in the order of the single texts.
        painter.setPen(batch.color);
        painter.drawGlyphRun(QPointF(0.0, 0.0), run);
    }
    FBatches.clear();
    FPendingArea = QRectF();
}

// Also draws whatever earlier Add calls left waiting.
void TReportTextPainter::Draw(QPainter &painter, const TPageItem &item, const QRectF &rect)
{
    Add(painter, item, rect);
    Flush(painter);
}

}  // namespace vela
