#pragma once
// Draws prepared pages with QPainter: on a PDF writer, a printer or a preview surface.
#include "reports/ReportDocument.h"
#include "reports/ReportTextPainter.h"

#include <QPainter>
#include <memory>

class QPagedPaintDevice;

namespace vela {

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

// Pages printed one after the other on a paged device (PDF writer or printer) set to A4 and
// the report's orientation, for pages that come one at a time.
class TReportPagePrinter {
public:
    // Raises vela::Error when it cannot paint on the device.
    TReportPagePrinter(QPagedPaintDevice &device, TReportOrientation orientation);
    void Print(const TReportPage &page);
    void End();

private:
    QPagedPaintDevice &FDevice;
    QPainter FPainter;
    std::unique_ptr<TReportTextPainter> FTexts;
    bool FFirst = true;
};

}  // namespace vela
