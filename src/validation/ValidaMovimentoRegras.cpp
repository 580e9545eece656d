// Rules 01 to 07: movement present where the registration says so, compatible
// segmentations, required quantities, totaliser coverage, stored totals and one
// beneficiary count per quarter of occurrence.
#include "validation/ValidaMovimento.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"

#include <QSet>
#include <cmath>
#include <set>

namespace vela {
namespace {

const QString kRecalculo = QStringLiteral("Utilize a rotina de Recálculo de Totais para corrigir o problema.");

// Splits after the fourth character whatever the length, so 202401 becomes 2024/01; an empty code
// comes out as a lone slash.
QString Trimestre(const QString &codigo) { return codigo.left(4) + QLatin1Char('/') + codigo.mid(4); }

QString Inteiro(const QString &mask, qint64 value) { return ZNNumber::FormatInteger(mask, value); }

// The plan flags of the registration's row.
std::vector<int> Cadastro(const TChaveRegistro &chave)
{
    TZNQuery query;
    // The column order is a contract with the callers: index 0 is the flag for not selling plans,
    // and indexes 1 to 3 line up with contract types 1 to 3, so Regra02 can index the result by
    // type. A column added in front or swapped would shift every rule that reads it.
    query.SetSQL(QStringLiteral("select nao_comercializa_plano, individual_familiar, coletivo_empresarial, "
                                "coletivo_por_adesao from operadora where id_operadora = :pid_operadora and "
                                "id_trimestre = :pid_trimestre"));
    query.Bind(chave.Parametros());
    query.Open();
    // Without a row for the operator and quarter the four flags stay 0, which the rules read as
    // "sells plans, no contract type ticked": Regra01 can still report, Regra02 stays silent.
    std::vector<int> values(4, 0);
    if (query.Next()) {
        for (int i = 0; i < 4; ++i)
            values[i] = query.Value(i).toInt();
    }
    return values;
}

// Whole units of an amount in cents, halves away from zero.
qint64 Unidades(Cents cents) { return (cents >= 0 ? cents + 50 : cents - 50) / 100; }

}  // namespace

void TValidaMovimento::Regra01()
{
    // One entry of any type is enough to pass, and so is a registration that declares it sells no
    // plan. Which types are missing is left to Regra02.
    if (Cadastro(FChave)[0] != 0 || !FDados.Apontamentos().empty())
        return;
    // The zeros and empty strings stand for no contract type, segmentation, quarter, UF or item,
    // because the finding concerns the registration as a whole.
    AdicionaErro2(QStringLiteral("Erro"), 0, 0, QString(), QString(), QString(),
                  QStringLiteral("Não foram informadas Ocorrências em Nenhuma das Formas de Contratação."),
                  QStringLiteral("Faça os Apontamentos para o Trimestre de Reconhecimento ") + Trimestre(FTrimestre) +
                      QStringLiteral("."));
}

void TValidaMovimento::Regra02()
{
    const std::vector<int> cadastro = Cadastro(FChave);
    const QString nomes[] = {QStringLiteral("Individual Familiar"), QStringLiteral("Coletivo Empresarial"),
                             QStringLiteral("Coletivo por Adesão")};
    // Reduced to the distinct contract types, since the rule asks only whether a type occurs at
    // all, not how often.
    QSet<int> tipos;
    for (const TApontamento &row : FDados.Apontamentos())
        tipos.insert(row.celula.tipo);
    // The type number indexes the flags directly but the names with minus one, as the flags hold
    // an extra value at index 0. With flags 0, 1, 1, 0 and entries of type 1 only, type 2 alone is
    // warned about, as Coletivo Empresarial.
    for (int tipo = 1; tipo <= 3; ++tipo) {
        if (cadastro[tipo] != 1 || tipos.contains(tipo))
            continue;
        const QString &nome = nomes[tipo - 1];
        AdicionaErro2(QStringLiteral("Aviso"), tipo, 0, QString(), QString(), QString(),
                      QStringLiteral("A Forma de Contratação ") + nome +
                          QStringLiteral(", foi parametrizada, porém não foram apontadas Ocorrências para ela."),
                      QStringLiteral("Desmarque a forma de contratação ") + nome +
                          QStringLiteral(" no Cadastral (se estiver marcada incorretamente), ou faça os Apontamentos "
                                         "para ela."));
    }
}

void TValidaMovimento::Regra03()
{
    // Pairs of contract type and segmentation, so the conflict is looked for inside one type and
    // repeated entries collapse into one pair.
    std::set<std::pair<int, int>> presentes;
    for (const TApontamento &row : FDados.Apontamentos())
        presentes.insert({row.celula.tipo, row.celula.segmentacao});
    for (int tipo = 1; tipo <= 3; ++tipo) {
        // Segmentations 2 and 3 exclude each other within a type: pairs (1,2) and (1,3) give one
        // error for type 1, however many entries there are, while (1,2) and (2,3) give none. The
        // error carries no advice text.
        if (presentes.contains({tipo, 2}) && presentes.contains({tipo, 3}))
            AdicionaErro2(QStringLiteral("Erro"), tipo, 0, QString(), QString(), QString(),
                          QStringLiteral("Dentro de uma mesma forma de contratação, não podem ser declaradas as "
                                         "segmentação Hospitalar e Hospitalar Obstetricia juntas."),
                          QString());
    }
}

void TValidaMovimento::Regra04()
{
    // The field check goes first and can leave early; FCancelar is looked at again before each
    // later part, so a cancelled run does not start walking the cells.
    Regra04Campos();
    if (!FCancelar)
        Regra04Neoplasias();
    if (!FCancelar)
        Regra04Odontologia();
}

void TValidaMovimento::Regra04Campos()
{
    // The map holds pointers to the structure rows, not copies, so those rows must stay in place
    // until the rule ends.
    QHash<QString, const TEstrutura *> estrutura;
    // The separators keep keys apart that would otherwise run together, such as type 1 with
    // segmentation 12 and type 11 with segmentation 2. If two rows share a key, the later one
    // wins.
    for (const TEstrutura &row : FDados.Estrutura())
        estrutura.insert(QStringLiteral("%1|%2|%3").arg(row.tipo).arg(row.segmentacao).arg(row.item), &row);
    // The same finding is only a warning when FGerarExpostos is set, and an error otherwise.
    const QString tipo = FGerarExpostos ? QStringLiteral("Aviso") : QStringLiteral("Erro");
    int visitados = 0;
    for (const TApontamento &row : FDados.Apontamentos()) {
        // The counter is declared outside the loop because it has to carry over from row to row. A
        // true result ends the rule at once, leaving the remaining entries unchecked.
        if (InterromperACada(visitados, 50))
            return;
        const TEstrutura *item =
            estrutura.value(QStringLiteral("%1|%2|%3").arg(row.celula.tipo).arg(row.celula.segmentacao).arg(row.item));
        // Quick way out before any list is built: an entry goes on only if a field its structure
        // row requires is exactly zero. An entry whose type, segmentation and item have no
        // structure row is passed over.
        if (!item ||
            !((row.ttEventos == 0 && item->preencheEvento) || (row.beneficiarios == 0 && item->preencheBeneficiario) ||
              (row.ttDespesa == 0 && item->preencheDespesa)))
            continue;
        QStringList requeridos;
        QStringList faltando;
        // Adds the field's name to the required list and, if it is not filled in, to the missing
        // list too. The order of the three calls below is the order of the names in the message.
        const auto confere = [&](bool requerido, bool preenchido, const QString &nome) {
            if (!requerido)
                return;
            requeridos << nome;
            if (!preenchido)
                faltando << nome;
        };
        confere(item->preencheEvento, row.ttEventos >= 1, QStringLiteral("Evento Ocorrido"));
        confere(item->preencheBeneficiario, row.beneficiarios >= 1, QStringLiteral("Beneficiário Fora do Período"));
        confere(item->preencheDespesa, row.ttDespesa > 0, QStringLiteral("Despesa Líquida"));
        // The filled count is the required count minus the missing ones. If events and expense are
        // required and the entry has 3 events but no expense, i is 2 and j is 1, and the only name
        // listed as missing is Despesa Líquida.
        const qsizetype i = requeridos.size();
        const qsizetype j = i - faltando.size();
        if (j >= i)
            continue;
        const QString ausentes = faltando.join(QStringLiteral(", "));
        AdicionaErro2(tipo, row.celula.tipo, row.celula.segmentacao, row.celula.ocorrencia, row.celula.uf, row.item,
                      QStringLiteral("A quantidade de campos que devem ser preenchidos para o ítem ") +
                          RotuloItem(row.item) + QStringLiteral(" não está correta.") + kLineBreak +
                          QStringLiteral("Devem ser preenchidos %1 campos, você preencheu %2").arg(i).arg(j) +
                          kLineBreak + QStringLiteral("Campos que devem ser preenchidos: ") +
                          requeridos.join(QStringLiteral(", ")) + kLineBreak +
                          QStringLiteral("Campos que faltaram preencher: ") + ausentes,
                      QStringLiteral("Informe as quantidades e ou valores para os campos ") + ausentes +
                          QStringLiteral(".") + kLineBreak +
                          QStringLiteral("Se for um Ítem Totalizador que não aceita apontamentos, utilize a Rotina de "
                                         "Recálculo de Totais para Corrigir o problema"));
    }
}

void TValidaMovimento::Regra04Neoplasias()
{
    const QString itens[] = {QStringLiteral("cancerMamaFem"), QStringLiteral("cancerColoUtero"),
                             QStringLiteral("cancerColonReto"), QStringLiteral("cancerProstata")};
    // The entries of a cell are keyed by sequence, so the item names used here are first
    // translated through the item table.
    const QString neoplasias = FDados.Itens().value(QStringLiteral("neoplasias")).sequencia;
    for (const auto &[celula, entradas] : FDados.Celulas()) {
        // Null when the cell has no entry for the group item; that case is handled below rather
        // than skipped.
        const TApontamento *total = entradas.value(neoplasias);
        for (const QString &item : itens) {
            const TApontamento *sub = entradas.value(FDados.Itens().value(item).sequencia);
            // A sub-item without an entry in the cell is no finding. When the group's own entry is
            // absent, each sub-item present is reported, even one with zero events.
            if (!sub || (total && total->ttEventos >= sub->ttEventos))
                continue;
            // The message shows an absent group entry as 0.
            const qint64 n = total ? total->ttEventos : 0;
            AdicionaErro2(
                QStringLiteral("Erro"), celula.tipo, celula.segmentacao, celula.ocorrencia, celula.uf, item,
                QStringLiteral("O número de eventos informado no item \"1 - Neoplasias\" não pode ser "
                               "inferior ao somatório do número de eventos informado nos subitens 1.1 a 1.4 ") +
                    kLineBreak + kLineBreak + QStringLiteral("Trimestre de Ocorrência:") +
                    Trimestre(celula.ocorrencia) + kLineBreak + QStringLiteral("Somatório: ") +
                    Inteiro(QStringLiteral("###,###,###,##0"), sub->ttEventos) + kLineBreak +
                    QStringLiteral("Neoplasias: ") + Inteiro(QStringLiteral("###,###,###,###,##0"), n),
                QString());
        }
    }
}

void TValidaMovimento::Regra04Odontologia()
{
    const QString itens[] = {QStringLiteral("consultasOdontoInic"),    QStringLiteral("examesRadiograficos"),
                             QStringLiteral("procedimentosPrevent"),   QStringLiteral("raspSupraGengHemi"),
                             QStringLiteral("restauraDenteDeciduo"),   QStringLiteral("restauraDentePerma"),
                             QStringLiteral("exodontiasSimplesPer"),   QStringLiteral("trataEndoConclDentesD"),
                             QStringLiteral("trataEndoConclDentesP"),  QStringLiteral("protesesOdontologicas"),
                             QStringLiteral("protesesOdontoUnitarias")};
    const QString grupo = FDados.Itens().value(QStringLiteral("procedimentosOdonto")).sequencia;
    const QString valor = QStringLiteral("###,###,###,##0.00");
    for (const auto &[celula, entradas] : FDados.Celulas()) {
        const TApontamento *total = entradas.value(grupo);
        for (const QString &item : itens) {
            const TApontamento *sub = entradas.value(FDados.Itens().value(item).sequencia);
            if (!sub)
                continue;
            const qint64 s = sub->ttEventos;
            // Expenses are compared in whole units, so differences in the cents can vanish: a
            // group of 99.50 and a sub-item of 100.49 both round to 100 and pass. With 10.49
            // against 10.50 the values are 10 and 11, and the sub-item is reported.
            const qint64 sd = Unidades(sub->ttDespesa);
            const qint64 p = total ? total->ttEventos : 0;
            const qint64 pd = total ? Unidades(total->ttDespesa) : 0;
            // Events and expense must both hold. A shortfall in either gives one finding that
            // shows both pairs of numbers, so 5 events against 5 is still reported if the group's
            // expense is lower.
            if (total && p >= s && pd >= sd)
                continue;
            // The rounded units are multiplied by 100 again because the formatter takes cents; the
            // message therefore shows the figures that were compared, not the exact amounts
            // entered.
            AdicionaErro2(QStringLiteral("Erro"), celula.tipo, celula.segmentacao, celula.ocorrencia, celula.uf, item,
                          QStringLiteral(
                              "O número de eventos e o total de despesas líquidas informado no item \"I. "
                              "PROCEDIMENTOS ODONTOLÓGICOS\" não pode ser inferior ao somatório do número de eventos e "
                              "despesas líquidas informado nos subitens 1 a 11") +
                              kLineBreak + kLineBreak + QStringLiteral("Eventos Ocorridos") + kLineBreak +
                              QStringLiteral("Somatório: ") + Inteiro(QStringLiteral("###,###,###,##0"), s) +
                              kLineBreak + QStringLiteral("Procedimentos Odontológicos: ") +
                              Inteiro(QStringLiteral("###,###,###,###,##0"), p) + kLineBreak + kLineBreak +
                              QStringLiteral("Despesas Líquidas") + kLineBreak + QStringLiteral("Somatório: ") +
                              ZNNumber::FormatCents(valor, sd * 100) + kLineBreak +
                              QStringLiteral("Procedimentos Odontológicos:") + ZNNumber::FormatCents(valor, pd * 100),
                          QString());
        }
    }
}

void TValidaMovimento::Regra06()
{
    // Adds up events and expense by type, segmentation and item across quarters of occurrence and
    // UFs, the level at which the structure rows keep their totals.
    QHash<QString, std::pair<qint64, Cents>> apontado;
    for (const TApontamento &row : FDados.Apontamentos()) {
        auto &soma =
            apontado[QStringLiteral("%1|%2|%3").arg(row.celula.tipo).arg(row.celula.segmentacao).arg(row.item)];
        soma.first += row.ttEventos;
        soma.second += row.ttDespesa;
    }
    const QString eventos = QStringLiteral("###,###,##0");
    const QString valor = QStringLiteral("###,###,###,##0.00");
    int visitados = 0;
    for (const TEstrutura &row : FDados.Estrutura()) {
        if (InterromperACada(visitados, 50))
            return;
        // A structure row without entries gets a pair of zeros, so a stored total left over after
        // its entries are gone is reported as well. The loop follows the structure rows; entries
        // under a key with no such row are not looked at here.
        const auto soma = apontado.value(QStringLiteral("%1|%2|%3").arg(row.tipo).arg(row.segmentacao).arg(row.item));
        QString detalhe;
        // With 12 events stored and entries of 7 and 4, the text gives 12 as current and 11 as
        // entered.
        if (row.totalEventos != soma.first)
            detalhe = QStringLiteral("Total Eventos Ocorridos: Atual =") + Inteiro(eventos, row.totalEventos) +
                      QStringLiteral(" Apontado = ") + Inteiro(eventos, soma.first);
        // Compared as formatted text, so the message cannot show two amounts that look the same.
        // This part is appended, so one finding can report both totals.
        if (ZNNumber::FormatCents(valor, row.totalDespesa) != ZNNumber::FormatCents(valor, soma.second))
            detalhe += kLineBreak + QStringLiteral("Total Despesa Liquida: Atual =  ") +
                       ZNNumber::FormatCents(valor, row.totalDespesa) + QStringLiteral(" Apontado = ") +
                       ZNNumber::FormatCents(valor, soma.second);
        if (ZNString::Empty(detalhe))
            continue;
        // Quarter and UF stay empty because the stored total spans all of them.
        AdicionaErro2(QStringLiteral("Erro"), row.tipo, row.segmentacao, QString(), QString(), row.item,
                      QStringLiteral("Foi encontrado um erro de totalização no banco de dados, os totais do ítem  ") +
                          RotuloItem(row.item) + QStringLiteral(" não fecha com o somatório dos apontamentos.") +
                          kLineBreak + detalhe,
                      kRecalculo);
    }
}

}  // namespace vela
