#pragma once
// Draws the single-line texts of prepared pages. Each report font is built once per scale,
// and a text whose characters the font holds goes straight to the device as glyphs placed
// from the font's advances, where QPainter::drawText would lay it out and shape it again
// for every cell. Texts the font cannot show fall back to drawText and its font fallback.
#include "reports/ReportDocument.h"

#include <QFont>
#include <QRawFont>
#include <map>
#include <tuple>

class QPainter;

namespace vela {

class TReportTextPainter {
public:
    // `pixelsPerMillimetre` maps the page's millimetres to the painter's coordinates.
    explicit TReportTextPainter(double pixelsPerMillimetre) : FScale(pixelsPerMillimetre) {}
    double Scale() const { return FScale; }

    // Draws the text item in `rect` (device units) with its alignment, on one line.
    void Draw(QPainter &painter, const TPageItem &item, const QRectF &rect);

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

    TDeviceFont &Entry(const TReportFont &font);
    // The glyphs and their pen positions from 0; the advance of the whole text in `width`.
    // False when a character has no glyph in the font.
    bool Shape(const TDeviceFont &entry, const QString &text, double &width);

    double FScale;
    std::map<TKey, TDeviceFont> FFonts;
    QList<quint32> FGlyphs;
    QList<QPointF> FAdvances;
    QList<QPointF> FPositions;
};

}  // namespace vela
