#pragma once
// The analytic grid as a table model over TAnaliticoGrade: texts, alignment, bold group
// rows and the header's captions (with the band each column belongs to as its tooltip).
#include "reports/AnaliticoGrade.h"

#include <QAbstractTableModel>

namespace vela {

class TAnaliticoModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TAnaliticoModel(QObject *parent = nullptr);

    void Carregar(TReportTable dados);
    TAnaliticoGrade &Grade() { return FGrade; }
    const TAnaliticoGrade &Grade() const { return FGrade; }

    void ClicarColuna(int column);
    void Filtrar(int column, const QString &texto);
    void LimparFiltros();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TAnaliticoGrade FGrade;
};

}  // namespace vela
