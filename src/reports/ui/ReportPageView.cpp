/*
 * Draws one report page on white paper with a grey border, at a zoom factor. SetPage and SetZoom
 * both resize the widget to its new sizeHint(), which lets the surrounding scroll area adjust its
 * range.
 */
#include "reports/ui/ReportPageView.h"

#include "reports/ReportPainter.h"

#include <QPainter>
#include <cmath>

namespace vela {

namespace {
constexpr int kBorder = 12;  // grey around the paper, in pixels
}

TReportPageView::TReportPageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportPageView"));
    // paintEvent fills the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TReportPageView::SetPage(const TReportPage &page, const QSizeF &pageSize)
{
    FPage = page;
    FPageSize = pageSize;
    FHasPage = true;
    setFixedSize(sizeHint());
    update();
}

void TReportPageView::Clear()
{
    // The page size is kept, so blank paper of the same size remains.
    FPage = TReportPage();
    FHasPage = false;
    update();
}

void TReportPageView::SetZoom(double zoom)
{
    // Out of range factors go to the nearest limit: 7.0 becomes 5.0.
    FZoom = std::clamp(zoom, 0.25, 5.0);
    setFixedSize(sizeHint());
    update();
}

// At 96 dpi and zoom 1.0 this is about 3.78, so paper of 210 by 297 mm takes 794 by 1123 pixels,
// and 818 by 1147 with the border.
double TReportPageView::PixelsPerMillimetre() const { return logicalDpiX() / 25.4 * FZoom; }

QSize TReportPageView::sizeHint() const
{
    const double scale = PixelsPerMillimetre();
    return QSize(static_cast<int>(std::lround(FPageSize.width() * scale)) + 2 * kBorder,
                 static_cast<int>(std::lround(FPageSize.height() * scale)) + 2 * kBorder);
}

void TReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const double scale = PixelsPerMillimetre();
    const QRectF paper(kBorder, kBorder, FPageSize.width() * scale, FPageSize.height() * scale);
    painter.fillRect(paper, Qt::white);
    painter.setPen(Qt::gray);
    painter.drawRect(paper);
    if (!FHasPage)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(paper.topLeft());
    TReportPainter::PaintPage(painter, FPage, scale);
}

}  // namespace vela
