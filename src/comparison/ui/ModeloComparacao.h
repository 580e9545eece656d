#pragma once
// The rows of a comparison in a grid: the rows the filter accepts and, last, their total line
// in bold. Figures right-aligned in the Brazilian formats; a side without the item shows "—".
#include "comparison/Comparacao.h"

#include <QAbstractTableModel>

namespace vela {

class TModeloComparacao : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Definir(const TComparacao *comparacao, std::vector<const TLinhaComparacao *> linhas);
    const std::vector<const TLinhaComparacao *> &Linhas() const { return FLinhas; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static constexpr int kPrimeiraFigura = 6;

private:
    QString Texto(int linha, int coluna) const;

    const TComparacao *FComparacao = nullptr;
    std::vector<const TLinhaComparacao *> FLinhas;
    std::pair<TFigurasComparadas, TFigurasComparadas> FTotal;
};

}  // namespace vela
