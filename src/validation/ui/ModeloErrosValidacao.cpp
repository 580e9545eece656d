/*
 * Feeds the grid from its own copy of the findings that pass the type filter, taken from the table
 * in one go. Rows do not follow later changes in the table: after a run has written to it, Filtrar
 * must be called again, and until its first call the model is empty. Cell values, the row count
 * and the finding behind a row all come from that copy.
 */
#include "validation/ui/ModeloErrosValidacao.h"

#include <QApplication>
#include <QStyle>

namespace vela {

TModeloErrosValidacao::TModeloErrosValidacao(const TTabelaErros &tabela, QObject *parent)
    : QAbstractTableModel(parent),
      FTabela(tabela),
      FErro(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical)),
      FAviso(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning))
{
}

void TModeloErrosValidacao::Filtrar(TFiltroTipo filtro)
{
    beginResetModel();
    FFiltro = filtro;
    // Must stay between the begin and end of the reset, since it replaces all rows at once.
    // Pointers handed out earlier by Achado are invalid afterwards.
    FLinhas = FTabela.Filtrar(filtro);
    endResetModel();
}

const TErroValidacao *TModeloErrosValidacao::Achado(int row) const
{
    // An invalid index has row -1 and so gives null, which lets callers pass the current row
    // unchecked.
    return row >= 0 && row < static_cast<int>(FLinhas.size()) ? &FLinhas[static_cast<size_t>(row)] : nullptr;
}

int TModeloErrosValidacao::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(FLinhas.size());
}

int TModeloErrosValidacao::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Colunas; }

QVariant TModeloErrosValidacao::data(const QModelIndex &index, int role) const
{
    const TErroValidacao *achado = Achado(index.row());
    if (!achado)
        return {};
    // Image 0 is the error picture; any other value shows the warning.
    if (role == Qt::DecorationRole && index.column() == Imagem)
        return achado->Image == 0 ? FErro : FAviso;
    // The kind is shown as a picture; its tip and assistive technology give it in words.
    if ((role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) && index.column() == Imagem)
        return achado->tipo;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Contratacao:
        return achado->DTipo_Contratacao;
    case Segmentacao:
        return achado->DSegmentacao;
    case Trimestre:
        // "####/##;0; ": the separator is shown, blanks where there is no quarter.
        return achado->id_trimestre_ocorrencia.isEmpty() ? QString()
                                                         : achado->id_trimestre_ocorrencia.left(4) + QLatin1Char('/') +
                                                               achado->id_trimestre_ocorrencia.mid(4);
    case UF:
        return achado->id_uf;
    case Item:
        return achado->DItem;
    case ItemXml:
        return achado->id_item;
    default:
        return {};
    }
}

QVariant TModeloErrosValidacao::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::AccessibleTextRole && section == Imagem)
        return QStringLiteral("Tipo");
    if (role != Qt::DisplayRole)
        return {};
    static const char *const kTitulos[] = {"",   "Forma Contratação", "Segmentação", "Trimestre\nOcorrência",
                                           "UF", "Item Assistencial", "Item XML"};
    // The titles follow the order of the Coluna enum, so a new column needs its title at the same
    // position.
    return section >= 0 && section < Colunas ? QString::fromUtf8(kTitulos[section]) : QVariant();
}

}  // namespace vela
