/*
 * Reads the item catalogue, the item structure and the movement rows of one registration into
 * memory, then answers lookups by cell and sequence without further queries. CarregarMovimento
 * sorts the rows and indexes them in FCelulas by pointers into FApontamentos, which Totais and
 * Apontamento follow. Those pointers hold only as long as FApontamentos is not changed.
 */
#include "validation/ApontamentosTrimestre.h"

#include "db/ZNData.h"
#include "framework/TextosCompartilhados.h"

#include <algorithm>
#include <cmath>

namespace vela {
namespace {

qint64 Inteiro(const QVariant &value) { return value.isNull() ? 0 : std::llround(value.toDouble()); }

QString Texto(const TZNQuery &query, int index) { return query.Value(index).toString().trimmed(); }

}  // namespace

// Orders by contract type, segmentation, quarter of occurrence and UF, the first difference
// deciding. Both the sort of the rows and the lookup in FCelulas rest on it. QString's compare
// gives an int, whose sign `<=> 0` turns into an ordering.
std::strong_ordering TCelula::operator<=>(const TCelula &other) const
{
    if (tipo != other.tipo)
        return tipo <=> other.tipo;
    if (segmentacao != other.segmentacao)
        return segmentacao <=> other.segmentacao;
    if (const int c = ocorrencia.compare(other.ocorrencia); c != 0)
        return c <=> 0;
    return uf.compare(other.uf) <=> 0;
}

void TApontamentosTrimestre::Carregar(const TChaveRegistro &chave)
{
    CarregarItens();
    CarregarEstrutura(chave);
    CarregarMovimento(chave);
}

void TApontamentosTrimestre::CarregarItens()
{
    FItens.clear();
    TZNQuery query;
    query.SetSQL(QStringLiteral("select id_item, id_sequencia, descricao from tb_item"));
    query.Open();
    while (query.Next())
        FItens.insert(query.Value(0).toString(), TItemCatalogo{Texto(query, 1), query.Value(2).toString()});
}

void TApontamentosTrimestre::CarregarEstrutura(const TChaveRegistro &chave)
{
    FEstrutura.clear();
    TZNQuery query;
    // The left join keeps structure rows whose item is not in tb_item; their `totalizador` is null
    // and reads as false below.
    query.SetSQL(QStringLiteral(
        "select a.id_tipo_contratacao, a.id_segmentacao, a.id_item, a.id_sequencia, a.total_evento_ocorrido, "
        "a.total_despesa_liquida, a.preenche_evento_ocorrido, a.preenche_beneficiario, a.preenche_despesa_liquida, "
        "i.totalizador from assistencial a left join tb_item i on i.id_item = a.id_item where a.id_operadora = "
        ":pid_operadora and a.id_trimestre = :pid_trimestre order by a.id_tipo_contratacao, a.id_sequencia, "
        "a.id_segmentacao"));
    query.Bind(chave.Parametros());
    query.Open();
    while (query.Next()) {
        TEstrutura row;
        row.tipo = query.Value(0).toInt();
        row.segmentacao = query.Value(1).toInt();
        row.item = Texto(query, 2);
        row.sequencia = Texto(query, 3);
        row.totalEventos = Inteiro(query.Value(4));
        row.totalDespesa = CentsFromVariant(query.Value(5));
        row.preencheEvento = query.Value(6).toInt() == 1;
        row.preencheBeneficiario = query.Value(7).toInt() == 1;
        row.preencheDespesa = query.Value(8).toInt() == 1;
        row.totalizador = Texto(query, 9).compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
        FEstrutura.push_back(std::move(row));
    }
}

void TApontamentosTrimestre::CarregarMovimento(const TChaveRegistro &chave)
{
    FApontamentos.clear();
    // Cleared together with the rows, since its pointers would otherwise refer to rows that are
    // gone.
    FCelulas.clear();
    TZNQuery query;
    query.SetSQL(QStringLiteral(
        "select id_tipo_contratacao, id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, "
        "total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida, sitotal_evento_ocorrido, "
        "sitotal_despesa_liquida, tttotal_evento_ocorrido, tttotal_despesa_liquida from assistencial_uf where "
        "id_operadora = :pid_operadora and id_trimestre = :pid_trimestre"));
    query.Bind(chave.Parametros());
    // Has to be set before the query is opened. The rows are read once in order, so the result
    // need not be kept for moving back.
    query.Raw().setForwardOnly(true);
    query.Open();
    TTextosCompartilhados textos;
    while (query.Next()) {
        TApontamento row;
        row.celula =
            TCelula{query.Value(0).toInt(), query.Value(1).toInt(), textos(Texto(query, 2)), textos(Texto(query, 3))};
        row.item = textos(Texto(query, 4));
        row.sequencia = textos(Texto(query, 5));
        row.eventos = Inteiro(query.Value(6));
        row.beneficiarios = Inteiro(query.Value(7));
        row.despesa = CentsFromVariant(query.Value(8));
        row.siEventos = Inteiro(query.Value(9));
        row.siDespesa = CentsFromVariant(query.Value(10));
        row.ttEventos = Inteiro(query.Value(11));
        row.ttDespesa = CentsFromVariant(query.Value(12));
        FApontamentos.push_back(std::move(row));
    }
    // The key columns make every entry unique, so a stable order makes the rules' output stable.
    std::sort(FApontamentos.begin(), FApontamentos.end(), [](const TApontamento &a, const TApontamento &b) {
        if (a.celula != b.celula)
            return a.celula < b.celula;
        // Rows of one cell follow their sequence, and the item id decides between equal sequences.
        return a.sequencia < b.sequencia || (a.sequencia == b.sequencia && a.item < b.item);
    });
    // The pointers are taken only now, because adding rows can move the vector's storage and
    // sorting moves the rows themselves.
    for (const TApontamento &row : FApontamentos)
        FCelulas[row.celula].insert(row.sequencia, &row);
}

// Adds up events and expenses but takes the largest beneficiary figure: sequences with 10 and 5
// events and 100 and 80 beneficiaries give 15 and 100. The event and expense totals include
// sub-items, so listing a sequence beside its ancestor counts it twice. An unknown cell gives the
// initial totals.
TTotaisSequencias TApontamentosTrimestre::Totais(const TCelula &celula, const QStringList &sequencias) const
{
    TTotaisSequencias totais;
    const auto cell = FCelulas.find(celula);
    if (cell == FCelulas.end())
        return totais;
    for (const QString &sequencia : sequencias) {
        // A sequence without a row in the cell gives a null pointer and adds nothing.
        const TApontamento *row = cell->second.value(sequencia);
        if (!row)
            continue;
        totais.nTotal_Evento_Ocorrido += row->ttEventos;
        totais.nTotal_Beneficiario_fora_perio = std::max(totais.nTotal_Beneficiario_fora_perio, row->beneficiarios);
        totais.nTotal_Despesa_Liquida += row->ttDespesa;
    }
    return totais;
}

// Returns null when the cell or the sequence has no row. The pointer refers to a row held here, so
// it must not be used after the next Carregar.
const TApontamento *TApontamentosTrimestre::Apontamento(const TCelula &celula, const QString &sequencia) const
{
    const auto cell = FCelulas.find(celula);
    return cell == FCelulas.end() ? nullptr : cell->second.value(sequencia);
}

}  // namespace vela
