/*
 * Paints a header in two passes: the base class draws the captions through paintSection, which
 * leaves the top FBandHeight pixels free, and paintEvent then lays the bands over that strip.
 * SoBanda ties the passes together: where it is true, paintSection draws nothing and the band
 * fills the full height.
 */
#include "framework/ui/BandHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace vela {

TBandHeader::TBandHeader(const QList<TBand> &bands, int bandHeight, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), FBands(bands), FBandHeight(bandHeight)
{
    setSectionsClickable(false);
    // A band is measured from its first column to its last, so its columns must stay side by side
    // and in order.
    setSectionsMovable(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QSize TBandHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The captions take up to two lines below the bands.
    size.setHeight(FBandHeight + 2 * fontMetrics().height() + 8);
    return size;
}

void TBandHeader::PaintCell(QPainter *painter, const QRect &rect, const QString &text) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.text = text;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    // CE_HeaderSection draws the cell without its text; the text is drawn separately below so that
    // it can wrap.
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    painter->save();
    painter->setClipRect(rect);
    painter->drawText(rect.adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter->restore();
}

void TBandHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    if (!SoBanda(logicalIndex))
        PaintCell(painter, rect.adjusted(0, FBandHeight, 0, 0), caption);
}

bool TBandHeader::SoBanda(int logicalIndex) const
{
    // A band over one column whose caption is empty or repeats it takes the whole height.
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    for (const TBand &band : FBands) {
        if (band.primeira == logicalIndex && band.ultima == logicalIndex)
            return caption.isEmpty() || caption == band.titulo;
    }
    return false;
}

void TBandHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    for (const TBand &band : FBands) {
        // With unscrolled columns 80, 60 and 70 pixels wide, a band over columns 1 and 2 starts at
        // 80 and ends at 140 + 70 = 210, so it is 130 wide.
        const int left = sectionViewportPosition(band.primeira);
        const int right = sectionViewportPosition(band.ultima) + sectionSize(band.ultima);
        const int height = SoBanda(band.primeira) ? viewport()->height() : FBandHeight;
        PaintCell(&painter, QRect(left, 0, right - left, height), band.titulo);
    }
}

}  // namespace vela
