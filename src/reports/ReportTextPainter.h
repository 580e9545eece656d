#pragma once
// Draws the single-line texts of prepared pages. Each report font is built once per scale,
// and a Latin text whose characters the font holds goes straight to the device as glyphs
// placed from the font's advances, where QPainter::drawText would lay it out and shape it
// again for every cell. Other scripts and texts the font cannot show fall back to drawText,
// with its shaping, direction and font fallback.
#include "reports/ReportDocument.h"

#include <QColor>
#include <QFont>
#include <QRawFont>
#include <map>
#include <tuple>
#include <vector>

class QPainter;

namespace vela {

class TReportTextPainter {
public:
    // `pixelsPerMillimetre` maps the page's millimetres to the painter's coordinates.
    explicit TReportTextPainter(double pixelsPerMillimetre) : FScale(pixelsPerMillimetre) {}
    double Scale() const { return FScale; }

    // Draws the text item in `rect` (device units) with its alignment, on one line.
    void Draw(QPainter &painter, const TPageItem &item, const QRectF &rect);

    // The same, but the glyphs wait, gathered with the other texts of their font and colour,
    // until Flush draws each gathering as one run: a PDF then holds one text object per
    // font and colour instead of one per cell. Texts the font cannot show are drawn at once.
    void Add(QPainter &painter, const TPageItem &item, const QRectF &rect);
    void Flush(QPainter &painter);
    // The area covered by the texts still waiting (empty when none): whatever is painted
    // over it must wait for Flush, or it would hide them.
    const QRectF &PendingArea() const { return FPendingArea; }

    // Where a text's glyphs start: the left end and the baseline, in device units; false
    // when the font cannot show the text as plain glyphs.
    bool Origin(const TPageItem &item, const QRectF &rect, QPointF &origin);

    // The device font of a report font at this scale.
    const QFont &Font(const TReportFont &font);

private:
    struct TDeviceFont {
        QFont font;
        QRawFont raw;
        double ascent = 0.0;
        double descent = 0.0;
    };
    using TKey = std::tuple<QString, double, bool, bool>;
    struct TBatch {
        const TDeviceFont *font = nullptr;
        QColor color;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    TDeviceFont &Entry(const TReportFont &font);
    // The glyphs and their pen positions from 0; the advance of the whole text in `width`.
    // False when a character has no glyph in the font.
    bool Shape(const TDeviceFont &entry, const QString &text, double &width);
    TBatch &BatchFor(const TDeviceFont *font, const QColor &color);

    double FScale;
    std::map<TKey, TDeviceFont> FFonts;
    std::vector<TBatch> FBatches;
    QRectF FPendingArea;
    QList<quint32> FGlyphs;
    QList<QPointF> FAdvances;
    QList<QPointF> FPositions;
};

}  // namespace vela
