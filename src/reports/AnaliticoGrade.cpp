/*
 * Shows a loaded table through two lists of row numbers instead of moving its rows: FOrdem holds
 * each data row in sort order, and FVisiveis holds those that pass the filter, in the same order.
 * A header click sorts FOrdem and then rebuilds FVisiveis from it, while a filter change only
 * rebuilds FVisiveis. Public methods that take a row expect a position in FVisiveis and translate
 * it to a data row before reading FDados. Text ranks built for sorting stay in FChaves, which
 * holds good because FDados does not change after construction.
 */
#include "reports/AnaliticoGrade.h"

#include "framework/ZNString.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace vela {

namespace {

const QString kEventos = QStringLiteral("###,###,##0");
const QString kValor = QStringLiteral("###,###,###,##0.00");

// The locale is fixed, so the order does not depend on the machine's settings. Numeric mode puts
// "Item 2" before "Item 10", and ignoring case lets "SP" and "sp" compare as equal.
QCollator Collator()
{
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

}  // namespace

const std::vector<TAnaliticoColuna> &TAnaliticoGrade::Colunas()
{
    // The position in this list is the grid column number used by every method here. The titles
    // "Quantidade" and "Total" each occur twice, so a column can be identified by its number or
    // its campo but not by its title.
    static const std::vector<TAnaliticoColuna> colunas{
        {QStringLiteral("Contratacao"), QStringLiteral("Contratação"), TValueFormat::Text},
        {QStringLiteral("Segmentacao"), QStringLiteral("Segmentação"), TValueFormat::Text},
        {QStringLiteral("Id_Trimestre_Ocorrencia"), QStringLiteral("Trimestre"), TValueFormat::Quarter},
        {QStringLiteral("id_uf"), QStringLiteral("UF"), TValueFormat::Text},
        {QStringLiteral("VDescricao"), QStringLiteral("Item Assistencial"), TValueFormat::Text},
        {QStringLiteral("Total_Evento_Ocorrido"), QStringLiteral("Quantidade"), TValueFormat::Integer},
        {QStringLiteral("siTotal_Evento_ocorrido"), QStringLiteral("Quantidade Subítens"), TValueFormat::Integer},
        {QStringLiteral("ttTotal_Evento_ocorrido"), QStringLiteral("Total"), TValueFormat::Integer},
        {QStringLiteral("TOTAL_BENEFICIARIO_FORA_PERIO"), QStringLiteral("Beneficiários"), TValueFormat::Integer},
        {QStringLiteral("Total_Despesa_Liquida"), QStringLiteral("Quantidade"), TValueFormat::Cents},
        {QStringLiteral("siTotal_Despesa_Liquida"), QStringLiteral("Quantidade Subìtens"), TValueFormat::Cents},
        {QStringLiteral("ttTotal_Despesa_Liquida"), QStringLiteral("Total"), TValueFormat::Cents}};
    return colunas;
}

// Zero-based position of VDescricao in Colunas(); it must change with the list if columns are
// moved or inserted before it.
int TAnaliticoGrade::ColunaDescricao() { return 4; }

TAnaliticoGrade::TAnaliticoGrade(TReportTable dados) : FDados(std::move(dados))
{
    // A table without columns is replaced by one that has the expected names and no rows, so the
    // lookups below still find their columns. Sequencia is added separately because it is read by
    // name but is not a grid column.
    if (FDados.Columns().isEmpty())
        FDados = TReportTable([] {
            QStringList names;
            for (const TAnaliticoColuna &coluna : Colunas())
                names << coluna.campo;
            names << QStringLiteral("Sequencia");
            return names;
        }());
    for (const TAnaliticoColuna &coluna : Colunas())
        FColunasDados.push_back(FDados.ColumnIndex(coluna.campo));
    // One empty slot per grid column. The vector is not resized afterwards, so references returned
    // by ChavesTexto stay valid.
    FChaves.resize(Colunas().size());
    FOrdem.resize(static_cast<size_t>(FDados.RowCount()));
    for (int row = 0; row < FDados.RowCount(); ++row)
        FOrdem[static_cast<size_t>(row)] = row;
    // Until the first click the rows keep the order in which the table was loaded.
    FVisiveis = FOrdem;
}

// A quarter counts as text here, so Ordenar sorts it by rank and not by value.
bool TAnaliticoGrade::Numerica(int column) const
{
    const TValueFormat formato = Colunas().at(static_cast<size_t>(column)).formato;
    return formato == TValueFormat::Integer || formato == TValueFormat::Cents;
}

// Takes a data row, not a position on screen. The filter searches this same formatted text, so
// what the user types is matched against what the cell shows, separators included.
QString TAnaliticoGrade::TextoDado(int dataRow, int column) const
{
    const TAnaliticoColuna &coluna = Colunas().at(static_cast<size_t>(column));
    const QVariant value = FDados.At(dataRow, FColunasDados[static_cast<size_t>(column)]);
    switch (coluna.formato) {
    case TValueFormat::Integer:
        return ZNNumber::FormatInteger(kEventos, value.toLongLong());
    case TValueFormat::Cents:
        return ZNNumber::FormatCents(kValor, value.toLongLong());
    case TValueFormat::Quarter:
        return ZNString::FormatMask(value.toString(), TFormatMask::fmTrimestre);
    default:
        return value.toString();
    }
}

QString TAnaliticoGrade::Texto(int row, int column) const
{
    return TextoDado(FVisiveis.at(static_cast<size_t>(row)), column);
}

QString TAnaliticoGrade::Sequencia(int row) const
{
    return FDados.Value(FVisiveis.at(static_cast<size_t>(row)), QStringLiteral("Sequencia")).toString();
}

// Example: rows "SP", "RJ", "sp" first get the text numbers 0, 1, 2. Sorting puts "RJ" first and
// the other two tie, so the ranks become 1, 0, 1 and the sort can compare plain integers.
const std::vector<int> &TAnaliticoGrade::ChavesTexto(int column) const
{
    auto &chaves = FChaves[static_cast<size_t>(column)];
    if (!chaves) {
        const int dataColumn = FColunasDados[static_cast<size_t>(column)];
        // Rows repeat a few texts (contract types, UFs, items): the distinct texts are sorted
        // once, and each row keeps its text's rank; texts the collator finds equal share one.
        std::vector<int> keys;
        keys.reserve(static_cast<size_t>(FDados.RowCount()));
        QHash<QString, int> seen;
        std::vector<QString> textos;
        for (int row = 0; row < FDados.RowCount(); ++row) {
            const QString text = FDados.At(row, dataColumn).toString();
            auto found = seen.constFind(text);
            if (found == seen.constEnd()) {
                found = seen.insert(text, static_cast<int>(textos.size()));
                textos.push_back(text);
            }
            keys.push_back(found.value());
        }
        const QCollator collator = Collator();
        // Sort keys are prepared once per distinct text, so the many comparisons of the sort do
        // not repeat the collation work.
        std::vector<QCollatorSortKey> sortKeys;
        sortKeys.reserve(textos.size());
        for (const QString &text : textos)
            sortKeys.push_back(collator.sortKey(text));
        std::vector<int> order(textos.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return sortKeys[a].compare(sortKeys[b]) < 0; });
        std::vector<int> rank(textos.size());
        for (size_t i = 0; i < order.size(); ++i) {
            // A tie takes the rank of its predecessor and the next different text takes its own
            // position, so ranks may skip numbers, as in 0, 1, 1, 3. Only their order matters.
            const bool igual = i > 0 && sortKeys[order[i - 1]].compare(sortKeys[order[i]]) == 0;
            rank[order[i]] = igual ? rank[order[i - 1]] : static_cast<int>(i);
        }
        // Until here keys holds positions in textos; now each one becomes a rank.
        for (int &key : keys)
            key = rank[static_cast<size_t>(key)];
        chaves = std::move(keys);
    }
    return *chaves;
}

