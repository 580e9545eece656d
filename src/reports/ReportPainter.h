#pragma once
// Draws prepared pages with QPainter: on a PDF writer, a printer or a preview surface.
#include "reports/ReportDocument.h"

class QPainter;
class QPagedPaintDevice;

namespace vela {

class TReportTextPainter;

class TReportPainter {
public:
    // Draws one page; `pixelsPerMillimetre` maps the page's millimetres to the device.
    static void PaintPage(QPainter &painter, const TReportPage &page, double pixelsPerMillimetre);
    // The same with the text painter (and its fonts) of a run of pages.
    static void PaintPage(QPainter &painter, const TReportPage &page, TReportTextPainter &texts);
    // Every page on a paged device (PDF writer or printer) set to A4 and the report's
    // orientation, one device page per report page. Raises vela::Error when it cannot paint.
    // `first` and `last` (0-based, -1 for the last page) choose a range of pages.
    static void PrintDocument(QPagedPaintDevice &device, const TReportDocument &document, int first = 0, int last = -1);
};

}  // namespace vela
