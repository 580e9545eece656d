/*
 * Feeds a Qt table view from a vector of import lines kept in memory. Carregar swaps in a whole
 * new set of rows; from then on the view pulls counts, headings and cells, and data() answers the
 * picture column itself while it hands the text of the other columns to Texto. The vector is the
 * only state, so a change reaches the view only through another Carregar.
 */
#include "import/ui/RevisaoModel.h"

#include "framework/ZNString.h"

#include <QApplication>
#include <QStyle>

namespace vela {
namespace {

// An absent value gives an empty cell, which keeps it distinct from a stored 0, since that one
// still goes through the mask.
template <class T> QString Inteiro(const std::optional<T> &valor, const QString &mascara)
{
    return valor ? ZNNumber::FormatInteger(mascara, *valor) : QString();
}

}  // namespace

TRevisaoModel::TRevisaoModel(QObject *parent) : QAbstractTableModel(parent) {}

void TRevisaoModel::Carregar(std::vector<TLinhaRevisao> linhas)
{
    // The reset pair must enclose the swap: it makes views drop their indexes and row count, which
    // would otherwise still refer to the old vector.
    beginResetModel();
    FLinhas = std::move(linhas);
    endResetModel();
}

int TRevisaoModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent, meaning a cell, has no rows beneath it.
    return parent.isValid() ? 0 : static_cast<int>(FLinhas.size());
}

int TRevisaoModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColunas; }

QIcon TRevisaoModel::Figura(int imagem)
{
    QStyle *estilo = QApplication::style();
    switch (imagem) {
    case 0:
        return estilo->standardIcon(QStyle::SP_MessageBoxWarning);
    case 1:
        return estilo->standardIcon(QStyle::SP_MessageBoxCritical);
    // Any number other than 0 and 1 counts as correct, in step with the tooltip text chosen in
    // data().
    default:
        return estilo->standardIcon(QStyle::SP_DialogApplyButton);
    }
}

QString TRevisaoModel::Texto(const TLinhaRevisao &linha, int coluna) const
{
    switch (coluna) {
    case kLinha:
        return ZNNumber::FormatInteger(QStringLiteral("###,##0"), linha.Linha);
    case kTipo:
        return Inteiro(linha.TipoContratacao, QStringLiteral("0"));
    case kSegmentacao:
        return Inteiro(linha.Segmentacao, QStringLiteral("0"));
    case kItem:
        return linha.Item;
    case kUF:
        return linha.UF;
    case kEvento:
        return Inteiro(linha.Eventos, QStringLiteral("####,###,##0"));
    case kBeneficiario:
        return Inteiro(linha.Beneficiarios, QStringLiteral("####,###,##0"));
    case kDespesa:
        return linha.Despesa ? ZNNumber::FormatCents(QStringLiteral("##,###,###,###,##0.00"), *linha.Despesa)
                             : QString();
    case kOcorrencia:
        return linha.TrimestreOcorrencia;
    // One line of the grid; the whole text is in the field below it.
    case kErro:
        // replace() edits in place, so it works on a copy and the stored message keeps its breaks.
        // Only CRLF pairs change: "a\r\nb" becomes "a b".
        return QString(linha.Erro).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    case kConteudo:
        return linha.ConteudoOriginal;
    default:
        return {};
    }
}

QVariant TRevisaoModel::data(const QModelIndex &index, int role) const
{
    // Linha() uses at(), which throws on a row past the end, so such rows must be turned away
    // first.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TLinhaRevisao &linha = Linha(index.row());
    if (index.column() == kImagem) {
        if (role == Qt::DecorationRole)
            return Figura(linha.Imagem);
        // The picture's meaning is also given in words, for the tooltip and for screen readers.
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return linha.Imagem == 1 ? QStringLiteral("Erro")
                                     : (linha.Imagem == 0 ? QStringLiteral("Aviso") : QStringLiteral("Correto"));
        return {};
    }
    if (role == Qt::DisplayRole)
        return Texto(linha, index.column());
    if (role == Qt::TextAlignmentRole) {
        // Amounts and the line number align right so their digits line up; kTipo and kSegmentacao
        // are formatted as numbers too but stay on the left.
        const bool numero = index.column() == kLinha || index.column() == kEvento || index.column() == kBeneficiario ||
                            index.column() == kDespesa;
        return QVariant::fromValue(Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant TRevisaoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of the Coluna enum, so a column inserted there needs its title
    // at the same position here.
    static const char *const titulos[kColunas] = {"",
                                                  "Linha",
                                                  "Tipo\nContratação",
                                                  "Segmentação",
                                                  "Código Ítem",
                                                  "UF",
                                                  "Total\nEvento",
                                                  "Total\nBeneficiário",
                                                  "Total\nDespesa",
                                                  "Id_Trimestre_Ocorrencia",
                                                  "erro",
                                                  "conteudo_original"};
    return QString::fromUtf8(titulos[section]);
}

}  // namespace vela
