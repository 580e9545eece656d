#include "reports/AnaliticoGrade.h"

#include "framework/ZNString.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace vela {

namespace {

const QString kEventos = QStringLiteral("###,###,##0");
const QString kValor = QStringLiteral("###,###,###,##0.00");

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

int TAnaliticoGrade::ColunaDescricao() { return 4; }

TAnaliticoGrade::TAnaliticoGrade(TReportTable dados) : FDados(std::move(dados))
{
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
    FChaves.resize(Colunas().size());
    FOrdem.resize(static_cast<size_t>(FDados.RowCount()));
    for (int row = 0; row < FDados.RowCount(); ++row)
        FOrdem[static_cast<size_t>(row)] = row;
    FVisiveis = FOrdem;
}

bool TAnaliticoGrade::Numerica(int column) const
{
    const TValueFormat formato = Colunas().at(static_cast<size_t>(column)).formato;
    return formato == TValueFormat::Integer || formato == TValueFormat::Cents;
}

QString TAnaliticoGrade::TextoDado(int dataRow, int column) const
{
    const TAnaliticoColuna &coluna = Colunas().at(static_cast<size_t>(column));
    const QVariant &value = FDados.At(dataRow, FColunasDados[static_cast<size_t>(column)]);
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

const std::vector<QCollatorSortKey> &TAnaliticoGrade::ChavesTexto(int column) const
{
    auto &chaves = FChaves[static_cast<size_t>(column)];
    if (!chaves) {
        const QCollator collator = Collator();
        const int dataColumn = FColunasDados[static_cast<size_t>(column)];
        std::vector<QCollatorSortKey> keys;
        keys.reserve(static_cast<size_t>(FDados.RowCount()));
        // Rows repeat a few texts (contract types, UFs, items): one key per distinct text.
        QHash<QString, int> seen;
        for (int row = 0; row < FDados.RowCount(); ++row) {
            const QString text = FDados.At(row, dataColumn).toString();
            const auto found = seen.constFind(text);
            if (found != seen.constEnd()) {
                keys.push_back(keys[static_cast<size_t>(*found)]);
                continue;
            }
            seen.insert(text, row);
            keys.push_back(collator.sortKey(text));
        }
        chaves = std::move(keys);
    }
    return *chaves;
}

void TAnaliticoGrade::ClicarColuna(int column)
{
    if (column < 0 || column >= static_cast<int>(Colunas().size()))
        return;
    const bool ascendente = FColuna == column && !FDescendente;
    FColuna = column;
    FDescendente = ascendente;
    FOrderBy = Colunas().at(static_cast<size_t>(column)).campo + (FDescendente ? QStringLiteral(" desc") : QString());
    Ordenar();
    AplicarFiltro();
}

void TAnaliticoGrade::Ordenar()
{
    const int descricao = ColunaDescricao();
    const auto &segunda = ChavesTexto(descricao);
    // Descending applies to the clicked column; the description always follows ascending.
    const auto porDescricao = [&segunda](int a, int b) { return segunda[a].compare(segunda[b]) < 0; };
    std::vector<int> &ordem = FOrdem;
    if (Numerica(FColuna)) {
        const int dataColumn = FColunasDados[static_cast<size_t>(FColuna)];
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
        const int order = chaves[a].compare(chaves[b]);
        if (order != 0)
            return desc ? order > 0 : order < 0;
        return FColuna != descricao && porDescricao(a, b);
    });
}

void TAnaliticoGrade::Filtrar(int column, const QString &texto)
{
    FColunaFiltro = column;
    FFiltro = texto.trimmed();
    AplicarFiltro();
}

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
        const int first = FColunaFiltro < 0 ? 0 : FColunaFiltro;
        const int last = FColunaFiltro < 0 ? colunas - 1 : FColunaFiltro;
        for (int column = first; column <= last; ++column) {
            if (TextoDado(row, column).contains(FFiltro, Qt::CaseInsensitive)) {
                FVisiveis.push_back(row);
                break;
            }
        }
    }
}

TReportTable TAnaliticoGrade::Visiveis() const
{
    // The rows are shared with the grid's, not copied: a quarter's rows fill hundreds of MB.
    TReportTable table(FDados.Columns());
    for (int row : FVisiveis)
        table.AppendRow(FDados.Row(row));
    return table;
}

}  // namespace vela
