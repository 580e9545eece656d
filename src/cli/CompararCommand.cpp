// comparar: what changed in the open quarter since a file was generated (the last one kept
// in ENVIO, another sequence number or a file on disk), or between two files with --com.
// Exit status as diff's: 0 nothing differs, 1 something does, 3 failure.
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"
#include "cli/OpenQuarter.h"

#include "comparison/Comparacao.h"
#include "comparison/TextosComparacao.h"
#include "framework/Errors.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace vela::cli {
namespace {

using namespace TextosComparacao;

// Turns the library's line break into the terminal's; `text` is taken by value, so the caller's
// string stays as it was.
QString Terminal(QString text) { return text.replace(kLineBreak, QStringLiteral("\n")); }

// Builds a key with its first field empty just to borrow its quarter formatting, so a line's
// quarter reads like the document's own "trimestre".
QString Trimestre(const QString &codigo) { return TChaveRegistro{{}, codigo}.TrimestreFormatado(); }

// The side without a file becomes null instead of being dropped, so "com" is present in the
// document whether or not --com was given.
QJsonValue JsonArquivo(const std::optional<TArquivoComparado> &arquivo)
{
    if (!arquivo)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("nome"), arquivo->nome},
                       {QStringLiteral("sequencial"), arquivo->sequencial},
                       {QStringLiteral("geradoEm"), arquivo->geradoEm},
                       {QStringLiteral("hash"), arquivo->hash},
                       {QStringLiteral("doEnvio"), arquivo->doEnvio}};
}

// An absent side is null, not zeros, so a reader can tell an item missing from one side from an
// item whose figures are zero. The expense is held in whole cents and written as decimal text,
// which keeps it clear of floating-point rounding.
QJsonValue JsonFiguras(const TFigurasComparadas &figuras)
{
    if (!figuras.presente)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("eventos"), figuras.eventos},
                       {QStringLiteral("beneficiarios"), figuras.beneficiarios},
                       {QStringLiteral("despesa"), CentsToDecimalText(figuras.despesa)}};
}

// After minus before, without looking at `presente`: an absent side has to hold zeros for the
// difference to equal the other side's figures. The subtraction is done in cents, so 1000 before
// and 1250 after give 250, and the conversion to text comes last.
QJsonObject JsonDiferenca(const TFigurasComparadas &antes, const TFigurasComparadas &depois)
{
    return QJsonObject{{QStringLiteral("eventos"), depois.eventos - antes.eventos},
                       {QStringLiteral("beneficiarios"), depois.beneficiarios - antes.beneficiarios},
                       {QStringLiteral("despesa"), CentsToDecimalText(depois.despesa - antes.despesa)}};
}

// The keys stay the same in both modes: "atual" holds the `depois` side even when that side is the
// --com file, and a non-null "com" is what tells the two cases apart.
QJsonObject Json(const TComparacao &comparacao)
{
    QJsonArray linhas;
    for (const TLinhaComparacao &linha : comparacao.linhas)
        linhas.append(QJsonObject{{QStringLiteral("contratacao"), linha.tipo},
                                  {QStringLiteral("segmentacao"), linha.segmentacao},
                                  {QStringLiteral("trimestreOcorrencia"), Trimestre(linha.ocorrencia)},
                                  {QStringLiteral("uf"), linha.uf},
                                  {QStringLiteral("idItem"), linha.item},
                                  {QStringLiteral("sequencia"), linha.sequencia},
                                  {QStringLiteral("grupo"), QString(linha.grupo)},
                                  {QStringLiteral("situacao"), linha.Situacao(comparacao.com.has_value())},
                                  {QStringLiteral("arquivo"), JsonFiguras(linha.antes)},
                                  {QStringLiteral("atual"), JsonFiguras(linha.depois)},
                                  {QStringLiteral("diferenca"), JsonDiferenca(linha.antes, linha.depois)}});
    QJsonArray grupos;
    for (const TTotalGrupo &grupo : comparacao.grupos)
        grupos.append(QJsonObject{{QStringLiteral("grupo"), QString(grupo.letra)},
                                  {QStringLiteral("descricao"), grupo.descricao},
                                  {QStringLiteral("arquivo"), JsonFiguras(grupo.antes)},
                                  {QStringLiteral("atual"), JsonFiguras(grupo.depois)},
                                  {QStringLiteral("diferenca"), JsonDiferenca(grupo.antes, grupo.depois)}});
    return QJsonObject{{QStringLiteral("operadora"), comparacao.chave.operadora},
                       {QStringLiteral("trimestre"), comparacao.chave.TrimestreFormatado()},
                       {QStringLiteral("arquivo"), JsonArquivo(comparacao.arquivo)},
                       {QStringLiteral("com"), JsonArquivo(comparacao.com)},
                       {QStringLiteral("igual"), comparacao.Igual()},
                       {QStringLiteral("itensDiferentes"), static_cast<qint64>(comparacao.linhas.size())},
                       {QStringLiteral("resumo"), Resumo(comparacao)},
                       {QStringLiteral("linhas"), linhas},
                       {QStringLiteral("grupos"), grupos}};
}

