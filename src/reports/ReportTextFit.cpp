/*
 * Measures report texts with font metrics at a fixed 20 pixels per millimetre and cuts or breaks
 * them to a width. Entry finds or builds the metrics of a font, Limit turns the width into the
 * same pixels, and the public methods compare the two. Measured widths and wrapped lines stay in
 * the font's entry for as long as the object lives, so one object should serve a whole layout.
 */
#include "reports/ReportTextFit.h"

#include <QFont>
#include <algorithm>
#include <cmath>

namespace vela {

namespace {

constexpr double kMillimetresPerPoint = 25.4 / 72.0;
constexpr double kScale = 20.0;  // pixels per millimetre
const QString kEllipsis(QChar(0x2026));

}  // namespace

// The reference stays valid while other fonts are added, since std::map does not move its entries.
// A 10 pt font gives 10 × 25.4 / 72 × 20 = 70.6, rounded to 71 pixels; the minimum of 1 is there
// because QFont refuses a pixel size of 0.
TReportTextFit::TFontEntry &TReportTextFit::Entry(const TReportFont &reportFont)
{
    const TKey key{reportFont.family, reportFont.pointSize, reportFont.bold, reportFont.italic};
    auto found = FFonts.find(key);
    if (found != FFonts.end())
        return found->second;
    QFont font(reportFont.family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(reportFont.pointSize * kMillimetresPerPoint * kScale))));
    font.setBold(reportFont.bold);
    font.setItalic(reportFont.italic);
    TFontEntry entry;
    entry.metrics = std::make_unique<QFontMetricsF>(font);
    return FFonts.emplace(key, std::move(entry)).first->second;
}

double TReportTextFit::Advance(TFontEntry &entry, const QString &text)
{
    auto found = entry.widths.constFind(text);
    if (found != entry.widths.cend())
        return found.value();
    const double advance = entry.metrics->horizontalAdvance(text);
    // Long free texts are measured once and rarely again: only short ones are kept.
    if (text.size() <= 200)
        entry.widths.insert(text, advance);
    return advance;
}

// Keeps 3% back: a width of 50 mm allows 970 pixels instead of 1000.
double TReportTextFit::Limit(double width) { return width * kScale * 0.97; }

bool TReportTextFit::Fits(const QString &text, const TReportFont &font, double width)
{
    return Advance(Entry(font), text) <= Limit(width);
}

QString TReportTextFit::Elide(const QString &text, const TReportFont &font, double width)
{
    TFontEntry &entry = Entry(font);
    const double limit = Limit(width);
    if (Advance(entry, text) <= limit)
        return text;
    // The longest start of the text that fits with the ellipsis, found by halving.
    qsizetype low = 0, high = text.size();
    // A start of `low` characters is known to fit, or is empty. Rounding the middle up matters:
    // with low 4 and high 5, rounding down would test 4 again without end.
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        // Measured directly, not through Advance, so that the trial pieces do not fill the width
        // cache.
        if (entry.metrics->horizontalAdvance(text.left(middle).trimmed() + kEllipsis) <= limit)
            low = middle;
        else
            high = middle - 1;
    }
    // When not even one character fits beside the ellipsis, the result is empty rather than a lone
    // ellipsis.
    return low == 0 ? QString() : text.left(low).trimmed() + kEllipsis;
}

QStringList TReportTextFit::Wrap(const QString &source, const TReportFont &font, double width)
{
    TFontEntry &entry = Entry(font);
    QHash<QString, QStringList> &cache = entry.wraps[width];
    auto found = cache.constFind(source);
    if (found != cache.cend())
        return found.value();
    const double limit = Limit(width);
    QString text = source;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList result;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // A line that fits keeps its inner blanks as they are; in a line that is broken, runs of
        // blanks between words shrink to one. An empty text gives one empty line.
        if (Advance(entry, line) <= limit) {
            result << line;
            continue;
        }
        // Leading blanks (the indentation of a tree) start every piece of the line.
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
            ++blanks;
        const QString indent = line.left(blanks);
        QString current;
        for (const QString &word : line.mid(blanks).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate =
                current.isEmpty() ? QString(indent + word) : QString(current + QLatin1Char(' ') + word);
            if (entry.metrics->horizontalAdvance(candidate) <= limit) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty())
                result << current;
            current = indent + word;
            // A word wider than the element breaks between characters.
            while (current.size() > 1 && entry.metrics->horizontalAdvance(current) > limit) {
                // At least one character is taken each time, even when it is wider than the limit,
                // so the loop always ends. What remains stays in `current`, and the next word may
                // join it.
                qsizetype fits = 1;
                while (fits < current.size() && entry.metrics->horizontalAdvance(current.left(fits + 1)) <= limit)
                    ++fits;
                result << current.left(fits);
                current = current.mid(fits);
            }
        }
        // Adds the last piece; an over-wide line made only of blanks ends up as one empty line.
        result << current;
    }
    // Long free texts (findings, additional data) seldom repeat: they are not kept.
    if (source.size() <= 200)
        cache.insert(source, result);
    return result;
}

}  // namespace vela
