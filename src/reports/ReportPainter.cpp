/*
 * Draws laid-out pages on a painter, scaling millimetres to device units. PaintPage takes the
 * items in order but only collects texts in the text painter, which draws them when flushed; a
 * filled box or a picture over waiting texts forces a flush first, so that it still covers them.
 * TReportPagePrinter keeps one painter and one text painter for a whole print job: construct it,
 * call Print for each page, then End.
 */
#include "reports/ReportPainter.h"

#include "framework/Errors.h"
#include "reports/ReportTextPainter.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vela {

namespace {

// On a screen or an image a picture drawn smaller than its pixels (the preview at screen size)
// is averaged down first, so that its one-pixel strokes (a chart's "I", a grid line) stay
// instead of falling between the pixels sampled. PDF writers and printers take it whole.
void DrawPicture(QPainter &painter, const QRectF &rect, const QImage &picture)
{
    const QRect target = painter.transform().mapRect(rect).toAlignedRect();
    const int device = painter.device() ? painter.device()->devType() : 0;
    const bool raster = device == QInternal::Image || device == QInternal::Pixmap || device == QInternal::Widget;
    // The target is in device pixels, after the painter's own zoom: a picture 800 pixels wide
    // shown at 400 is reduced first. An empty target is left out, as there is no size to scale to.
    if (raster && !target.isEmpty() && (target.width() < picture.width() || target.height() < picture.height())) {
        painter.drawImage(rect, picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        return;
    }
    painter.drawImage(rect, picture);
}

QRectF ToDevice(const QRectF &rect, double scale)
{
    return QRectF(rect.left() * scale, rect.top() * scale, rect.width() * scale, rect.height() * scale);
}

// Whether a shape covers part of the waiting texts; rows that only meet (up to the rounding
// of their millimetres) do not.
bool Overlaps(const QRectF &shape, const QRectF &texts, double scale)
{
    // A hundredth of a millimetre in device units, taken off each side of the shape.
    const double tolerance = 0.01 * scale;
    return shape.adjusted(tolerance, tolerance, -tolerance, -tolerance).intersects(texts);
}

QPen DevicePen(const TPageItem &item, double scale)
{
    // Qt draws a pen of width 0 as a one-pixel line, so no outline has to be asked for explicitly.
    if (item.penWidth <= 0.0)
        return QPen(Qt::NoPen);
    return QPen(item.color, item.penWidth * scale);
}

}  // namespace

void TReportPainter::PaintPage(QPainter &painter, const TReportPage &page, double pixelsPerMillimetre)
{
    TReportTextPainter texts(pixelsPerMillimetre);
    PaintPage(painter, page, texts);
}

void TReportPainter::PaintPage(QPainter &painter, const TReportPage &page, TReportTextPainter &texts)
{
    const double pixelsPerMillimetre = texts.Scale();
    for (const TPageItem &item : page.items) {
        const QRectF rect = ToDevice(item.rect, pixelsPerMillimetre);
        switch (item.kind) {
        case TElementKind::Text:
            if (!item.text.isEmpty())
                texts.Add(painter, item, rect);
            break;
        case TElementKind::Line:
            painter.setPen(DevicePen(item, pixelsPerMillimetre));
            // A line follows the top edge of its rectangle, so the element's height has no effect.
            painter.drawLine(rect.topLeft(), rect.topRight());
            break;
        case TElementKind::Box:
            // A box without a fill hides nothing, so the texts can go on waiting.
            if (item.fill.isValid() && Overlaps(rect, texts.PendingArea(), pixelsPerMillimetre))
                texts.Flush(painter);
            painter.setPen(DevicePen(item, pixelsPerMillimetre));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case TElementKind::Picture:
            if (Overlaps(rect, texts.PendingArea(), pixelsPerMillimetre))
                texts.Flush(painter);
            DrawPicture(painter, rect, item.picture);
            break;
        }
    }
    // Draws what still waits, so that no text of this page carries over to the next one painted
    // with the same text painter.
    texts.Flush(painter);
}

void TReportPainter::PrintDocument(QPagedPaintDevice &device, const TReportDocument &document, int first, int last)
{
    TReportPagePrinter printer(device, document.orientation);
    // Page indexes start at 0, and last is included. With 10 pages, 2 and -1 print indexes 2 to 9,
    // and a last of 20 is cut to 9.
    const int from = std::max(0, first);
    const int to = last < 0 ? document.PageCount() - 1 : std::min(last, document.PageCount() - 1);
    for (int page = from; page <= to; ++page)
        printer.Print(document.pages[static_cast<size_t>(page)]);
    printer.End();
}

// The layout is set before painting begins. The scale comes from the device's resolution: at 1200
// dpi, 1200 / 25.4 is about 47.2 units per millimetre.
TReportPagePrinter::TReportPagePrinter(QPagedPaintDevice &device, TReportOrientation orientation) : FDevice(device)
{
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    orientation == TReportOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    if (!FPainter.begin(&device))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    // The painter's origin is the paper's corner, as margins are zero.
    FTexts = std::make_unique<TReportTextPainter>(device.logicalDpiX() / 25.4);
}

void TReportPagePrinter::Print(const TReportPage &page)
{
    // Beginning to paint already opens the first page, so a new one is requested from the second
    // page on.
    if (!FFirst && !FDevice.newPage())
        throw Error(QStringLiteral("Não foi possível iniciar uma nova página do relatório."));
    FFirst = false;
    TReportPainter::PaintPage(FPainter, page, *FTexts);
}

void TReportPagePrinter::End() { FPainter.end(); }

}  // namespace vela