// "10 → 12 (+2)", or "10" when equal; "—" for a side that does not have the item.
QString Par(bool antes, bool depois, const QString &a, const QString &b, const QString &diferenca, bool igual)
{
    const QString ausente = QStringLiteral("—");
    // Equality is tested before presence, so equal figures print once and without a dash even when
    // one side is absent: false, true, "0", "0" gives "0". With `antes` false and figures that
    // differ, the result is "— → 12 (+12)".
    if (igual)
        return antes ? a : b;
    return (antes ? a : ausente) + QStringLiteral(" → ") + (depois ? b : ausente) + QStringLiteral(" (") + diferenca +
           QLatin1Char(')');
}

// Each figure is judged equal by itself, on the raw numbers and not on their formatted text. An
// item whose expense alone changed shows its events and beneficiaries as single values and just
// the expense with an arrow.
QString Figuras(const TFigurasComparadas &antes, const TFigurasComparadas &depois)
{
    return QStringLiteral("eventos ") +
           Par(antes.presente, depois.presente, Inteiro(antes.eventos), Inteiro(depois.eventos),
               DiferencaInteiro(depois.eventos - antes.eventos), antes.eventos == depois.eventos) +
           QStringLiteral("; beneficiários ") +
           Par(antes.presente, depois.presente, Inteiro(antes.beneficiarios), Inteiro(depois.beneficiarios),
               DiferencaInteiro(depois.beneficiarios - antes.beneficiarios),
               antes.beneficiarios == depois.beneficiarios) +
           QStringLiteral("; despesa ") +
           Par(antes.presente, depois.presente, Valor(antes.despesa), Valor(depois.despesa),
               DiferencaValor(depois.despesa - antes.despesa), antes.despesa == depois.despesa);
}

void Print(const Context &context, const TComparacao &comparacao)
{
    context.Print(Titulo(comparacao));
    context.Print(Resumo(comparacao));
    const bool doisArquivos = comparacao.com.has_value();
    // Starts empty, which no heading can equal, so the first line gets its heading.
    QString quadro;
    for (const TLinhaComparacao &linha : comparacao.linhas) {
        const QString este = Quadro(linha.tipo, linha.segmentacao) + QStringLiteral(", ocorrência ") +
                             Trimestre(linha.ocorrencia) + QStringLiteral(", UF ") + linha.uf;
        // A heading is printed when it differs from the previous line's. Lines of the same heading
        // must therefore be adjacent in `linhas`; otherwise the heading would appear again.
        if (este != quadro) {
            context.Print(QString());
            context.Print(este);
            quadro = este;
        }
        context.Print(QStringLiteral("  ") + linha.descricao + QStringLiteral(" [") + linha.item +
                      QStringLiteral("] ") + linha.Situacao(doisArquivos) + QStringLiteral(": ") +
                      Figuras(linha.antes, linha.depois));
    }
    context.Print(QString());
    context.Print(QStringLiteral("Totais por grupo (") + comparacao.RotuloAntes() + QStringLiteral(" → ") +
                  comparacao.RotuloDepois() + QStringLiteral("):"));
    for (const TTotalGrupo &grupo : comparacao.grupos)
        context.Print(QStringLiteral("  ") + grupo.descricao + QStringLiteral(": ") +
                      Figuras(grupo.antes, grupo.depois));
}

