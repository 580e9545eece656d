/*
 * Builds the parts of a report template: elements filled in by the shorthand functions are moved
 * into bands by Add and looked up again by Find. Fields a shorthand does not set keep the defaults
 * of TReportElement.
 */
#include "reports/ReportDefinition.h"

namespace vela {

// The reference points into the vector, so the next Add may invalidate it; finish changing the
// element first.
TReportElement &TReportBand::Add(TReportElement element)
{
    elements.push_back(std::move(element));
    return elements.back();
}

// Returns the first match, or null when there is none. Elements from the text, line and box
// shorthands have no name until one is given.
TReportElement *TReportBand::Find(const QString &name)
{
    for (TReportElement &element : elements) {
        if (element.name.compare(name, Qt::CaseInsensitive) == 0)
            return &element;
    }
    return nullptr;
}

QSizeF TReportDefinition::PageSize() const
{
    const QSizeF a4(210.0, 297.0);
    // Landscape swaps the sides: 297 wide by 210 high.
    return orientation == TReportOrientation::Portrait ? a4 : a4.transposed();
}

TReportElement TextElement(const QRectF &rect, const QString &text, Qt::Alignment alignment, bool bold,
                           double pointSize)
{
    TReportElement element;
    element.rect = rect;
    element.text = text;
    // Vertical centring is always added, so callers pass just the horizontal part.
    element.alignment = alignment | Qt::AlignVCenter;
    element.font.bold = bold;
    element.font.pointSize = pointSize;
    return element;
}

TReportElement FieldElement(const QRectF &rect, const QString &field, TValueFormat format, const QString &mask,
                            Qt::Alignment alignment)
{
    TReportElement element;
    // The element takes the field's name, which lets a row script reach it with Find.
    element.name = field;
    element.rect = rect;
    element.field = field;
    element.format = format;
    element.mask = mask;
    element.alignment = alignment | Qt::AlignVCenter;
    return element;
}

TReportElement LineElement(const QRectF &rect, double penWidth)
{
    TReportElement element;
    element.kind = TElementKind::Line;
    element.rect = rect;
    element.penWidth = penWidth;
    return element;
}

TReportElement BoxElement(const QRectF &rect, const QColor &fill, double penWidth)
{
    TReportElement element;
    element.kind = TElementKind::Box;
    element.rect = rect;
    // The default QColor is invalid, which means a frame without filling.
    element.fill = fill;
    element.penWidth = penWidth;
    return element;
}

}  // namespace vela