void TAnaliticoGrade::ClicarColuna(int column)
{
    if (column < 0 || column >= static_cast<int>(Colunas().size()))
        return;
    // Has to be read before FColuna and FDescendente are overwritten. It is true when this column
    // is already ascending, which makes the new click descending: repeated clicks give ascending,
    // descending, ascending, and another column starts ascending again.
    const bool ascendente = FColuna == column && !FDescendente;
    FColuna = column;
    FDescendente = ascendente;
    FOrderBy = Colunas().at(static_cast<size_t>(column)).campo + (FDescendente ? QStringLiteral(" desc") : QString());
    // The sort has to come first, because AplicarFiltro copies its row order from FOrdem.
    Ordenar();
    AplicarFiltro();
}

// Sorts the existing FOrdem with a stable sort, so rows equal in both the clicked column and the
// description keep the order they had before.
void TAnaliticoGrade::Ordenar()
{
    const int descricao = ColunaDescricao();
    const auto &segunda = ChavesTexto(descricao);
    // Descending applies to the clicked column; the description always follows ascending.
    const auto porDescricao = [&segunda](int a, int b) { return segunda[a] < segunda[b]; };
    std::vector<int> &ordem = FOrdem;
    if (Numerica(FColuna)) {
        const int dataColumn = FColunasDados[static_cast<size_t>(FColuna)];
        // The values are read out once, indexed by data row, so the comparison does not convert a
        // QVariant each time.
        std::vector<qint64> valores(static_cast<size_t>(FDados.RowCount()));
        for (int row = 0; row < FDados.RowCount(); ++row)
            valores[static_cast<size_t>(row)] = FDados.At(row, dataColumn).toLongLong();
        const bool desc = FDescendente;
        std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
            if (valores[a] != valores[b])
                return desc ? valores[a] > valores[b] : valores[a] < valores[b];
            return porDescricao(a, b);
        });
        return;
    }
    const auto &chaves = ChavesTexto(FColuna);
    const bool desc = FDescendente;
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        if (chaves[a] != chaves[b])
            return desc ? chaves[a] > chaves[b] : chaves[a] < chaves[b];
        // When the description is the clicked column its ranks have just compared equal, so there
        // is no second key left to try.
        return FColuna != descricao && porDescricao(a, b);
    });
}

