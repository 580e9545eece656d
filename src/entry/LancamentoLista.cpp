/*
 * Answers what the entry list needs to know about one contract type of a registration, reading the
 * operadora and assistencial tables through ZNData. The flag string read by FlagsSegmentacao goes
 * into Segmentacoes, which turns it into four availabilities and an opening choice; Recusa joins
 * that result with ContratacaoOferecida and yields a message, or an empty string when the list may
 * be shown. Itens loads the rows of one segmentation without repeating those checks. Contract
 * types run from 1 to 3 and segmentations from 1 to 4, while the arrays behind them start at 0. No
 * query result is kept between calls.
 */
#include "entry/LancamentoLista.h"

#include "db/ZNData.h"
#include "framework/Errors.h"

#include <cmath>

namespace vela::LancamentoLista {
namespace {

// A position past the end of the string counts as "no", so a short or empty flag string offers
// less instead of reading out of bounds. Lower case "s" is accepted too.
bool Sim(const QString &flags, int position)
{
    return flags.size() > position && flags.at(position).toUpper() == QLatin1Char('S');
}

QVariantMap Parametros(const TChaveRegistro &chave, int tipoContratacao)
{
    // The map from the key is extended, not replaced: the query in Itens also binds :pid_operadora
    // and :pid_trimestre, which have to come from it.
    QVariantMap params = chave.Parametros();
    params.insert(QStringLiteral("pid_tipo_contratacao"), tipoContratacao);
    return params;
}

}  // namespace

TSegmentacoesDisponiveis Segmentacoes(const QString &flags)
{
    TSegmentacoesDisponiveis result;
    result.disponivel[0] = Sim(flags, 0);
    // Position 2 wins over position 1 when both are set: "SSNN" offers segmentations 1 and 2, but
    // "SSSN" offers 1 and 3.
    result.disponivel[1] = Sim(flags, 1) && !Sim(flags, 2);
    result.disponivel[2] = Sim(flags, 2);
    result.disponivel[3] = Sim(flags, 3);
    // Stops at the first available one, because inicial is then no longer 0. For "NSSN",
    // segmentation 2 was already ruled out above, so inicial becomes 3; for "NNNN" it stays 0.
    for (int segmentacao = 1; segmentacao <= 4 && result.inicial == 0; ++segmentacao) {
        if (result.disponivel[segmentacao - 1])
            result.inicial = segmentacao;
    }
    return result;
}

QString FlagsSegmentacao(const TChaveRegistro &chave, int tipoContratacao)
{
    static const char *const columns[] = {"individual_familiar_segmentacao", "coletivo_empresarial_segmentaca",
                                          "coletivo_por_adesao_segmentacao"};
    // This check has to come before the array is indexed with tipoContratacao - 1. The empty
    // string it returns makes Segmentacoes offer nothing.
    if (tipoContratacao < 1 || tipoContratacao > 3)
        return {};
    // The column name is one of our constants; the key is bound.
    return ZNData::Scalar(QStringLiteral("select ") + QLatin1String(columns[tipoContratacao - 1]) +
                              QStringLiteral(" from operadora where id_operadora = :pid_operadora and "
                                             "id_trimestre = :pid_trimestre"),
                          chave.Parametros())
        .toString()
        .trimmed();
}

// A null or non-numeric value converts to 0 and so reads as not offered, as does a contract type
// outside 1 to 3, for which no query is run.
bool ContratacaoOferecida(const TChaveRegistro &chave, int tipoContratacao)
{
    static const char *const columns[] = {"individual_familiar", "coletivo_empresarial", "coletivo_por_adesao"};
    if (tipoContratacao < 1 || tipoContratacao > 3)
        return false;
    return ZNData::Scalar(QStringLiteral("select ") + QLatin1String(columns[tipoContratacao - 1]) +
                              QStringLiteral(" from operadora where id_operadora = :pid_operadora and "
                                             "id_trimestre = :pid_trimestre"),
                          chave.Parametros())
               .toInt() != 0;
}

QString NomeContratacao(int tipoContratacao)
{
    // Built once, on the first call. A number outside 1 to 3 gives a null string, so callers can
    // concatenate the result without checking it.
    static const QString names[] = {QStringLiteral("Individual ou Familiar"), QStringLiteral("Coletivo Empresarial"),
                                    QStringLiteral("Coletivo por Adesão")};
    return tipoContratacao >= 1 && tipoContratacao <= 3 ? names[tipoContratacao - 1] : QString();
}

QString NomeSegmentacao(int segmentacao)
{
    static const QString names[] = {QStringLiteral("Ambulatorial"), QStringLiteral("Hospitalar"),
                                    QStringLiteral("Hospitalar com Obstetrícia"), QStringLiteral("Odontológica")};
    return segmentacao >= 1 && segmentacao <= 4 ? names[segmentacao - 1] : QString();
}

// Unlike NomeContratacao, the text comes from the table and there is no range check: whatever
// number is given is looked up.
QString DescricaoContratacao(int tipoContratacao)
{
    return ZNData::Scalar(QStringLiteral("select descricao from tb_tipo_contratacao where id_tipo_contratacao = :pid"),
                          {{QStringLiteral("pid"), tipoContratacao}})
        .toString()
        .trimmed();
}

QString DescricaoSegmentacao(int segmentacao)
{
    return ZNData::Scalar(QStringLiteral("select descricao from tb_segmentacao where id_segmentacao = :pid"),
                          {{QStringLiteral("pid"), segmentacao}})
        .toString()
        .trimmed();
}

// A letter alone does not identify a segmentation: H occurs in three of these strings, E and F in
// two.
QString LetrasGrupo(int segmentacao)
{
    static const QString letters[] = {QStringLiteral("ABCDH"), QStringLiteral("EFH"), QStringLiteral("EFGH"),
                                      QStringLiteral("I")};
    return segmentacao >= 1 && segmentacao <= 4 ? letters[segmentacao - 1] : QString();
}

QString Recusa(const TChaveRegistro &chave, int tipoContratacao, int segmentacao)
{
    const QString contratacao = NomeContratacao(tipoContratacao);
    // The contract type is tested first, so its segmentation flags are read only when it is
    // offered. A number outside 1 to 3 is refused here as well, with an empty name between the
    // quotes.
    if (!ContratacaoOferecida(chave, tipoContratacao)) {
        return QStringLiteral("O Tipo de Contratação \"") + contratacao.toUpper() +
               QStringLiteral("\" não está disponível, pois não foi parametrizado ") + kLineBreak + kLineBreak +
               QStringLiteral("para receber lançamentos neste Trimestre de Reconhecimento.");
    }
    const TSegmentacoesDisponiveis segmentacoes = Segmentacoes(FlagsSegmentacao(chave, tipoContratacao));
    // The empty string means "no refusal"; a segmentation outside 1 to 4 is never available and
    // falls through to the message.
    if (segmentacoes.Disponivel(segmentacao))
        return {};
    QStringList disponiveis;
    // Tells the person what can be chosen instead. With flags "SNSN" and segmentation 2 asked for,
    // the message ends in "Disponíveis: 1-Ambulatorial, 3-Hospitalar com Obstetrícia".
    for (int s = 1; s <= 4; ++s) {
        if (segmentacoes.Disponivel(s))
            disponiveis << QString::number(s) + QLatin1Char('-') + NomeSegmentacao(s);
    }
    return QStringLiteral("A Segmentação \"") + NomeSegmentacao(segmentacao) +
           QStringLiteral("\" não está disponível para o Tipo de Contratação \"") + contratacao +
           QStringLiteral("\" neste Trimestre de Reconhecimento.") + kLineBreak +
           (disponiveis.isEmpty() ? QStringLiteral("Nenhuma segmentação está disponível.")
                                  : QStringLiteral("Disponíveis: ") + disponiveis.join(QStringLiteral(", ")));
}

std::vector<TItemLista> Itens(const TChaveRegistro &chave, int tipoContratacao, int segmentacao)
{
    // The order of the selected columns is tied to the numbers passed to Value() below: a column
    // added or moved here shifts those positions.
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select id_item, id_sequencia, descricao, total_evento_ocorrido, total_beneficiario_fora_periodo, "
        "total_despesa_liquida, preenche_evento_ocorrido, preenche_beneficiario, preenche_despesa_liquida, "
        "aceita_apontamento from assistencial where id_operadora = :pid_operadora and id_trimestre = "
        ":pid_trimestre and id_tipo_contratacao = :pid_tipo_contratacao and id_segmentacao = :pid_segmentacao "
        "order by id_sequencia"));
    QVariantMap params = Parametros(chave, tipoContratacao);
    params.insert(QStringLiteral("pid_segmentacao"), segmentacao);
    query->Bind(params);
    query->Open();
    std::vector<TItemLista> rows;
    while (query->Next()) {
        TItemLista row;
        // By position: reading by name asks the catalogue for the columns each time.
        row.idItem = query->Value(0).toString().trimmed();
        // Trimmed because TItemLista::Grupo() tests for a length of exactly 1; padding blanks
        // would make a group letter look like an ordinary item.
        row.idSequencia = query->Value(1).toString().trimmed();
        row.descricao = query->Value(2).toString();
        // A null total stays an empty optional, distinct from a stored 0. The beneficiaries below
        // make no such distinction: null becomes 0.
        const QVariant eventos = query->Value(3);
        if (!eventos.isNull())
            row.eventos = std::llround(eventos.toDouble());
        row.beneficiarios = std::llround(query->Value(4).toDouble());
        row.despesa = CentsFromVariant(query->Value(5));
        row.preencheEvento = query->Value(6).toInt() != 0;
        row.preencheBeneficiario = query->Value(7).toInt() != 0;
        row.preencheDespesa = query->Value(8).toInt() != 0;
        row.aceitaApontamento = query->Value(9).toInt() != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace vela::LancamentoLista
