/*
 * Presents the rows held by TLancamentoEdit as an editable table and lets one row at a time be
 * changed. FLinhas keeps the rows as loaded, while FBuffer holds the row being edited, FLinha its
 * number (-1 when there is none) and FAntiga its former state. The first change made through
 * setData, or a call to Incluir, opens an edit; Gravar or Cancelar ends it. Readers must go
 * through Linha, which puts the buffer in place of the stored row. After a successful save or
 * removal everything is loaded again by Carregar.
 */
#include "entry/ui/LancamentoEditModel.h"

#include "framework/ZNString.h"

#include <QColor>

namespace vela {
namespace {

const QString kContagem = QStringLiteral("###,###,###,##0");
const QString kValor = QStringLiteral("###,###,###,##0.00");

// An absent figure shows as an empty cell, which keeps it apart from an entered zero. The totals
// are plain numbers and are therefore always formatted.
QString Contagem(const std::optional<qint64> &value)
{
    return value ? ZNNumber::FormatInteger(kContagem, *value) : QString();
}

}  // namespace

TLancamentoEditModel::TLancamentoEditModel(TLancamentoEdit &edit, QObject *parent)
    : QAbstractTableModel(parent), FEdit(edit)
{
}

void TLancamentoEditModel::Carregar()
{
    beginResetModel();
    FLinhas = FEdit.Linhas();
    // Cleared before endResetModel lets the views read again; otherwise Linha would answer this
    // row number from the old buffer. An edit in progress is dropped without being saved.
    FLinha = -1;
    FAntiga.reset();
    FModificado = false;
    endResetModel();
    emit EstadoAlterado();
}

// Looks only at the three figures that can be entered, with an absent one counting as 0; subitem
// figures and totals do not make a row filled.
bool TLancamentoEditModel::TemValor() const
{
    return Editando() && (FBuffer.eventos.value_or(0) > 0 || FBuffer.beneficiarios.value_or(0) > 0 ||
                          FBuffer.despesa.value_or(0) > 0);
}

int TLancamentoEditModel::Incluir()
{
    // Only one edit can be open, so a second request just returns the row in progress, whether it
    // is new or not.
    if (Editando())
        return FLinha;
    const int row = rowCount();
    beginInsertRows({}, row, row);
    FBuffer = FEdit.NovaLinha();
    // The new row goes last, which Cancelar relies on when it removes it with pop_back.
    FLinhas.push_back(FBuffer);
    FLinha = row;
    // Left empty because a new row has no former state; Gravar passes it on to FEdit in that form.
    FAntiga.reset();
    FModificado = false;
    endInsertRows();
    emit EstadoAlterado();
    return row;
}

// The row must exist, as it is not checked here, and no edit should be open, since the buffer is
// overwritten. FLinhas is left untouched, so cancelling only has to forget the buffer.
void TLancamentoEditModel::Iniciar(int row)
{
    FLinha = row;
    FBuffer = FLinhas[static_cast<size_t>(row)];
    FAntiga = FBuffer;
    FModificado = false;
    emit EstadoAlterado();
}

void TLancamentoEditModel::Cancelar()
{
    if (!Editando())
        return;
    const int row = FLinha;
    // Asked before the state below is cleared. A new row disappears from the table, while an
    // existing one goes back to its stored values.
    if (Inserindo()) {
        beginRemoveRows({}, row, row);
        FLinhas.pop_back();
        FLinha = -1;
        endRemoveRows();
    } else {
        // Reset before the signal, so that the views reading the row again get it from FLinhas and
        // not from the buffer.
        FLinha = -1;
        emit dataChanged(index(row, 0), index(row, Colunas - 1));
    }
    FAntiga.reset();
    FModificado = false;
    emit EstadoAlterado();
}

std::optional<TRecusa> TLancamentoEditModel::Gravar(int *linha)
{
    if (!Editando())
        return std::nullopt;
    const TLancamentoLinha row = FBuffer;
    std::optional<TRecusa> refusal = FEdit.Gravar(FAntiga, row);
    if (refusal) {
        // Normally a refusal leaves the edit open for correction; only one marked cancelaEdicao
        // also discards what was typed.
        if (refusal->cancelaEdicao)
            Cancelar();
        return refusal;
    }
    Carregar();
    // The row may sit elsewhere after the reload, so it is looked up by its key. The caller
    // receives -1 if it is not found; on a refusal, *linha is left as it was.
    if (linha)
        *linha = LinhaDaChave(row.ocorrencia, row.uf);
    return std::nullopt;
}

std::optional<TRecusa> TLancamentoEditModel::Excluir(int row)
{
    // A row number out of range, or an edit in progress, becomes an empty optional. FEdit.Excluir
    // still gets the call and decides on the answer.
    const std::optional<TLancamentoLinha> linha =
        row >= 0 && row < rowCount() && !Editando() ? std::optional<TLancamentoLinha>(Linha(row)) : std::nullopt;
    std::optional<TRecusa> refusal = FEdit.Excluir(linha);
    if (!refusal)
        Carregar();
    return refusal;
}

// The reference may point into FBuffer, so it shows later changes to the edit; copy the row to
// keep a fixed state. A row number outside FLinhas makes at() throw.
const TLancamentoLinha &TLancamentoEditModel::Linha(int row) const
{
    return row == FLinha ? FBuffer : FLinhas.at(static_cast<size_t>(row));
}

// Expects the quarter as stored, without its bar: "201001", not "2010/01".
int TLancamentoEditModel::LinhaDaChave(const QString &ocorrencia, const QString &uf) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (Linha(row).ocorrencia == ocorrencia && Linha(row).uf == uf)
            return row;
    }
    return -1;
}

