#pragma once
// A table header in two rows: bands above, each over a run of columns, and the columns'
// own captions below.
#include <QHeaderView>
#include <QList>
#include <QString>

namespace vela {

struct TBand {
    QString titulo;
    int primeira;
    int ultima;
};

class TBandHeader : public QHeaderView {
    Q_OBJECT
public:
    TBandHeader(const QList<TBand> &bands, int bandHeight, QWidget *parent = nullptr);

    const QList<TBand> &Bands() const { return FBands; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    bool SoBanda(int logicalIndex) const;
    void PaintCell(QPainter *painter, const QRect &rect, const QString &text) const;

    QList<TBand> FBands;
    int FBandHeight;
};

}  // namespace vela
