// lancamento listar | gravar | excluir: the movement rows of one item, as the entry editor
// shows and saves them.
#include "cli/Cli.h"
#include "cli/OpenQuarter.h"

#include "entry/LancamentoEdit.h"
#include "entry/LancamentoLista.h"
#include "framework/ZNString.h"

#include <QJsonArray>
#include <QJsonObject>
#include <limits>

namespace vela::cli {

namespace {

// Lists, saves and deletes the movement rows of one item through TLancamentoEdit. Each command
// parses its options first, then calls Preparar, and builds the editor from the session's key
// after that. Wrong usage throws UsageError before the quarter is opened, a refusal by a rule is
// printed by Recusado and returns Refused, and a success ends in Mostrar, which prints the whole
// item and not just the row concerned.
const QString kContagem = QStringLiteral("###,###,###,##0");
const QString kValor = QStringLiteral("###,###,###,##0.00");

// The item a command works on. The two codes are not range-checked when read, but item is never
// blank once LerAlvo has returned.
struct TAlvo {
    int tipo = 0;
    int segmentacao = 0;
    QString item;
};

// Checks that the text is a number and nothing more: 9 passes for a contract type. Empty text does
// not convert, so it gives the same error as a word.
int Inteiro(Args &args, const QString &name)
{
    bool ok = false;
    const int value = args.Take(name).toInt(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("Informe ") + name + QStringLiteral(" com um número."));
    return value;
}

// A count typed on the command line. One beyond 64 bits is taken as the largest, so that the
// editor's rule refuses it in its own words like any other count too large for the data file.
qint64 Contagem(const QString &text, const QString &option)
{
    bool grande = false;
    const std::optional<qint64> value = QuantidadeDigitada(text, &grande);
    // Tested before the missing value, so a number that is merely too long is not reported as no
    // number. The sign picks the limit: "-99999999999999999999" becomes the smallest value and
    // stays negative, the same digits without the sign become the largest.
    if (grande)
        return text.trimmed().startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                           : std::numeric_limits<qint64>::max();
    if (!value)
        throw UsageError(QStringLiteral("O valor de ") + option + QStringLiteral(" \"") + text +
                         QStringLiteral("\" não é um número inteiro."));
    return *value;
}

TAlvo LerAlvo(Args &args)
{
    TAlvo alvo;
    alvo.tipo = Inteiro(args, QStringLiteral("--contratacao"));
    alvo.segmentacao = Inteiro(args, QStringLiteral("--segmentacao"));
    // Trimmed before the test, so an item made of spaces counts as missing.
    alvo.item = args.Take(QStringLiteral("--item")).trimmed();
    if (alvo.item.isEmpty())
        throw UsageError(QStringLiteral("Informe --item."));
    return alvo;
}

// Key of the row: quarter of occurrence (AAAA/TT or AAAATT) and UF.
std::pair<QString, QString> LerChave(Args &args)
{
    // "2024/01" and "202401" both become "202401". Only emptiness is checked here, not whether the
    // text is a real quarter.
    const QString ocorrencia = args.Take(QStringLiteral("--ocorrencia")).remove(QLatin1Char('/')).trimmed();
    // Upper case lets "sp" name the same row as "SP".
    const QString uf = args.Take(QStringLiteral("--uf")).trimmed().toUpper();
    if (ocorrencia.isEmpty() || uf.isEmpty())
        throw UsageError(QStringLiteral("Informe --ocorrencia e --uf."));
    return {ocorrencia, uf};
}

// A count that was not entered prints as blank, which keeps it apart from an entered zero.
QString Opcional(const std::optional<qint64> &value)
{
    return value ? ZNNumber::FormatInteger(kContagem, *value) : QString();
}

QString OpcionalValor(const std::optional<Cents> &value)
{
    return value ? ZNNumber::FormatCents(kValor, *value) : QString();
}

// Counts are JSON numbers and amounts are decimal text. An entered field without a value is null,
// while the subitem and total fields are present in every row.
QJsonObject LinhaJson(const TLancamentoLinha &row)
{
    // Serves the two optional counts. The expense is handled apart because its cents must become
    // decimal text.
    auto optional = [](const auto &value) { return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue(); };
    return {{QStringLiteral("trimestreOcorrencia"), row.ocorrencia},
            {QStringLiteral("uf"), row.uf},
            {QStringLiteral("eventos"), optional(row.eventos)},
            {QStringLiteral("eventosSubitens"), row.siEventos},
            {QStringLiteral("eventosTotal"), row.ttEventos},
            {QStringLiteral("beneficiarios"), optional(row.beneficiarios)},
            {QStringLiteral("despesa"), row.despesa ? QJsonValue(CentsToDecimalText(*row.despesa)) : QJsonValue()},
            {QStringLiteral("despesaSubitens"), CentsToDecimalText(row.siDespesa)},
            {QStringLiteral("despesaTotal"), CentsToDecimalText(row.ttDespesa)}};
}

// The nine widths must stay equal to those of the heading in Mostrar, or the columns no longer
// line up.
void ImprimirLinha(const Context &context, const TLancamentoLinha &row)
{
    context.Print(QStringLiteral("%1  %2  %3 %4 %5  %6  %7 %8 %9")
                      .arg(ZNString::FormatMask(row.ocorrencia, TFormatMask::fmTrimestre), -7)
                      .arg(row.uf, -2)
                      .arg(Opcional(row.eventos), 11)
                      .arg(ZNNumber::FormatInteger(kContagem, row.siEventos), 11)
                      .arg(ZNNumber::FormatInteger(kContagem, row.ttEventos), 11)
                      .arg(Opcional(row.beneficiarios), 11)
                      .arg(OpcionalValor(row.despesa), 16)
                      .arg(ZNNumber::FormatCents(kValor, row.siDespesa), 16)
                      .arg(ZNNumber::FormatCents(kValor, row.ttDespesa), 16));
}

// Gravar and Excluir call this after their change, so rows and totals are asked of the editor here
// and not handed in by the caller.
int Mostrar(const Context &context, const TLancamentoEdit &edit, const TAlvo &alvo)
{
    const std::vector<TLancamentoLinha> rows = edit.Linhas();
    const TTotaisItem totals = edit.Totais();
    if (context.json) {
        QJsonArray array;
        for (const TLancamentoLinha &row : rows)
            array.append(LinhaJson(row));
        context.PrintJson(QJsonObject{{QStringLiteral("item"), alvo.item},
                                      {QStringLiteral("descricao"), edit.FDescricao},
                                      {QStringLiteral("lancamentos"), array},
                                      {QStringLiteral("totalEventos"), totals.eventos},
                                      {QStringLiteral("totalBeneficiarios"), totals.beneficiarios},
                                      {QStringLiteral("totalDespesa"), CentsToDecimalText(totals.despesa)}});
        return Done;
    }
    context.Print(edit.FDescricao);
    context.Print(QStringLiteral("Item XML: ") + alvo.item);
    context.Print(QStringLiteral("%1  %2  %3 %4 %5  %6  %7 %8 %9")
                      .arg(QStringLiteral("Tr.Oc."), -7)
                      .arg(QStringLiteral("UF"), -2)
                      .arg(QStringLiteral("Quantidade"), 11)
                      .arg(QStringLiteral("Subítens"), 11)
                      .arg(QStringLiteral("Total"), 11)
                      .arg(QStringLiteral("Benef."), 11)
                      .arg(QStringLiteral("Valor"), 16)
                      .arg(QStringLiteral("Subítens"), 16)
                      .arg(QStringLiteral("Valor Total"), 16));
    for (const TLancamentoLinha &row : rows)
        ImprimirLinha(context, row);
    context.Print(QStringLiteral("Total do ítem: eventos ") + ZNNumber::FormatInteger(kContagem, totals.eventos) +
                  QStringLiteral(", beneficiários ") + ZNNumber::FormatInteger(kContagem, totals.beneficiarios) +
                  QStringLiteral(", despesa ") + ZNNumber::FormatCents(kValor, totals.despesa));
    return Done;
}

// Opens the data file and the operator and quarter; Done or the exit status.
int Preparar(Context &context) { return AbrirTrimestre(context).status; }

int Listar(Context &context, Args &args)
{
    const TAlvo alvo = LerAlvo(args);
    args.NoPositionals();
    if (const int ready = Preparar(context); ready != Done)
        return ready;
    const TLancamentoEdit edit(TSessao::Instance().Chave(), alvo.tipo, alvo.segmentacao, alvo.item);
    // An item that takes no entries is still listed: the notice goes out as an error text, but the
    // status remains that of Mostrar.
    if (!edit.FAceita_Apontamento)
        context.Error(edit.AvisoSomenteConsulta());
    return Mostrar(context, edit, alvo);
}

// Returns the status as well, so a caller can print the refusal and leave in one statement.
int Recusado(const Context &context, const TRecusa &refusal)
{
    context.Error(refusal.titulo + QStringLiteral(": ") + refusal.texto);
    return Refused;
}

// Adds or changes a row, depending on whether the quarter and UF already have one. A change starts
// from the stored row and replaces only what was given: with 10 events and 3 beneficiaries stored,
// "--eventos 12" alone sends 12 and 3 to the editor.
int Gravar(Context &context, Args &args)
{
    const TAlvo alvo = LerAlvo(args);
    const auto [ocorrencia, uf] = LerChave(args);
    // These tell an option left out from one given as 0. The first keeps the row's value, the
    // second overwrites it.
    bool hasEventos = false, hasBenef = false, hasDespesa = false;
    const QString eventos = args.Take(QStringLiteral("--eventos"), &hasEventos);
    const QString beneficiarios = args.Take(QStringLiteral("--beneficiarios"), &hasBenef);
    const QString despesa = args.Take(QStringLiteral("--despesa"), &hasDespesa);
    args.NoPositionals();
    // The 0 for an option left out is a filler that never reaches the row, since the assignments
    // below test the same flags.
    const qint64 eventosValue = hasEventos ? Contagem(eventos, QStringLiteral("--eventos")) : 0;
    const qint64 benefValue = hasBenef ? Contagem(beneficiarios, QStringLiteral("--beneficiarios")) : 0;
    // The filler for the expense holds a value, so an empty result can only mean text that did not
    // convert.
    const std::optional<Cents> despesaValue = hasDespesa ? DespesaEmCentavos(despesa) : std::optional<Cents>(0);
    if (!despesaValue)
        throw UsageError(QStringLiteral("O valor de --despesa \"") + despesa +
                         QStringLiteral("\" não é um valor válido (até 13 dígitos inteiros, por exemplo 1.234,56)."));
    if (const int ready = Preparar(context); ready != Done)
        return ready;

    // As the entry list, which opens no editor for what the registration does not report.
    if (const QString recusa = LancamentoLista::Recusa(TSessao::Instance().Chave(), alvo.tipo, alvo.segmentacao);
        alvo.tipo >= 1 && alvo.tipo <= 3 && alvo.segmentacao >= 1 && alvo.segmentacao <= 4 && !recusa.isEmpty())
        return Recusado(context, TRecusa{QStringLiteral("Atenção"), recusa});
    // Codes outside 1 to 3 and 1 to 4 skip the refusal above and arrive here unchecked.
    TLancamentoEdit edit(TSessao::Instance().Chave(), alvo.tipo, alvo.segmentacao, alvo.item);
    // Kept unchanged beside nova, because the editor's Gravar takes both the row as it was and the
    // row as wanted. It is empty when the row is new.
    const std::optional<TLancamentoLinha> antiga = edit.Linha(ocorrencia, uf);
    TLancamentoLinha nova = antiga ? *antiga : edit.NovaLinha();
    nova.ocorrencia = ocorrencia;
    nova.uf = uf;
    if (hasEventos)
        nova.eventos = eventosValue;
    // A typed count wins. The suggestion is for new rows alone, so changing another field of an
    // existing row does not alter its beneficiaries.
    if (hasBenef)
        nova.beneficiarios = benefValue;
    else if (!antiga && edit.FPreenche_Beneficiario_Fora_Periodo)
        nova.beneficiarios = edit.BeneficiarioSugerido(ocorrencia);
    if (hasDespesa)
        nova.despesa = *despesaValue;
    // An empty result means the row was accepted.
    if (const std::optional<TRecusa> refusal = edit.Gravar(antiga, nova))
        return Recusado(context, *refusal);
    return Mostrar(context, edit, alvo);
}

int Excluir(Context &context, Args &args)
{
    const TAlvo alvo = LerAlvo(args);
    const auto [ocorrencia, uf] = LerChave(args);
    args.NoPositionals();
    if (const int ready = Preparar(context); ready != Done)
        return ready;
    TLancamentoEdit edit(TSessao::Instance().Chave(), alvo.tipo, alvo.segmentacao, alvo.item);
    // The lookup result is passed on as it is, so when no row has this key the editor receives an
    // empty optional and gives the answer.
    if (const std::optional<TRecusa> refusal = edit.Excluir(edit.Linha(ocorrencia, uf)))
        return Recusado(context, *refusal);
    return Mostrar(context, edit, alvo);
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("lancamento listar"),
                 QStringLiteral("lancamento listar  --contratacao C --segmentacao S --item ITEM"), Listar);
VELA_CLI_COMMAND(QStringLiteral("lancamento gravar"),
                 QStringLiteral("lancamento gravar  --contratacao C --segmentacao S --item ITEM --uf UF --ocorrencia T "
                                "[--eventos N] [--beneficiarios N] [--despesa V]"),
                 Gravar);
VELA_CLI_COMMAND(
    QStringLiteral("lancamento excluir"),
    QStringLiteral("lancamento excluir --contratacao C --segmentacao S --item ITEM --uf UF --ocorrencia T"), Excluir);

}  // namespace vela::cli