// Adds the row totals, not the entered quantities. Atribuir does not touch ttEventos, so typing a
// quantity does not by itself move this sum.
qint64 TLancamentoEditModel::SomaEventos() const
{
    qint64 sum = 0;
    for (int row = 0; row < rowCount(); ++row)
        sum += Linha(row).ttEventos;
    return sum;
}

Cents TLancamentoEditModel::SomaDespesa() const
{
    Cents sum = 0;
    for (int row = 0; row < rowCount(); ++row)
        sum += Linha(row).ttDespesa;
    return sum;
}

// Narrower than ColunaHabilitada: when the item takes no entries, a column can still be enabled
// and selectable, yet not editable.
bool TLancamentoEditModel::ColunaEditavel(int column) const
{
    return FEdit.FAceita_Apontamento && ColunaHabilitada(column);
}

bool TLancamentoEditModel::ColunaHabilitada(int column) const
{
    // Indexed by column number, so the names must stay in the order of the column constants.
    static const char *const fields[] = {"ID_trimestre_Ocorrencia", "ID_UF",
                                         "Total_evento_ocorrido",   "siTotal_evento_Ocorrido",
                                         "ttTotal_evento_ocorrido", "TOTAL_BENEFICIARIO_FORA_PERIO",
                                         "Total_Despesa_Liquida",   "siTotal_Despesa_Liquida",
                                         "ttTotal_despesa_liquida"};
    return column >= 0 && column < Colunas && FEdit.CampoEditavel(QLatin1String(fields[column]));
}

qint64 TLancamentoEditModel::BeneficiarioSugerido(int row) const
{
    return row >= 0 && row < rowCount() ? FEdit.BeneficiarioSugerido(Linha(row).ocorrencia) : 0;
}

int TLancamentoEditModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(FLinhas.size());
}

int TLancamentoEditModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Colunas; }

// Besides feeding the display, this text is what setData compares to find out whether a cell has
// changed.
QString TLancamentoEditModel::Texto(const TLancamentoLinha &row, int column) const
{
    switch (column) {
    case Ocorrencia:
        return ZNString::FormatMask(row.ocorrencia, TFormatMask::fmTrimestre);
    case UF:
        return row.uf;
    case Eventos:
        return Contagem(row.eventos);
    case SiEventos:
        return Contagem(row.siEventos);
    case TtEventos:
        return Contagem(row.ttEventos);
    case Beneficiarios:
        return Contagem(row.beneficiarios);
    case Despesa:
        return row.despesa ? ZNNumber::FormatCents(kValor, *row.despesa) : QString();
    case SiDespesa:
        return ZNNumber::FormatCents(kValor, row.siDespesa);
    case TtDespesa:
        return ZNNumber::FormatCents(kValor, row.ttDespesa);
    default:
        return {};
    }
}

QVariant TLancamentoEditModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TLancamentoLinha &row = Linha(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return Texto(row, column);
    case Qt::EditRole:
        // The editors take the bare figures ("1234,5"), the quarter with its bar.
        if (column == Despesa)
            return row.despesa ? ZNNumber::FormatCents(QStringLiteral("0.00"), *row.despesa) : QString();
        // Digits without thousands separators, unlike the display text, so that the editor starts
        // from a plain number.
        if (column == Eventos || column == Beneficiarios) {
            const std::optional<qint64> &value = column == Eventos ? row.eventos : row.beneficiarios;
            return value ? QString::number(*value) : QString();
        }
        return Texto(row, column);
    // Raw values for code that reads the table: the quarter without its bar, the expense in cents,
    // and an invalid QVariant for an absent figure.
    case ValorRole:
        if (column == Ocorrencia)
            return row.ocorrencia;
        if (column == Eventos)
            return row.eventos ? QVariant(*row.eventos) : QVariant();
        if (column == Beneficiarios)
            return row.beneficiarios ? QVariant(*row.beneficiarios) : QVariant();
        if (column == Despesa)
            return row.despesa ? QVariant(*row.despesa) : QVariant();
        return Texto(row, column);
    case Qt::BackgroundRole:
        return ColunaHabilitada(column) ? QVariant() : QVariant(QColor(192, 192, 192));
    case Qt::ForegroundRole:
        return ColunaHabilitada(column) ? QVariant() : QVariant(QColor(Qt::darkBlue));
    case Qt::TextAlignmentRole:
        // Relies on the column order: everything from Eventos onwards is a figure and is aligned
        // right.
        return column >= Eventos ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    case Qt::AccessibleDescriptionRole:
        // The cell's button lives only in its editor: assistive technology hears how to reach it.
        return BotaoCelula(column).isEmpty() ? QVariant() : QVariant(BotaoCelula(column) + QStringLiteral(": F4"));
    default:
        return {};
    }
}

