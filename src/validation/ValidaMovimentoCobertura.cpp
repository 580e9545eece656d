// Rules 05, 07 and 09: totalisers and their sub-items cover the same quarters and UFs,
// one beneficiary count per quarter of occurrence, and counts against earlier quarters.
#include "validation/ValidaMovimento.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace vela {
namespace {

QString Trimestre(const QString &codigo) { return codigo.left(4) + QLatin1Char('/') + codigo.mid(4); }

QString Quantidade(qint64 value)
{
    // The double is exact here, since it holds whole numbers without loss well past the 1e15 at
    // which FormatN gives 0.
    return TValidaMovimento::FormatN(static_cast<double>(value), QStringLiteral("###,###,##0"));
}

using TPar = std::pair<QString, QString>;  // quarter of occurrence, UF

// True at any depth below pai, not just for direct children: A.01.02.03 is under A.01. The length
// test keeps an item from being its own descendant.
bool Descendente(const QString &sequencia, const QString &pai)
{
    return sequencia.length() > pai.length() && sequencia.startsWith(pai);
}

// Earlier counts of the operator: (contract type, segmentation, occurrence, item) to the
// distinct (quarter of recognition, count) pairs, in quarter order.
using TChaveHistorico = std::tuple<int, int, QString, QString>;
// Reads the earlier quarters in one query, so that Regra09 can look up each combination in memory.
// UF is neither selected nor part of the key, so equal counts from several UFs of one quarter give
// a single pair.
std::map<TChaveHistorico, std::vector<std::pair<QString, qint64>>> Historico(const TChaveRegistro &chave)
{
    TZNQuery query;
    query.SetSQL(QStringLiteral(
        "select distinct id_tipo_contratacao, id_segmentacao, id_trimestre_ocorrencia, id_item, id_trimestre, "
        "total_beneficiario_fora_perio from assistencial_uf where id_operadora = :pid_operadora and id_trimestre < "
        ":pid_trimestre order by id_trimestre, total_beneficiario_fora_perio"));
    query.Bind(chave.Parametros());
    // Must be set before the query runs; Qt then need not keep rows already read.
    query.Raw().setForwardOnly(true);
    query.Open();
    std::map<TChaveHistorico, std::vector<std::pair<QString, qint64>>> historico;
    while (query.Next()) {
        const TChaveHistorico key{query.Value(0).toInt(), query.Value(1).toInt(), query.Value(2).toString().trimmed(),
                                  query.Value(3).toString().trimmed()};
        const qint64 count = query.Value(5).isNull() ? 0 : std::llround(query.Value(5).toDouble());
        auto &rows = historico[key];
        const std::pair<QString, qint64> row{query.Value(4).toString().trimmed(), count};
        // The distinct in the query is not enough: a null and a stored 0 are two rows there but
        // both become 0 here. The order of the query carries over to the list.
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    return historico;
}

}  // namespace

// Compares, for each totaliser, the quarter and UF pairs of its sub-items (d) with those of its
// own entries (t). When the sets differ in size, a pair found only in d gives one finding for each
// sub-item entry that has it, and a pair found only in t gives one finding for the totaliser.
void TValidaMovimento::Regra05()
{
    std::map<std::pair<int, int>, std::vector<const TApontamento *>> grupos;
    // The groups hold pointers into FDados, so the movement must not be reloaded while the rule
    // runs.
    for (const TApontamento &row : FDados.Apontamentos())
        grupos[{row.celula.tipo, row.celula.segmentacao}].push_back(&row);
    std::vector<const TEstrutura *> totalizadores;
    for (const TEstrutura &row : FDados.Estrutura()) {
        if (row.totalizador && row.item != QStringLiteral("internacoes"))
            totalizadores.push_back(&row);
    }
    // The same sequence can occur under several contract types and segmentations; those rows keep
    // the order of the structure.
    std::stable_sort(totalizadores.begin(), totalizadores.end(),
                     [](const TEstrutura *a, const TEstrutura *b) { return a->sequencia < b->sequencia; });
    // Applies only to pairs the totaliser lacks; pairs the sub-items lack are reported as Erro
    // whatever the option.
    const QString tipoCobertura = FGerarExpostos ? QStringLiteral("Aviso") : QStringLiteral("Erro");
    int visitados = 0;
    for (const TEstrutura *total : totalizadores) {
        if (InterromperACada(visitados, 1))
            return;
        // A group without entries is created empty here, which leaves both sets empty and skips
        // the totaliser.
        const std::vector<const TApontamento *> &entradas = grupos[{total->tipo, total->segmentacao}];
        std::set<TPar> d;
        std::set<TPar> t;
        for (const TApontamento *row : entradas) {
            const TPar par{row->celula.ocorrencia, row->celula.uf};
            // A sub-item entry counts even when its figures are 0. The totaliser's own entry
            // counts only with siEventos or siDespesa above 0, so one with neither is treated as
            // if the pair were not there.
            if (Descendente(row->sequencia, total->sequencia))
                d.insert(par);
            else if (row->item == total->item && (row->siEventos > 0 || row->siDespesa > 0))
                t.insert(par);
        }
        if (d.size() == t.size())
            continue;
        const QString rotuloTotal = RotuloItem(total->item);
        for (const TPar &par : d) {
            if (t.contains(par))
                continue;
            // Goes back over the entries to name each sub-item concerned. If d has 202401-SP and
            // 202401-RJ, t has only 202401-SP and three sub-items have entries in RJ, three
            // findings result, filed under the totaliser.
            for (const TApontamento *row : entradas) {
                if (!Descendente(row->sequencia, total->sequencia) ||
                    TPar{row->celula.ocorrencia, row->celula.uf} != par)
                    continue;
                AdicionaErro2(
                    tipoCobertura, row->celula.tipo, row->celula.segmentacao, par.first, par.second, total->item,
                    QStringLiteral("O Subítem ") + RotuloItem(row->item) +
                        QStringLiteral(" tem lançamento para o trimestre ") + Trimestre(par.first) +
                        QStringLiteral("-") + par.second +
                        QStringLiteral(", porém este Trimestre e UF não existem no ítem totalizador ") + rotuloTotal,
                    QStringLiteral("Exclua o apontamento do Subítem, ou utilize a rotina de Recálculo de "
                                   "Totais que fará um apontamento de igual Trimestre e UF no ítem "
                                   "Totalizador."));
            }
        }
        for (const TPar &par : t) {
            if (d.contains(par))
                continue;
            AdicionaErro2(QStringLiteral("Erro"), total->tipo, total->segmentacao, par.first, par.second, total->item,
                          QStringLiteral("O ítem Totalizador ") + rotuloTotal +
                              QStringLiteral(" tem lançamento para o trimestre ") + Trimestre(par.first) +
                              QStringLiteral("-") + par.second +
                              QStringLiteral(", porém este Trimestre e UF não existem nos Subítens deste ítem."),
                          QStringLiteral("Utilize a rotina de Recálculo de Totais para corrigir o problema."));
        }
    }
}

// Finds items whose beneficiary count differs between the UFs of one quarter. The count is the
// last part of the key, so the map lists the counts of a group in ascending order and each further
// one is reported against the smallest. With SP 100, RJ 120 and MG 120 there is one finding, for
// MG, showing 100 and 120; a third distinct count would add a second finding.
void TValidaMovimento::Regra07()
{
    // (contract type, segmentation, item, occurrence, count) to the first UF that has it.
    std::map<std::tuple<int, int, QString, QString, qint64>, QString> contagens;
    for (const TApontamento &row : FDados.Apontamentos()) {
        const auto key = std::make_tuple(row.celula.tipo, row.celula.segmentacao, row.item, row.celula.ocorrencia,
                                         row.beneficiarios);
        const auto found = contagens.find(key);
        // Keeps the UF that comes first as text, whatever the order of the entries. The test for
        // end must stay in front, as found may only be read when the key exists.
        if (found == contagens.end() || row.celula.uf < found->second)
            contagens[key] = row.celula.uf;
    }
    std::tuple<int, int, QString, QString> anterior;
    qint64 primeira = 0;
    // Needed because the empty starting value of anterior could equal a real group, whose first
    // count would then be reported against 0.
    bool temAnterior = false;
    for (const auto &[key, uf] : contagens) {
        const auto &[tipo, segmentacao, item, ocorrencia, quantidade] = key;
        const auto atual = std::make_tuple(tipo, segmentacao, item, ocorrencia);
        if (!temAnterior || atual != anterior) {
            anterior = atual;
            primeira = quantidade;
            temAnterior = true;
            continue;
        }
        AdicionaErro2(QStringLiteral("Erro"), tipo, segmentacao, ocorrencia, uf, item,
                      QStringLiteral("Para uma mesma Forma de Contratação, Segmentação e Trimestre, o ítem  ") +
                          RotuloItem(item) +
                          QStringLiteral(" contém totais diferentes de Beneficiários fora do período.") + kLineBreak +
                          Trimestre(ocorrencia) + QStringLiteral(" = ") + Quantidade(primeira) + kLineBreak +
                          Trimestre(ocorrencia) + QStringLiteral(" = ") + Quantidade(quantidade),
                      QStringLiteral("Acesse o Formulário de Apontamentos e altere uma das Ocorrências para o valor "
                                     "correto, todas as demais serão corrigidas para o mesmo valor. Outra opção é "
                                     "utilizar a rotina de Recálculo de Totais para corrigir o problema."));
    }
}

// Warns when a beneficiary count differs from one given for the same occurrence in an earlier
// quarter of recognition. With 100 now and earlier counts of 100 in 202303 and 90 in 202304, one
// warning lists only 202304. Entries with no beneficiaries are left out, and so are combinations
// without history.
void TValidaMovimento::Regra09()
{
    std::set<std::tuple<int, int, QString, QString, qint64, QString>> combinacoes;
    for (const TApontamento &row : FDados.Apontamentos()) {
        if (row.beneficiarios > 0)
            combinacoes.insert({row.celula.tipo, row.celula.segmentacao, row.celula.ocorrencia, row.item,
                                row.beneficiarios, row.celula.uf});
    }
    const auto historico = Historico(FChave);
    const auto linha = [](const QString &reconhecimento, const QString &ocorrencia, qint64 quantidade) -> QString {
        return QStringLiteral("Reconhecimento: ") + Trimestre(reconhecimento) + QStringLiteral("  ") +
               QStringLiteral(" Ocorrência: ") + Trimestre(ocorrencia) + QStringLiteral("  ") +
               QStringLiteral(" Quantidade: ") + Quantidade(quantidade);
    };
    // A second progress scale for this rule alone, next to the step number that Interromper sets.
    FSubjectInfo.GlobalMax = static_cast<quint32>(combinacoes.size());
    FSubjectInfo.GlobalPosition = 0;
    int visitados = 0;
    for (const auto &[tipo, segmentacao, ocorrencia, item, quantidade, uf] : combinacoes) {
        ++FSubjectInfo.GlobalPosition;
        // The position moves on with each combination, but observers are notified only at every
        // fiftieth.
        if (InterromperACada(visitados, 50))
            return;
        const auto found = historico.find({tipo, segmentacao, ocorrencia, item});
        if (found == historico.end())
            continue;
        QStringList anteriores;
        for (const auto &[reconhecimento, contagem] : found->second) {
            if (contagem != quantidade)
                anteriores << linha(reconhecimento, ocorrencia, contagem);
        }
        if (anteriores.isEmpty())
            continue;
        const QString rotulo = RotuloItem(item);
        // One warning gathers all differing earlier quarters, with the current count from
        // FTrimestre on the first line for comparison. As uf is part of the combination, each UF
        // gets its own warning.
        AdicionaErro2(QStringLiteral("Aviso"), tipo, segmentacao, ocorrencia, uf, item,
                      QStringLiteral("A Quantidade de Beneficiários para o ítem ") + rotulo +
                          QStringLiteral(" está diferente da informada em trimestre(s) de reconhecimento "
                                         "anteriore(s). ") +
                          kLineBreak + QStringLiteral("A ANS poderá futuramente validar esta informação.") +
                          kLineBreak + linha(FTrimestre, ocorrencia, quantidade) + kLineBreak + kLineBreak +
                          anteriores.join(kLineBreak),
                      QStringLiteral("Corrija a quantidade de beneficiários para o ítem ") + rotulo +
                          QStringLiteral(" (se for necessário)"));
    }
    // Clears the inner scale so that the following rules do not show this rule's progress.
    FSubjectInfo.GlobalMax = 0;
    FSubjectInfo.GlobalPosition = 0;
}

}  // namespace vela
