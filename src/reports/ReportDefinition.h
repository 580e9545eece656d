#pragma once
// Description of a band report: page header, group headers and footers, the detail band
// with its row script, summary bands and page footer, on an A4 page. Positions and sizes
// are millimetres relative to the band's top-left corner.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace vela {

enum class TReportOrientation { Portrait, Landscape };
enum class TElementKind { Text, Line, Box, Picture };
// How a field's value is printed: as it stands, with a numeric mask, or as a quarter AAAA/TT.
enum class TValueFormat { Text, Integer, Cents, Float, Quarter };
enum class TAggregate { None, Sum };

// The shading colour of alternate rows.
inline const QColor kAlternateReportColor = QColor(0xE8, 0xE8, 0xE8);

struct TReportFont {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
};

struct TReportElement {
    QString name;
    TElementKind kind = TElementKind::Text;
    QRectF rect;
    // Text with references in brackets: [Page], [TotalPages#], [Date], [Time], a report
    // variable or a field of the current row.
    QString text;
    // When set, the element prints this field of the current row (or its sum), formatted.
    QString field;
    TValueFormat format = TValueFormat::Text;
    QString mask;
    TAggregate aggregate = TAggregate::None;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    TReportFont font;
    QColor color = Qt::black;
    QColor fill;            // Box: fill colour, none when invalid
    double penWidth = 0.2;  // Line and Box frame, mm; 0 draws no frame
    QImage picture;
    bool visible = true;
    // Text that grows downward one line per text line, a line wider than the element broken
    // between words, flowing over as many pages as needed. Several stretching texts of a band
    // grow side by side.
    bool stretch = false;
};

struct TReportBand {
    double height = 0.0;
    std::vector<TReportElement> elements;
    // Printed only when this report variable is true (always when empty).
    QString visibleVariable;

    bool IsEmpty() const { return elements.empty() && height <= 0.0; }
    TReportElement &Add(TReportElement element);
    TReportElement *Find(const QString &name);
};

struct TReportGroup {
    QString field;  // a new group starts when this field's value changes
    TReportBand header;
    TReportBand footer;
    bool startNewPage = false;
};

class TRowScriptContext;
// Runs before each detail row; may change the detail band's elements, which keep their
// changes from one row to the next.
using TRowScript = std::function<void(TRowScriptContext &)>;

struct TReportDefinition {
    TReportOrientation orientation = TReportOrientation::Portrait;
    double margin = 10.0;
    TReportBand pageHeader;
    std::vector<TReportGroup> groups;
    TReportBand detail;
    TRowScript beforeDetail;
    std::vector<TReportBand> summaries;
    TReportBand pageFooter;

    // A4 in millimetres, turned for landscape.
    QSizeF PageSize() const;
};

// Element shorthands for report templates.
TReportElement TextElement(const QRectF &rect, const QString &text, Qt::Alignment alignment = Qt::AlignLeft,
                           bool bold = false, double pointSize = 8.0);
TReportElement FieldElement(const QRectF &rect, const QString &field, TValueFormat format = TValueFormat::Text,
                            const QString &mask = QString(), Qt::Alignment alignment = Qt::AlignLeft);
TReportElement LineElement(const QRectF &rect, double penWidth = 0.2);
TReportElement BoxElement(const QRectF &rect, const QColor &fill = QColor(), double penWidth = 0.2);

}  // namespace vela