// Replaces the previous filter instead of adding to it. Text made only of spaces is trimmed to
// nothing and shows all rows again.
void TAnaliticoGrade::Filtrar(int column, const QString &texto)
{
    FColunaFiltro = column;
    FFiltro = texto.trimmed();
    AplicarFiltro();
}

// The sort order is kept; only the hidden rows come back.
void TAnaliticoGrade::LimparFiltros()
{
    FColunaFiltro = -1;
    FFiltro.clear();
    AplicarFiltro();
}

void TAnaliticoGrade::AplicarFiltro()
{
    if (FFiltro.isEmpty()) {
        FVisiveis = FOrdem;
        return;
    }
    FVisiveis.clear();
    const int colunas = static_cast<int>(Colunas().size());
    for (int row : FOrdem) {
        // A negative column widens the search to the whole row, 0 to 11 with the twelve columns;
        // column 3 alone gives the range 3 to 3.
        const int first = FColunaFiltro < 0 ? 0 : FColunaFiltro;
        const int last = FColunaFiltro < 0 ? colunas - 1 : FColunaFiltro;
        for (int column = first; column <= last; ++column) {
            if (TextoDado(row, column).contains(FFiltro, Qt::CaseInsensitive)) {
                FVisiveis.push_back(row);
                // Stops at the first matching cell, so a row that matches in several columns is
                // listed once.
                break;
            }
        }
    }
}

TReportTable TAnaliticoGrade::Visiveis() const
{
    // The cells are shared with the grid's, not copied.
    return FDados.Rows(FVisiveis);
}

}  // namespace vela
