// Rule 10: the figures of the item hierarchy add up, cell by cell, for the groups A, B,
// C, D, E, F and I.
#include "validation/ValidaMovimento.h"

#include "framework/Errors.h"
#include "framework/ZNString.h"

#include <algorithm>
#include <functional>

namespace vela {
namespace {

// "A.01.01" to "A.01.25": every sequence of a run under `pai`.
QStringList Faixa(const QString &pai, int ultimo)
{
    // The number is padded to two digits to match the stored sequences: "B" with 5 gives B.01 to
    // B.05. A limit below 1 gives an empty list.
    QStringList sequencias;
    for (int i = 1; i <= ultimo; ++i)
        sequencias << pai + QStringLiteral(".%1").arg(i, 2, 10, QLatin1Char('0'));
    return sequencias;
}

QString Ben(qint64 value) { return ZNNumber::FormatInteger(QStringLiteral("###,##0"), value); }

// A message followed by its amount lines, each ending with a line break.
QString ComLinhas(const QString &mensagem, const QStringList &linhas)
{
    // The break after the message is added even when there are no amount lines.
    QString texto = mensagem + kLineBreak;
    for (const QString &linha : linhas)
        texto += linha + kLineBreak;
    return texto;
}

}  // namespace

// Runs one section per group letter over the cells that hold that group. The outer loop goes by
// group, so errors come out ordered by group first and by cell second. B and D need a single
// comparison and share a lambda; the other groups have their own methods.
void TValidaMovimento::Regra10()
{
    // Reports a group whose events fall short of the sum of its subitems. A group total above the
    // sum is accepted, since events may be entered without a breakdown: 10 against 8 passes, 10
    // against 12 is an error.
    const auto simples = [this](const TCelula &c, const QString &grupo, const QStringList &subitens,
                                const QString &item, const QString &mensagem) {
        if (FDados.Totais(c, {grupo}).nTotal_Evento_Ocorrido < FDados.Totais(c, subitens).nTotal_Evento_Ocorrido)
            AdicionaErro2(QStringLiteral("Erro"), c.tipo, c.segmentacao, c.ocorrencia, c.uf, item,
                          mensagem + kLineBreak, QString());
    };
    // The sections for B and D hold a reference to the lambda above, which is valid because the
    // table is used and discarded within this call.
    const std::pair<QChar, std::function<void(const TCelula &)>> secoes[] = {
        {QLatin1Char('A'), [this](const TCelula &c) { Regra10GrupoA(c); }},
        {QLatin1Char('B'),
         [&simples](const TCelula &c) {
             simples(
                 c, QStringLiteral("B"), Faixa(QStringLiteral("B"), 5), QStringLiteral("outrosAtendAmb"),
                 QStringLiteral("O Total de Eventos Ocorridos do Ítem B. OUTROS ATENDIMENTOS AMBULATORIAIS deve ser "
                                "maior ou igual a somatória de Eventos Ocorridos dos Subítens B1 a B5."));
         }},
        {QLatin1Char('C'), [this](const TCelula &c) { Regra10GrupoC(c); }},
        {QLatin1Char('D'),
         [&simples](const TCelula &c) {
             simples(c, QStringLiteral("D"), Faixa(QStringLiteral("D"), 6), QStringLiteral("terapias"),
                     QStringLiteral("O Total de Eventos Ocorridos do Ítem D. TERAPIAS deve ser maior ou igual a "
                                    "somatória de Eventos Ocorridos dos Subítens D1 a D6."));
         }},
        {QLatin1Char('E'), [this](const TCelula &c) { Regra10GrupoE(c); }},
        {QLatin1Char('F'), [this](const TCelula &c) { Regra10GrupoF(c); }},
        {QLatin1Char('I'), [this](const TCelula &c) { Regra10GrupoI(c); }},
    };
    // Declared outside both loops so that the count carries on from one group to the next instead
    // of restarting with each letter.
    int visitados = 0;
    for (const auto &[letra, secao] : secoes) {
        for (const auto &[celula, entradas] : FDados.Celulas()) {
            // Matches on the first letter of the sequence, so a cell that holds a subitem such as
            // "A.01" is checked even if the row of the group itself is absent.
            const bool temGrupo =
                std::any_of(entradas.keyBegin(), entradas.keyEnd(),
                            [letra](const QString &sequencia) { return sequencia.startsWith(letra); });
            if (!temGrupo)
                continue;
            // Comes after the group filter, so cells without the group do not count towards the
            // interval. An interruption leaves the whole rule, skipping the remaining cells and
            // groups; errors added before it are not withdrawn here.
            if (InterromperACada(visitados, 50))
                return;
            secao(celula);
        }
    }
}

// Makes three independent checks, so one cell can get up to three errors. Events and expenses of A
// must match A.01 plus A.02 exactly, whereas the events of A.01 need only reach the sum of its own
// 25 subitems.
void TValidaMovimento::Regra10GrupoA(const TCelula &c)
{
    const TTotaisSequencias a = FDados.Totais(c, {QStringLiteral("A")});
    const TTotaisSequencias a1a2 = FDados.Totais(c, {QStringLiteral("A.01"), QStringLiteral("A.02")});
    const QString item = QStringLiteral("consultasMedicas");
    const auto erro = [&](const QString &mensagem) {
        AdicionaErro2(QStringLiteral("Erro"), c.tipo, c.segmentacao, c.ocorrencia, c.uf, item, mensagem, QString());
    };
    // Unlike the totals of B, C and D, a surplus is an error here too: A with 10 events against 4
    // + 5 is reported just as 4 + 7 would be.
    if (a.nTotal_Evento_Ocorrido != a1a2.nTotal_Evento_Ocorrido)
        erro(QStringLiteral("O Total de Eventos Ocorridos do Ítem A. CONSULTAS Médicas deve ser igual a soma dos "
                            "Eventos Ocorridos dos Subítens A.1 + A2."));
    // Expenses are held in hundredths, so 1250 becomes 12.5 before formatting. The comparison is
    // made on the formatted texts, which means that a reported difference is visible in the two
    // amount lines of the message.
    const QString despesaA = FormatN(a.nTotal_Despesa_Liquida / 100.0);
    const QString despesaSoma = FormatN(a1a2.nTotal_Despesa_Liquida / 100.0);
    if (despesaA != despesaSoma)
        erro(ComLinhas(QStringLiteral("O Total de Despesas Liquídas do Ítem A. CONSULTAS Médicas deve ser igual a soma "
                                      "das Despesas Liquídas dos Subítens A.1 + A2."),
                       {QStringLiteral("Item A......: ") + despesaA, QStringLiteral("Item A1 + A2: ") + despesaSoma}));
    // A consultation may be counted in A.01 without being assigned to a subitem, so a total above
    // the sum passes.
    if (FDados.Totais(c, {QStringLiteral("A.01")}).nTotal_Evento_Ocorrido <
        FDados.Totais(c, Faixa(QStringLiteral("A.01"), 25)).nTotal_Evento_Ocorrido)
        erro(
            QStringLiteral("O Total de Eventos Ocorridos do Ítem A.1 Consultas Médicas Ambulatoriais deve ser maior ou "
                           "igual a somatório de Eventos Ocorridos dos Subítens A1.1 a A1.25.") +
            kLineBreak);
}

void TValidaMovimento::Regra10GrupoC(const TCelula &c)
{
    const auto erro = [&](const QString &item, const QString &mensagem) {
        AdicionaErro2(QStringLiteral("Erro"), c.tipo, c.segmentacao, c.ocorrencia, c.uf, item, mensagem, QString());
    };
    const TTotaisSequencias total = FDados.Totais(c, {QStringLiteral("C")});
    if (total.nTotal_Evento_Ocorrido < FDados.Totais(c, Faixa(QStringLiteral("C"), 20)).nTotal_Evento_Ocorrido)
        erro(QStringLiteral("exames"),
             QStringLiteral("O Total de Eventos Ocorridos do Ítem C. Exames deve ser maior ou "
                            "igual a somatória de Eventos Ocorridos dos Subítens C1 a C20.") +
                 kLineBreak);
    // Without beneficiaries in C there is no total to measure the subitems against. The return
    // also skips the last events check, between C.10 and C.10.01, so a check that must run for
    // every cell belongs above this line.
    const qint64 ben = total.nTotal_Beneficiario_fora_perio;
    if (ben <= 0)
        return;
    const QString fim = QStringLiteral(" tem que ser menor que o da massa total de beneficiários informada no ítem C. "
                                       "EXAMES.");
    // Takes the sequence used for the lookup and the number shown to the user separately, because
    // they differ in padding: "C.10.01" is displayed as "C.10.1".
    const auto menor = [&](const QString &sequencia, const QString &numero, const QString &item,
                           const QString &descricao) {
        const qint64 sub = FDados.Totais(c, {sequencia}).nTotal_Beneficiario_fora_perio;
        // Equality is an error, as the subitem covers just part of the population in C: with 100
        // beneficiaries in C, 99 pass and 100 are reported.
        if (sub >= ben)
            erro(item, ComLinhas(QStringLiteral("O Total de Beneficiários fora do Período do Ítem ") + numero +
                                     QLatin1Char(' ') + descricao + fim,
                                 {QStringLiteral("Total Beneficiários C...: ") + Ben(ben),
                                  QStringLiteral("Total Beneficiários ") + numero + QStringLiteral(": ") + Ben(sub)}));
    };
    menor(QStringLiteral("C.03"), QStringLiteral("C.3"), QStringLiteral("procedDiagnCitopat"),
          QStringLiteral("Procedimento diagnóstico em citopatologia cérvico-vaginal oncótica em mulheres de 25 a 59 "
                         "anos"));
    menor(QStringLiteral("C.10.01"), QStringLiteral("C.10.1"), QStringLiteral("mamografia50a69"),
          QStringLiteral("Mamografia em mulheres de 50 a 69 anos"));
    menor(QStringLiteral("C.14"), QStringLiteral("C.14"), QStringLiteral("pesqSangueOculto"),
          QStringLiteral("Pesquisa de sangue oculto nas fezes em pessoas de 50 a 69 anos"));
    // The error is filed under the subitem, not under C.10, whose total is the one found too low.
    if (FDados.Totais(c, {QStringLiteral("C.10")}).nTotal_Evento_Ocorrido <
        FDados.Totais(c, {QStringLiteral("C.10.01")}).nTotal_Evento_Ocorrido)
        erro(QStringLiteral("mamografia50a69"),
             QStringLiteral("O Total de Eventos Ocorridos do Ítem C.10 Mamografia em mulheres de 50 a 69 anos deve ser "
                            "maior ou igual a somatória de Eventos Ocorridos dos Subítens C.10.1.") +
                 kLineBreak);
}

// The events of E must equal both breakdowns, by type (E.01) and by regime (E.02). Beneficiary
// limits follow when E has beneficiaries, and a cross-check between the two breakdowns closes the
// method.
void TValidaMovimento::Regra10GrupoE(const TCelula &c)
{
    const auto erro = [&](const QString &item, const QString &mensagem) {
        AdicionaErro2(QStringLiteral("Erro"), c.tipo, c.segmentacao, c.ocorrencia, c.uf, item, mensagem, QString());
    };
    const auto ev = [&](const QString &sequencia) { return FDados.Totais(c, {sequencia}).nTotal_Evento_Ocorrido; };
    const qint64 eventos = ev(QStringLiteral("E"));
    const QString inicio = QStringLiteral("O Total de Eventos Ocorridos do Ítem E. INTERNAÇÕES deve ser igual ao total "
                                          "de Eventos Ocorridos do Subítem ");
    // The two breakdowns classify the same hospitalisations, so each must add up to the whole by
    // itself: E = 10 needs E.01 = 10 and E.02 = 10, and they are never summed together.
    if (eventos != ev(QStringLiteral("E.01")))
        erro(QStringLiteral("tipoInternacao"),
             ComLinhas(
                 inicio + QStringLiteral("Tipo de Internação."),
                 {QStringLiteral("Total Eventos E. Internações : ") + QString::number(eventos),
                  QStringLiteral("Total Eventos Tipo Internação: ") + QString::number(ev(QStringLiteral("E.01")))}));
    if (eventos != ev(QStringLiteral("E.02")))
        erro(QStringLiteral("internacoes"), inicio + QStringLiteral("Regime de Internação.") + kLineBreak);
    const qint64 ben = FDados.Totais(c, {QStringLiteral("E")}).nTotal_Beneficiario_fora_perio;
    // The condition encloses just the beneficiary checks. It is not an early return as in groups C
    // and I, so the psychiatry check below still runs when E has no beneficiaries.
    if (ben > 0) {
        // Sequence, number shown, item, whether equal counts are allowed, message text.
        struct Verificacao {
            QString sequencia, numero, item;
            // Selects the comparison and has to agree with the wording in the message, since
            // nothing ties the two together: false goes with "menor", true with "menor ou igual".
            bool aceitaIgual;
            QString mensagem;
        };
        const QString menor = QStringLiteral(" tem que ser menor que o da massa total de beneficiários informada no "
                                             "ítem E. Internações.");
        const QString menorIgual = QStringLiteral(" tem que ser menor ou igual ao da massa total de beneficiários "
                                                  "informada no ítem E. INTERNAÇÕES.");
        const QString regime =
            QStringLiteral("O Total de Beneficiários fora do período do Ítem E. Regime Internação - ");
        // The order of the entries is the order in which the errors appear. The two clinical
        // subitems must stay below the total of E, while the three regimes may reach it.
        const Verificacao verificacoes[] = {
            {QStringLiteral("E.01.02.04"), QStringLiteral("E.2.4"), QStringLiteral("fraturaFemur60"), false,
             QStringLiteral(
                 "O Total de Beneficiários fora do Período do Ítem E.2.4 Fratura de Fêmur (60 anos ou mais)") +
                 menor},
            {QStringLiteral("E.01.04.01"), QStringLiteral("E.4.1"), QStringLiteral("internacaoRespira"), false,
             QStringLiteral("O Total de Beneficiários fora do período do Ítem E.4.1 Internação de 0 a 5 anos de idade "
                            "por doenças respiratórias") +
                 menor},
            {QStringLiteral("E.02.01"), QStringLiteral("E.Regime Internação - 1.Hospitalar"),
             QStringLiteral("hospitalar"), true, regime + QStringLiteral("1. Hospitalar") + menorIgual},
            {QStringLiteral("E.02.02"), QStringLiteral("E.Regime Internação - 2.Hospital-dia"),
             QStringLiteral("hospitalDia"), true, regime + QStringLiteral("2. Hospital-dia") + menorIgual},
            {QStringLiteral("E.02.03"), QStringLiteral("E.Regime Internação - 3.Domiciliar"),
             QStringLiteral("domiciliar"), true, regime + QStringLiteral("3. Domiciliar") + menorIgual},
        };
        for (const Verificacao &v : verificacoes) {
            const qint64 sub = FDados.Totais(c, {v.sequencia}).nTotal_Beneficiario_fora_perio;
            // With 50 beneficiaries in E, the hospital regime passes at 50 and is reported at 51;
            // femur fracture is already reported at 50.
            if (v.aceitaIgual ? sub > ben : sub >= ben)
                erro(v.item, ComLinhas(v.mensagem, {QStringLiteral("Total Beneficiários E....: ") + Ben(ben),
                                                    QStringLiteral("Total Beneficiários ") + v.numero +
                                                        QStringLiteral(": ") + Ben(sub)}));
        }
    }
    // Sequences from different branches are compared here: mental health day-hospital events under
    // the regime E.02 must not exceed psychiatry events under the type E.01. Equal counts pass, so
    // 3 against 3 is accepted and 4 against 3 is reported.
    const qint64 saudeMental = ev(QStringLiteral("E.02.02.01"));
    const qint64 psiquiatria = ev(QStringLiteral("E.01.05"));
    if (saudeMental > psiquiatria)
        erro(QStringLiteral("tipoInternacao"),
             ComLinhas(QStringLiteral("O Total de Eventos Ocorridos informado em Regime de Internação do Ítem 2.1 "
                                      "Hosital-dia para Saúde Mental não pode ser maior que o total de Eventos "
                                      "Ocorridos do Subítem 5. Psiquiatria."),
                       {QStringLiteral("Total Eventos 2.1 Hospital-dia saúde Mental: ") + QString::number(saudeMental),
                        QStringLiteral("Total Eventos 5. Psiquiatria: ") + QString::number(psiquiatria)}));
}

// Keeps the events of F between two bounds, at least the sum of F.01 to F.05 and at most the
// events of E in the same cell, then applies the lower bound again one level down, to F.03.04 and
// its subitem.
void TValidaMovimento::Regra10GrupoF(const TCelula &c)
{
    const auto erro = [&](const QString &item, const QString &mensagem) {
        AdicionaErro2(QStringLiteral("Erro"), c.tipo, c.segmentacao, c.ocorrencia, c.uf, item, mensagem, QString());
    };
    // Takes a list, unlike the helper of the same name in Regra10GrupoE, so that one call can
    // total a whole run of subitems.
    const auto ev = [&](const QStringList &sequencias) { return FDados.Totais(c, sequencias).nTotal_Evento_Ocorrido; };
    const qint64 causas = ev({QStringLiteral("F")});
    const qint64 internacoes = ev({QStringLiteral("E")});
    // Both bounds can fail in one cell: F = 10 with subitems adding up to 12 and E = 8 gives two
    // errors under the same item.
    if (causas < ev(Faixa(QStringLiteral("F"), 5)))
        erro(QStringLiteral("causaSelecInterna"),
             QStringLiteral(
                 "O Total de Eventos Ocorridos do Ítem F. CAUSAS SELECIONADAS DE INTERNAÇÃO deve ser maior ou "
                 "igual ao total de Eventos Ocorridos do Subítens F.1 a F.5.") +
                 kLineBreak);
    // E is read from the cell of F, so hospitalisations recorded under another UF or quarter do
    // not count towards the limit.
    if (causas > internacoes)
        erro(QStringLiteral("causaSelecInterna"),
             ComLinhas(QStringLiteral("O Total de Eventos Ocorridos do Ítem F. CAUSAS SELECIONADAS DE INTERNAÇÃO deve "
                                      "ser menor ou igual ao total de Eventos Ocorridos do ítem E. INTERNAÇÕES"),
                       {QStringLiteral("Total Eventos F. Causas Internação: ") + QString::number(causas),
                        QStringLiteral("Total Eventos E. Internações: ") + QString::number(internacoes)}));
    if (ev({QStringLiteral("F.03.04")}) < ev({QStringLiteral("F.03.04.01")}))
        erro(QStringLiteral("doencasCerebrovasc"),
             QStringLiteral("O Total de Eventos Ocorridos do Ítem E.3.4 DOENÇAS CEREBROVASCULARES deve ser maior ou "
                            "igual ao total de Eventos Ocorridos do Subítem E.3.4.1 ACIDENTE VASCULAR CEREBRAL") +
                 kLineBreak);
}

// Checks the events of the group against its 11 subitems, then the beneficiaries of nine subitems
// against those of I.
void TValidaMovimento::Regra10GrupoI(const TCelula &c)
{
    const TTotaisSequencias total = FDados.Totais(c, {QStringLiteral("I")});
    const qint64 ben = total.nTotal_Beneficiario_fora_perio;
    if (ben <= 0)
        return;
    const auto erro = [&](const QString &item, const QString &mensagem) {
        AdicionaErro2(QStringLiteral("Erro"), c.tipo, c.segmentacao, c.ocorrencia, c.uf, item, mensagem, QString());
    };
    if (total.nTotal_Evento_Ocorrido < FDados.Totais(c, Faixa(QStringLiteral("I"), 11)).nTotal_Evento_Ocorrido)
        erro(QStringLiteral("procedimentosOdonto"),
             QStringLiteral(
                 "O Total de Eventos Ocorridos do Ítem I. PROCEDIMENTOS ODONTOLÓGICOS deve ser maior ou igual "
                 "a somatória de Eventos Ocorridos dos Subítens I1 a I11.") +
                 kLineBreak);
    struct Verificacao {
        QString sequencia, numero, item;
        // Decides the comparison; the text of the entry merely describes it, so a change to one
        // needs the same change to the other.
        bool aceitaIgual;
        QString texto;   // from the item's number up to "massa total"
        QString pontos;  // the dots of the group's amount line
    };
    // These endings stop at "massa total" because the loop below appends the rest of the sentence,
    // starting with " de beneficiários".
    const QString menor = QStringLiteral(" tem que ser menor que o da massa total");
    const QString menorOuIgualQue = QStringLiteral(" tem que ser menor ou igual que o da massa total");
    const QString menorOuIgualAo = QStringLiteral(" tem que ser menor ou igual ao da massa total");
    const QString tres = QStringLiteral("...");
    // Errors follow the order of this table, not the numbering: I.02 and I.03 are checked after
    // I.09. A subitem and its own child can both have an entry, as I.03 and I.03.03 do, and each
    // is measured against the total of I, not against the other.
    const Verificacao verificacoes[] = {
        {QStringLiteral("I.03.03"), QStringLiteral("I.3.3"), QStringLiteral("selanteElemDentario"), false,
         QStringLiteral("Selante por elemento dentário (menores de 12 anos)") + menor, QStringLiteral("....")},
        {QStringLiteral("I.05"), QStringLiteral("I.5"), QStringLiteral("restauraDenteDeciduo"), false,
         QStringLiteral("Restauração em dentes decíduos por elemento (menores de 12 anos)") + menor, tres},
        {QStringLiteral("I.06"), QStringLiteral("I.6"), QStringLiteral("restauraDentePerma"), true,
         QStringLiteral("Restauração em dentes permanentes por elemento (12 anos ou mais)") + menorOuIgualQue, tres},
        {QStringLiteral("I.07"), QStringLiteral("I.7"), QStringLiteral("exodontiasSimplesPer"), false,
         QStringLiteral("Exodontias simples de permanente (12 anos ou mais)") + menor, tres},
        {QStringLiteral("I.08"), QStringLiteral("I.8"), QStringLiteral("trataEndoConclDentesD"), false,
         QStringLiteral("Tratamento endodôntico concluído em dentes decíduos por elemento (menores de 12 anos)") +
             menor,
         tres},
        {QStringLiteral("I.09"), QStringLiteral("I.9"), QStringLiteral("trataEndoConclDentesP"), true,
         QStringLiteral("Tratamento endodôntico concluído em dentes permanentes por elemento (12 anos ou mais)tem que "
                        "ser menor ou igual que o da massa total"),
         tres},
        {QStringLiteral("I.02"), QStringLiteral("I.2"), QStringLiteral("examesRadiograficos"), true,
         QStringLiteral("Exames radiográficos") + menorOuIgualAo, tres},
        {QStringLiteral("I.03"), QStringLiteral("I.3"), QStringLiteral("procedimentosPrevent"), true,
         QStringLiteral("Procedimentos Preventivos") + menorOuIgualAo, tres},
        {QStringLiteral("I.10"), QStringLiteral("I.10"), QStringLiteral("protesesOdontologicas"), true,
         QStringLiteral("Próteses Odontológicos") + menorOuIgualAo, tres},
    };
    for (const Verificacao &v : verificacoes) {
        const qint64 sub = FDados.Totais(c, {v.sequencia}).nTotal_Beneficiario_fora_perio;
        // Skips the entries that comply, the reverse of the test in Regra10GrupoE. With 200
        // beneficiaries in I, I.06 passes at 200 and is reported at 201, while I.05 is reported
        // from 200 on.
        if (v.aceitaIgual ? sub <= ben : sub < ben)
            continue;
        // The sentence is joined from the displayed number, the entry's text and a fixed ending,
        // and the two amounts follow on lines of their own.
        erro(v.item,
             ComLinhas(QStringLiteral("O Total de Beneficiários fora do Período do Ítem ") + v.numero +
                           QLatin1Char(' ') + v.texto +
                           QStringLiteral(" de beneficiários informada no ítem I. PROCEDIMENTOS ODONTOLÓGICOS."),
                       {QStringLiteral("Total Beneficiários I") + v.pontos + QStringLiteral(": ") + Ben(ben),
                        QStringLiteral("Total Beneficiários ") + v.numero + QStringLiteral(": ") + Ben(sub)}));
    }
}

}  // namespace vela
