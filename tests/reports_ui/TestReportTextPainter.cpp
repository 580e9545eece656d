// Texts of prepared pages drawn as glyphs: they land where drawText would put them, texts
// the font cannot show still print through drawText, and decomposed accents print as the
// composed letters.
#include "reports/ReportTextPainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace vela {
namespace {

// The PDF writer's 600 dpi.
constexpr double kScale = 600.0 / 25.4;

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
        const QRectF rect(100.0 * kScale, 40.0 * kScale, c.width * kScale, 4.5 * kScale);
        QPointF origin;
        ASSERT_TRUE(painter.Origin(item, rect, origin)) << c.text;
        const QFontMetricsF metrics(painter.Font(item.font));
        const QRectF expected =
            metrics.boundingRect(rect, static_cast<int>(c.alignment) | Qt::TextSingleLine, item.text);
        // Within a device pixel (1/24 mm).
        EXPECT_NEAR(origin.x(), expected.left(), 1.0) << c.text;
        EXPECT_NEAR(origin.y() - metrics.ascent(), expected.top(), 1.0) << c.text;
    }
}

QImage Painted(const std::function<void(QPainter &)> &paint)
{
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    paint(painter);
    return image;
}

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

TEST(ReportTextPainter, TextsTheFontCannotShowStillPrintThroughDrawText)
{
    constexpr double scale = 8.0;
    const QRectF rect(5, 5, 380, 40);
    // Ideographs are not in the report's font: drawText looks for another one.
    const TPageItem item = TextItem(QStringLiteral("中文 Brasil"), Qt::AlignLeft | Qt::AlignVCenter);
    TReportTextPainter texts(scale);
    QPointF origin;
    EXPECT_FALSE(texts.Origin(item, rect, origin));
    const QImage drawn = Painted([&](QPainter &painter) { texts.Draw(painter, item, rect); });
    const QImage expected = Painted([&](QPainter &painter) {
        painter.setFont(texts.Font(item.font));
        painter.drawText(rect, static_cast<int>(item.alignment) | Qt::TextSingleLine, item.text);
    });
    EXPECT_TRUE(HasInk(drawn));
    EXPECT_EQ(drawn, expected);
}

TEST(ReportTextPainter, DecomposedAccentsPrintAsTheComposedLetters)
{
    constexpr double scale = 8.0;
    const QRectF rect(5, 5, 380, 40);
    const QString composed = QStringLiteral("Beneficiários Líquidas Conceição");
    const TPageItem decomposedItem =
        TextItem(composed.normalized(QString::NormalizationForm_D), Qt::AlignRight | Qt::AlignVCenter);
    const TPageItem composedItem = TextItem(composed, Qt::AlignRight | Qt::AlignVCenter);
    ASSERT_NE(decomposedItem.text, composedItem.text);
    TReportTextPainter texts(scale);
    const QImage fromDecomposed = Painted([&](QPainter &painter) { texts.Draw(painter, decomposedItem, rect); });
    const QImage fromComposed = Painted([&](QPainter &painter) { texts.Draw(painter, composedItem, rect); });
    EXPECT_TRUE(HasInk(fromComposed));
    EXPECT_EQ(fromDecomposed, fromComposed);
}

}  // namespace
}  // namespace vela
