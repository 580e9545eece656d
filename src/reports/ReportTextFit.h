#pragma once
// Fits texts into their elements while a report is laid out: breaks a text into lines that
// fit a width, or cuts it with an ellipsis. Widths are measured on a large scale, so that the
// result does not depend on the screen, with a small allowance for the device's rounding.
// Report texts repeat a lot (descriptions, UFs, quarters): each result is kept.
#include "reports/ReportDefinition.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <map>
#include <memory>
#include <tuple>

namespace vela {

class TReportTextFit {
public:
    // Each line of the text broken between words so that every piece fits `width` (mm); a
    // word wider than the width breaks between characters.
    QStringList Wrap(const QString &text, const TReportFont &font, double width);
    // The text as it stands when it fits `width` (mm), otherwise as much of it as fits
    // followed by "…".
    QString Elide(const QString &text, const TReportFont &font, double width);
    // Whether the text (one line) fits `width` (mm).
    bool Fits(const QString &text, const TReportFont &font, double width);

private:
    struct TFontEntry {
        std::unique_ptr<QFontMetricsF> metrics;
        QHash<QString, double> widths;                        // text -> advance in pixels
        std::map<double, QHash<QString, QStringList>> wraps;  // width -> text -> lines
    };
    using TKey = std::tuple<QString, double, bool, bool>;

    TFontEntry &Entry(const TReportFont &font);
    double Advance(TFontEntry &entry, const QString &text);
    static double Limit(double width);

    std::map<TKey, TFontEntry> FFonts;
};

}  // namespace vela