// Chooses the "before" side of the comparison and consumes its two options, so that they are gone
// when Comparar looks for leftovers.
TOrigemArquivo Origem(Args &args, const Context &)
{
    bool sequencialDado = false;
    const QString sequencial = args.Take(QStringLiteral("--sequencial"), &sequencialDado);
    bool arquivoDado = false;
    const QString arquivo = args.Take(QStringLiteral("--arquivo"), &arquivoDado);
    if (sequencialDado && arquivoDado)
        throw UsageError(QStringLiteral("Informe --sequencial ou --arquivo, não os dois."));
    if (arquivoDado) {
        if (arquivo.trimmed().isEmpty())
            throw UsageError(QStringLiteral("--arquivo: informe o arquivo"));
        // Made absolute here, so that the file found later does not depend on the current
        // directory.
        return TOrigemArquivo::Arquivo(QFileInfo(arquivo).absoluteFilePath());
    }
    // Starts true so that an omitted option passes the check below with the value 0. When the
    // option is given, toInt clears it for "12a" or a number too large for an int, while " 7 " is
    // trimmed and accepted.
    bool numero = true;
    const int valor = sequencialDado ? sequencial.trimmed().toInt(&numero) : 0;
    if (!numero || (sequencialDado && valor <= 0))
        throw UsageError(QStringLiteral("--sequencial: número inválido: ") + sequencial);
    // Zero reaches this line only when --sequencial was omitted, and asks for the last file kept;
    // a typed 0 or -3 was refused above, so it cannot be mistaken for that default.
    return TOrigemArquivo::Envio(valor);
}

// Options are read and checked before the quarter is opened, so a usage error costs no database
// work. The result is then computed in full before anything is reported.
int Comparar(Context &context, Args &args)
{
    const TOrigemArquivo origem = Origem(args, context);
    bool comDado = false;
    const QString com = args.Take(QStringLiteral("--com"), &comDado);
    if (comDado && com.trimmed().isEmpty())
        throw UsageError(QStringLiteral("--com: informe o arquivo"));
    // Must follow every Take: Positionals raises an error for an option still in the list.
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("uso: comparar [--sequencial N | --arquivo F.xsip] [--com G.xsip]"));
    const TrimestreAberto aberto = AbrirTrimestre(context);
    // Status 1 means "something differs" for this command, so a refusal to open the quarter is
    // reported as 3; other statuses pass unchanged.
    if (!aberto)
        return aberto.status == Refused ? Failure : aberto.status;
    TComparacao comparacao;
    try {
        // The guard is declared before the progress, which asks it about Ctrl-C, and so outlives
        // it. Both end with the try block, so the bar is erased before the result or the error is
        // printed.
        InterruptGuard guard;
        CliProgress progress(context);
        comparacao = Comparacao::Comparar(
            aberto.chave, origem,
            comDado ? std::optional(TOrigemArquivo::Arquivo(QFileInfo(com).absoluteFilePath())) : std::nullopt,
            &progress);
    } catch (const std::exception &error) {
        context.Error(Terminal(ErrorMessage(error)));
        return Failure;
    }
    context.PrintJson(Json(comparacao));
    // Skipped with --json, where these lines would be collected into "mensagem" and repeat what
    // the data already holds.
    if (!context.json)
        Print(context, comparacao);
    // Refused is used for its value, 1, not as a refusal.
    return comparacao.Igual() ? Done : Refused;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("comparar"),
                 QStringLiteral("comparar [--sequencial N | --arquivo F.xsip] [--com G.xsip]"), Comparar);

}  // namespace vela::cli
