/*
 * Serves a list of items to a view as a table that is only read. Carregar replaces the whole list,
 * and the sizes, the row lookups and data() then work from that one vector. For each cell data()
 * takes the shown text from Texto and the grey background from Prateado, and gives the raw figure
 * under ValorRole.
 */
#include "entry/ui/LancamentoListModel.h"

#include "db/dmdb.h"
#include "framework/ZNString.h"

#include <QColor>
#include <QFont>

namespace vela {

const QColor &TLancamentoListModel::Prata()
{
    static const QColor silver(192, 192, 192);
    return silver;
}

void TLancamentoListModel::Carregar(std::vector<TItemLista> itens)
{
    // The list changes only between these two calls, so that views drop their old indexes and read
    // the new size. The vector is moved in, not copied again.
    beginResetModel();
    FItens = std::move(itens);
    endResetModel();
}

// Searches from the top, so the first row wins if an item appears twice.
int TLancamentoListModel::LinhaDoItem(const QString &idItem) const
{
    for (size_t row = 0; row < FItens.size(); ++row) {
        if (FItens[row].idItem == idItem)
            return static_cast<int>(row);
    }
    return -1;
}

int TLancamentoListModel::LinhaDaSequencia(const QString &idSequencia) const
{
    for (size_t row = 0; row < FItens.size(); ++row) {
        if (FItens[row].idSequencia == idSequencia)
            return static_cast<int>(row);
    }
    return -1;
}

int TLancamentoListModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(FItens.size());
}

int TLancamentoListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Colunas; }

QVariant TLancamentoListModel::Texto(const TItemLista &item, int column) const
{
    switch (column) {
    case Descricao:
        return Tdmdb::Descricao_Identada(item.idSequencia, item.descricao);
    case Eventos:
        // An absent figure gives an empty cell, while a stored 0 still goes through the number
        // mask.
        return item.eventos ? ZNNumber::FormatInteger(QStringLiteral("###,###,###,###"), *item.eventos) : QString();
    case Beneficiarios:
        return Tdmdb::Texto_Total_Beneficiario(item.beneficiarios);
    case Despesa:
        return Tdmdb::vTotal_Despesa_Liquida(item.despesa);
    case ItemXml:
        return item.idItem;
    default:
        return {};
    }
}

// Each flag affects only its own column: an item without preencheEvento is silver under Eventos
// alone. Description and XML name are never silver.
bool TLancamentoListModel::Prateado(const TItemLista &item, int column) const
{
    return (column == Eventos && !item.preencheEvento) || (column == Beneficiarios && !item.preencheBeneficiario) ||
           (column == Despesa && !item.preencheDespesa);
}

QVariant TLancamentoListModel::data(const QModelIndex &index, int role) const
{
    // Item() reads with at(), which throws on a row beyond the list, so such an index is answered
    // here with an empty value.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TItemLista &item = Item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Texto(item, index.column());
    case ValorRole:
        if (index.column() == Eventos)
            return item.eventos ? QVariant(*item.eventos) : QVariant();
        if (index.column() == Beneficiarios)
            return item.beneficiarios;
        if (index.column() == Despesa)
            return item.despesa;
        return Texto(item, index.column());
    case Qt::FontRole:
        if (item.Grupo()) {
            // Only the weight is set; Qt's styled delegate fills in family and size from the
            // view's own font.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        return Prateado(item, index.column()) ? QVariant(Prata()) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Eventos || index.column() == Despesa)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == ItemXml || index.column() == Beneficiarios)
            return QVariant(Qt::AlignCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TLancamentoListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // A "|" of the titles is a line break of the header.
    static const QString titles[] = {
        QStringLiteral("I. Item Assistencial"),
        QStringLiteral("II. Enventos|Ocorridos|(por UF)"),
        QStringLiteral("III. Beneficiários  |da operadora|fora do período|de carência|(Informação|agregada-nacional)"),
        QStringLiteral("IV. Total de|despesa líquida|(por UF)"),
        QStringLiteral("Item XML"),
    };
    // The replacement works on a copy, as the titles are shared by all calls. "IV. Total
    // de|despesa líquida|(por UF)" comes out as three lines; a section outside 0 to 4 gives an
    // empty value.
    return section >= 0 && section < Colunas ? QString(titles[section]).replace(QLatin1Char('|'), QLatin1Char('\n'))
                                             : QVariant();
}

}  // namespace vela
