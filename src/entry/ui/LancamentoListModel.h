#pragma once
// The rows of the entry list as a table: indented description, events, the beneficiary
// marker, net expense and the XML item name. Top-level items are bold; the figure cells of
// an item that does not report that figure are silver.
#include "entry/LancamentoLista.h"

#include <QAbstractTableModel>
#include <vector>

namespace vela {

class TLancamentoListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Descricao, Eventos, Beneficiarios, Despesa, ItemXml, Colunas };
    // The unformatted figure of a cell (events and beneficiaries as numbers, expense in
    // cents); null for an empty events figure.
    static constexpr int ValorRole = Qt::UserRole + 1;
    static const QColor &Prata();

    using QAbstractTableModel::QAbstractTableModel;

    void Carregar(std::vector<TItemLista> itens);
    const TItemLista &Item(int row) const { return FItens.at(static_cast<size_t>(row)); }
    // The row of an item, or of a sequence; -1 when absent.
    int LinhaDoItem(const QString &idItem) const;
    int LinhaDaSequencia(const QString &idSequencia) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant Texto(const TItemLista &item, int column) const;
    bool Prateado(const TItemLista &item, int column) const;

    std::vector<TItemLista> FItens;
};

}  // namespace vela
