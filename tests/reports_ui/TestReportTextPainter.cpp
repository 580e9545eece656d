// Texts of prepared pages drawn as glyphs: they land where drawText would put them, texts
// the font cannot show still print through drawText, and decomposed accents print as the
// composed letters.
#include "reports/ReportPainter.h"
#include "reports/ReportTextPainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace vela {
namespace {

// The PDF writer's 600 dpi.
constexpr double kScale = 600.0 / 25.4;

// Leaves the rectangle, colour and kind at TPageItem's defaults. Placed sets the first two where a
// whole page is painted; elsewhere the rectangle goes to the painter separately.
TPageItem TextItem(const QString &text, Qt::Alignment alignment, bool bold = false, double pointSize = 7.0)
{
    TPageItem item;
    item.text = text;
    item.alignment = alignment;
    item.font.bold = bold;
    item.font.pointSize = pointSize;
    return item;
}

TEST(ReportTextPainter, GlyphsStartWhereDrawTextPlacesTheLine)
{
    struct Case {
        const char *text;
        Qt::Alignment alignment;
        bool bold;
        double width;  // mm
    };
    const Case cases[] = {
        {"Coletivo por adesão", Qt::AlignLeft | Qt::AlignVCenter, false, 30},
        {"Ambulatorial", Qt::AlignLeft | Qt::AlignTop, false, 28},
        {"14.079", Qt::AlignRight | Qt::AlignVCenter, false, 19},
        {"19.853,38", Qt::AlignRight | Qt::AlignBottom, false, 22},
        {"2014/03", Qt::AlignHCenter | Qt::AlignVCenter, false, 13},
        {"Valor nos ", Qt::AlignRight | Qt::AlignVCenter, true, 22},  // the trailing blank counts
        {"A. CONSULTAS MÉDICAS", Qt::AlignLeft | Qt::AlignVCenter, true, 57},
        {"Despesas Líquidas com beneficiários fora do período de carência", Qt::AlignRight | Qt::AlignVCenter, false,
         20},  // wider than its cell
    };
    TReportTextPainter painter(kScale);
    for (const Case &c : cases) {
        const TPageItem item = TextItem(QString::fromUtf8(c.text), c.alignment, c.bold);
        // Millimetres become device pixels, about 23.6 to each: a 30 mm cell is some 709 pixels
        // wide.
        const QRectF rect(100.0 * kScale, 40.0 * kScale, c.width * kScale, 4.5 * kScale);
        QPointF origin;
        // True means that the text can be drawn as glyphs and origin has been filled in; the
        // checks below have nothing to compare otherwise.
        ASSERT_TRUE(painter.Origin(item, rect, origin)) << c.text;
        const QFontMetricsF metrics(painter.Font(item.font));
        // Qt's own layout with drawText's flags gives the reference position, including for the
        // text wider than its cell, which is aligned right and so starts left of the cell.
        const QRectF expected =
            metrics.boundingRect(rect, static_cast<int>(c.alignment) | Qt::TextSingleLine, item.text);
        // Within a device pixel (1/24 mm).
        EXPECT_NEAR(origin.x(), expected.left(), 1.0) << c.text;
        // The origin lies on the baseline while the rectangle's top is the top of the line, so the
        // ascent is taken off before comparing.
        EXPECT_NEAR(origin.y() - metrics.ascent(), expected.top(), 1.0) << c.text;
    }
}

// Runs one way of painting on a fresh white image, so that two ways can be compared pixel by
// pixel.
QImage Painted(const std::function<void(QPainter &)> &paint)
{
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    paint(painter);
    return image;
}

// Guards the image comparisons: two blank images are equal, so a test in which neither side drew
// anything would pass without this check.
bool HasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

TEST(ReportTextPainter, OtherScriptsAndMissingCharactersStillPrintThroughDrawText)
{
    constexpr double scale = 8.0;
    // Already in device pixels, and inside the 400 by 60 image that Painted makes.
    const QRectF rect(5, 5, 380, 40);
    const char *const texts[] = {
        "中文 Brasil",     // not in the report's font: drawText looks for another one
        "שלום Brasil",     // in the font, but written right to left
        "Rua A\tBloco B",  // a tab
    };
    for (const char *text : texts) {
        const TPageItem item = TextItem(QString::fromUtf8(text), Qt::AlignLeft | Qt::AlignVCenter);
        TReportTextPainter painter(scale);
        QPointF origin;
        // False is how the painter reports that it cannot place glyphs for this text; Draw must
        // print it all the same.
        EXPECT_FALSE(painter.Origin(item, rect, origin)) << text;
        const QImage drawn = Painted([&](QPainter &device) { painter.Draw(device, item, rect); });
        const QImage expected = Painted([&](QPainter &device) {
            // The font comes from the painter under test, so both images use the same scaled size
            // and can differ only in how the text is drawn.
            device.setFont(painter.Font(item.font));
            device.drawText(rect, static_cast<int>(item.alignment) | Qt::TextSingleLine, item.text);
        });
        EXPECT_TRUE(HasInk(drawn)) << text;
        EXPECT_EQ(drawn, expected) << text;
    }
}

TEST(ReportTextPainter, DecomposedAccentsPrintAsTheComposedLetters)
{
    constexpr double scale = 8.0;
    const QRectF rect(5, 5, 380, 40);
    const QString composed = QStringLiteral("Beneficiários Líquidas Conceição");
    // Form D splits "á" into "a" and a combining accent. Right alignment makes the line's start
    // depend on its measured width, so counting the accents as letters of their own would shift
    // the whole text.
    const TPageItem decomposedItem =
        TextItem(composed.normalized(QString::NormalizationForm_D), Qt::AlignRight | Qt::AlignVCenter);
    const TPageItem composedItem = TextItem(composed, Qt::AlignRight | Qt::AlignVCenter);
    // Makes sure the normalisation did change the string; otherwise the test would compare a text
    // with itself.
    ASSERT_NE(decomposedItem.text, composedItem.text);
    TReportTextPainter texts(scale);
    const QImage fromDecomposed = Painted([&](QPainter &painter) { texts.Draw(painter, decomposedItem, rect); });
    const QImage fromComposed = Painted([&](QPainter &painter) { texts.Draw(painter, composedItem, rect); });
    EXPECT_TRUE(HasInk(fromComposed));
    EXPECT_EQ(fromDecomposed, fromComposed);
}

// Takes the item by value, so one text can be placed several times with different rectangles and
// colours. The rectangle is in millimetres, to be scaled when the page is painted.
TPageItem Placed(TPageItem item, const QRectF &rect, const QColor &color = Qt::black)
{
    item.rect = rect;
    item.color = color;
    return item;
}

TPageItem Shape(TElementKind kind, const QRectF &rect, const QColor &fill)
{
    TPageItem item;
    item.kind = kind;
    item.rect = rect;
    item.fill = fill;
    // No outline is wanted: PaintInOrder paints a box with fillRect alone, so a border would make
    // the images differ.
    item.penWidth = 0.0;
    if (kind == TElementKind::Picture) {
        // A picture of a single colour looks the same however it is scaled to its rectangle.
        item.picture = QImage(20, 10, QImage::Format_RGB32);
        item.picture.fill(fill);
    }
    return item;
}

// Each item drawn at once, in page order: what the page must look like.
void PaintInOrder(QPainter &painter, const TReportPage &page, double scale)
{
    TReportTextPainter texts(scale);
    for (const TPageItem &item : page.items) {
        // Item rectangles are in millimetres, and both Draw and the fills expect device pixels.
        const QRectF rect(item.rect.left() * scale, item.rect.top() * scale, item.rect.width() * scale,
                          item.rect.height() * scale);
        if (item.kind == TElementKind::Text)
            texts.Draw(painter, item, rect);
        else if (item.kind == TElementKind::Picture)
            painter.drawImage(rect, item.picture);
        else
            painter.fillRect(rect, item.fill);
    }
}

TEST(ReportTextPainter, TextsGatheredOnAPageKeepTheirOrderWithShapes)
{
    constexpr double scale = 6.0;
    const QColor shade(0xE8, 0xE8, 0xE8);
    const TPageItem plain = TextItem(QStringLiteral("Coletivo por adesão"), Qt::AlignLeft | Qt::AlignVCenter);
    const TPageItem bold = TextItem(QStringLiteral("19.853,38"), Qt::AlignRight | Qt::AlignVCenter, true);
    // Each page mixes texts with something that makes drawing order or state matter. In the
    // second, the box spans 1 to 33 mm across and 1 to 7 mm down, so it hides the text at 2 to 32
    // mm but not the red one starting at 34 mm. A text put off until after the box would show
    // through. The last page has no shapes, but changes font or colour from one text to the next.
    const struct {
        const char *name;
        std::vector<TPageItem> items;
    } cases[] = {
        {"shaded row under the row before",
         {Placed(plain, QRectF(2, 2, 30, 4.5)), Placed(bold, QRectF(34, 2, 25, 4.5)),
          Shape(TElementKind::Box, QRectF(0, 6.5, 60, 4.5), shade), Placed(plain, QRectF(2, 6.5, 30, 4.5)),
          Placed(bold, QRectF(34, 6.5, 25, 4.5))}},
        {"box painted over a text hides it",
         {Placed(plain, QRectF(2, 2, 30, 4.5)), Placed(bold, QRectF(34, 2, 25, 4.5), Qt::red),
          Shape(TElementKind::Box, QRectF(1, 1, 32, 6), Qt::darkGreen), Placed(bold, QRectF(34, 6.5, 25, 4.5))}},
        {"picture painted over a text hides it",
         {Placed(bold, QRectF(34, 2, 25, 4.5), Qt::blue), Shape(TElementKind::Picture, QRectF(40, 1, 10, 5), Qt::red),
          Placed(plain, QRectF(2, 2, 30, 4.5))}},
        {"fonts and colours interleaved",
         {Placed(plain, QRectF(2, 2, 30, 4.5), Qt::blue), Placed(bold, QRectF(34, 2, 25, 4.5)),
          Placed(plain, QRectF(2, 6.5, 30, 4.5)), Placed(bold, QRectF(34, 6.5, 25, 4.5), Qt::blue)}},
    };
    for (const auto &c : cases) {
        TReportPage page;
        page.items = c.items;
        // However PaintPage groups the texts, its image must equal, pixel for pixel, the one
        // painted item by item at the same scale.
        const QImage gathered = Painted([&](QPainter &painter) { TReportPainter::PaintPage(painter, page, scale); });
        const QImage inOrder = Painted([&](QPainter &painter) { PaintInOrder(painter, page, scale); });
        EXPECT_TRUE(HasInk(gathered)) << c.name;
        EXPECT_EQ(gathered, inOrder) << c.name;
    }
}

}  // namespace
}  // namespace vela
