#pragma once
// One prepared page drawn at a zoom factor on white paper; placed in a scroll area.
#include "reports/ReportDocument.h"

#include <QWidget>

namespace vela {

class TReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit TReportPageView(QWidget *parent = nullptr);

    // The page shown (copied); `pageSize` in millimetres.
    void SetPage(const TReportPage &page, const QSizeF &pageSize);
    void Clear();
    bool HasPage() const { return FHasPage; }
    const TReportPage &Page() const { return FPage; }

    // 1.0 is the paper's real size on the screen.
    void SetZoom(double zoom);
    double Zoom() const { return FZoom; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double PixelsPerMillimetre() const;

    TReportPage FPage;
    QSizeF FPageSize{210.0, 297.0};
    double FZoom = 1.0;
    bool FHasPage = false;
};

}  // namespace vela