QString TLancamentoEditModel::BotaoCelula(int column)
{
    if (column == Ocorrencia)
        return QStringLiteral("Trimestre de Ocorrência a partir de uma data");
    if (column == UF)
        return QStringLiteral("Pesquisar UF");
    return QString();
}

// Changes the row only when the text is accepted. On a figure that cannot be read it fills
// FErroValor and returns false.
bool TLancamentoEditModel::Atribuir(TLancamentoLinha &row, int column, const QString &text)
{
    const QString trimmed = text.trimmed();
    switch (column) {
    case Ocorrencia:
        // "2010/01" becomes "201001". The length is not checked here, so a half-filled "2010/" is
        // taken as "2010".
        row.ocorrencia = QString(trimmed).remove(QLatin1Char('/')).remove(QLatin1Char(' '));
        return true;
    case UF:
        row.uf = trimmed.toUpper();
        return true;
    case Eventos:
    case Beneficiarios: {
        std::optional<qint64> value;
        // Empty text is valid and clears the figure. The parsed value is assigned within the
        // condition, so only text that yields no value is refused.
        if (!trimmed.isEmpty() && !(value = QuantidadeDigitada(trimmed))) {
            FErroValor = QStringLiteral("'") + trimmed + QStringLiteral("' não é uma quantidade válida.");
            return false;
        }
        (column == Eventos ? row.eventos : row.beneficiarios) = value;
        return true;
    }
    case Despesa: {
        std::optional<Cents> value;
        if (!trimmed.isEmpty() && !(value = DespesaEmCentavos(trimmed))) {
            FErroValor = QStringLiteral("'") + trimmed + QStringLiteral("' não é um valor válido.");
            return false;
        }
        row.despesa = value;
        return true;
    }
    default:
        // The subitem and total columns end here: they cannot be typed.
        return false;
    }
}

bool TLancamentoEditModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Cleared first, so that after a false result the delegate never shows the message of an
    // earlier attempt.
    FErroValor.clear();
    if (role != Qt::EditRole || !index.isValid() || !ColunaEditavel(index.column()))
        return false;
    const int row = index.row();
    // While one row is being edited, the others refuse changes until it is saved or cancelled.
    if (Editando() && row != FLinha)
        return false;
    // Works on a copy, so a refused text leaves the row as it was and opens no edit.
    TLancamentoLinha changed = Linha(row);
    if (!Atribuir(changed, index.column(), value.toString()))
        return false;
    // Leaving a cell with Tab commits it even when nothing was typed. Equal text counts as success
    // but does not open an edit or mark the row as modified.
    if (Texto(changed, index.column()) == Texto(Linha(row), index.column()))
        return true;
    // Must come before the buffer is assigned: Iniciar fills FBuffer from the stored row and keeps
    // that state in FAntiga, and would otherwise wipe out the change.
    if (!Editando())
        Iniciar(row);
    FBuffer = changed;
    FModificado = true;
    emit dataChanged(this->index(row, 0), this->index(row, Colunas - 1));
    // Sent last, when the buffer already holds the new value, so that a receiver reading the model
    // sees it.
    emit ValorAlterado(index.column());
    return true;
}

Qt::ItemFlags TLancamentoEditModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A cell the item cannot take is never current: the cursor passes over it.
    if (!ColunaHabilitada(index.column()))
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without the editable flag the cell can still be selected, so a list that takes no entries
    // can be walked through and read.
    return ColunaEditavel(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

QVariant TLancamentoEditModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The UF column has no caption on screen (its band says it); assistive technology reads "UF".
    if (role == Qt::AccessibleTextRole && section == UF)
        return QStringLiteral("UF");
    if (role != Qt::DisplayRole)
        return {};
    // In column order, like the field names in ColunaHabilitada; both arrays have to change
    // together with the columns.
    static const QString captions[] = {QStringLiteral("Trimestre Ocorrência"),
                                       QString(),
                                       QStringLiteral("Quantidade"),
                                       QStringLiteral("Quantidade nos Subítens"),
                                       QStringLiteral("Quantidade Total"),
                                       QStringLiteral("Quantidade"),
                                       QStringLiteral("Valor"),
                                       QStringLiteral("Valor nos Subítens"),
                                       QStringLiteral("Valor Total")};
    return section >= 0 && section < Colunas ? captions[section] : QString();
}

}  // namespace vela
