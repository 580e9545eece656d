/*
 * Shows a TAnaliticoGrade to Qt's views as a flat, read-only table. The grid holds the rows and
 * does the filtering; this model forwards each call and brackets every change with the signals
 * that tell attached views to refresh. Changing the grid directly through Grade() sends no such
 * signals.
 */
#include "reports/ui/AnaliticoModel.h"

#include <QFont>

namespace vela {

namespace {

// The ranges follow the column order of TAnaliticoGrade::Colunas() and must move with it: 0 to 4
// have no band, 5 to 7 events, 8 beneficiaries, 9 onwards expenses.
QString Banda(int column)
{
    if (column >= 5 && column <= 7)
        return QStringLiteral("Eventos Ocorridos - ");
    if (column == 8)
        return QStringLiteral("Beneficiários - ");
    if (column >= 9)
        return QStringLiteral("Despesas Líquidas - ");
    return QString();
}

}  // namespace

TAnaliticoModel::TAnaliticoModel(QObject *parent) : QAbstractTableModel(parent) {}

void TAnaliticoModel::Carregar(TReportTable dados)
{
    beginResetModel();
    FGrade = TAnaliticoGrade(std::move(dados));
    endResetModel();
}

void TAnaliticoModel::ClicarColuna(int column)
{
    emit layoutAboutToBeChanged();
    FGrade.ClicarColuna(column);
    emit layoutChanged();
}

void TAnaliticoModel::Filtrar(int column, const QString &texto)
{
    // A filter can change the number of rows, so the views must drop their old indexes.
    beginResetModel();
    FGrade.Filtrar(column, texto);
    endResetModel();
}

void TAnaliticoModel::LimparFiltros()
{
    beginResetModel();
    FGrade.LimparFiltros();
    endResetModel();
}

int TAnaliticoModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FGrade.RowCount(); }

int TAnaliticoModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(TAnaliticoGrade::Colunas().size());
}

QVariant TAnaliticoModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return FGrade.Texto(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int((FGrade.Numerica(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole:
        // A sequence of one character marks a group row: "1" is bold, "1.1" is not.
        if (index.column() == TAnaliticoGrade::ColunaDescricao() &&
            FGrade.Sequencia(index.row()).trimmed().size() == 1) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant TAnaliticoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range go to the base class, so at() below always gets a
    // valid index.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString titulo = TAnaliticoGrade::Colunas().at(static_cast<size_t>(section)).titulo;
    if (role == Qt::DisplayRole)
        return titulo;
    if (role == Qt::ToolTipRole)
        return QString(Banda(section) + titulo);
    return {};
}

}  // namespace vela
