/*
 * Feeds the comparison grid from rows owned elsewhere. Definir swaps in a comparison with its
 * filtered rows and sums them; the view then asks rowCount, columnCount, data and headerData,
 * which draw on that shared state. Texto splits the columns in two: the first six describe the
 * item, the rest go to Figura, which works out figure and side from the column number. The total
 * line has no row object behind it, so the code recognises it by its index, one past the last row.
 */
#include "comparison/ui/ModeloComparacao.h"

#include "comparison/TextosComparacao.h"
#include "entry/LancamentoLista.h"

#include <QFont>

namespace vela {
namespace {

using namespace TextosComparacao;

// The operator part of the key stays empty because formatting reads just the quarter: 201402 gives
// 2014/02.
QString Trimestre(const QString &codigo) { return TChaveRegistro{{}, codigo}.TrimestreFormatado(); }

// Figure columns: events, beneficiaries, expense; each side and the difference.
QString Figura(int coluna, const TFigurasComparadas &antes, const TFigurasComparadas &depois)
{
    // Columns run in threes, before, after and difference: column 5 gives 5 / 3 = 1 and 5 % 3 = 2,
    // the change in beneficiaries.
    const int figura = coluna / 3;
    const int parte = coluna % 3;
    const TFigurasComparadas &lado = parte == 0 ? antes : depois;
    // The difference is shown even when one side lacks the item; the dash is for the two side
    // columns.
    if (parte < 2 && !lado.presente)
        return QStringLiteral("—");
    switch (figura) {
    case 0:
        return parte == 2 ? DiferencaInteiro(depois.eventos - antes.eventos) : Inteiro(lado.eventos);
    case 1:
        return parte == 2 ? DiferencaInteiro(depois.beneficiarios - antes.beneficiarios) : Inteiro(lado.beneficiarios);
    default:
        return parte == 2 ? DiferencaValor(depois.despesa - antes.despesa) : Valor(lado.despesa);
    }
}

}  // namespace

void TModeloComparacao::Definir(const TComparacao *comparacao, std::vector<const TLinhaComparacao *> linhas)
{
    // Pointers are kept, not copies: the comparison and its rows must stay alive until the next
    // Definir. The reset brackets make the views drop their indexes into the old rows.
    beginResetModel();
    FComparacao = comparacao;
    FLinhas = std::move(linhas);
    FTotal = Comparacao::Somar(FLinhas);
    endResetModel();
}

int TModeloComparacao::rowCount(const QModelIndex &parent) const
{
    // With a comparison but no accepted row the count is 1, the total line alone.
    return parent.isValid() || !FComparacao ? 0 : static_cast<int>(FLinhas.size()) + 1;
}

int TModeloComparacao::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kPrimeiraFigura + 9;
}

QString TModeloComparacao::Texto(int linha, int coluna) const
{
    // Must come before the lookup below, since this index lies past the end of FLinhas.
    if (linha == static_cast<int>(FLinhas.size())) {
        if (coluna == 0)
            return QStringLiteral("Total (") + Inteiro(static_cast<qint64>(FLinhas.size())) +
                   (FLinhas.size() == 1 ? QStringLiteral(" item)") : QStringLiteral(" itens)"));
        return coluna >= kPrimeiraFigura ? Figura(coluna - kPrimeiraFigura, FTotal.first, FTotal.second) : QString();
    }
    const TLinhaComparacao &l = *FLinhas[static_cast<size_t>(linha)];
    switch (coluna) {
    case 0:
        return LancamentoLista::NomeContratacao(l.tipo);
    case 1:
        return LancamentoLista::NomeSegmentacao(l.segmentacao);
    case 2:
        return Trimestre(l.ocorrencia);
    case 3:
        return l.uf;
    case 4:
        return l.sequencia + QLatin1Char(' ') + l.descricao;
    case 5:
        return l.Situacao(FComparacao->com.has_value());
    default:
        return Figura(coluna - kPrimeiraFigura, l.antes, l.depois);
    }
}

QVariant TModeloComparacao::data(const QModelIndex &index, int role) const
{
    // Texto dereferences FComparacao for the "Situação" column, so it is not reached without a
    // comparison.
    if (!index.isValid() || !FComparacao)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Texto(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() >= kPrimeiraFigura ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (index.row() == static_cast<int>(FLinhas.size())) {
            QFont negrito;
            negrito.setBold(true);
            return negrito;
        }
        return {};
    default:
        return {};
    }
}

QVariant TModeloComparacao::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList fixas{QStringLiteral("Contratação"), QStringLiteral("Segmentação"),
                                   QStringLiteral("Ocorrência"),  QStringLiteral("UF"),
                                   QStringLiteral("Item"),        QStringLiteral("Situação")};
    if (section < kPrimeiraFigura)
        return fixas.value(section);
    static const QStringList figuras{QStringLiteral("Eventos"), QStringLiteral("Beneficiários"),
                                     QStringLiteral("Despesa Líquida")};
    const int coluna = section - kPrimeiraFigura;
    const QString antes = FComparacao ? FComparacao->RotuloAntes() : QStringLiteral("Arquivo");
    const QString depois = FComparacao ? FComparacao->RotuloDepois() : QStringLiteral("Atual");
    // Section 11 is figure column 5: "Beneficiários" above "Diferença".
    const QString lado = coluna % 3 == 0 ? antes : coluna % 3 == 1 ? depois : QStringLiteral("Diferença");
    return QString(figuras.value(coluna / 3) + QLatin1Char('\n') + lado);
}

}  // namespace vela
