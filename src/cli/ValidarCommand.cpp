// validar: runs the validation of the open operator and quarter and lists the findings in
// the order of the findings view, with the counts of errors and warnings.
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"
#include "cli/OpenQuarter.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "validation/TabelaErros.h"
#include "validation/ValidaMovimento.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vela::cli {
namespace {

// Sets each id beside its description. The text output prints only the type and the message, so
// the solution, the quarter of occurrence, the UF and the item reach the user through --json
// alone.
QJsonObject ToJson(const TErroValidacao &erro)
{
    return QJsonObject{{QStringLiteral("tipo"), erro.tipo},
                       {QStringLiteral("erro"), erro.Erro},
                       {QStringLiteral("solucao"), erro.CSolucao},
                       {QStringLiteral("idTipoContratacao"), erro.id_tipo_contratacao},
                       {QStringLiteral("tipoContratacao"), erro.DTipo_Contratacao},
                       {QStringLiteral("idSegmentacao"), erro.id_segmentacao},
                       {QStringLiteral("segmentacao"), erro.DSegmentacao},
                       {QStringLiteral("idTrimestreOcorrencia"), erro.id_trimestre_ocorrencia},
                       {QStringLiteral("idUf"), erro.id_uf},
                       {QStringLiteral("idItem"), erro.id_item},
                       {QStringLiteral("item"), erro.DItem}};
}

QString Contagem(int value) { return ZNNumber::FormatInteger(QStringLiteral("###,##0"), value); }

void Imprimir(const Context &context, const TTabelaErros &tabela, const TValidaMovimento &run)
{
    context.Print(QStringLiteral("Total de Apontamentos: ") + run.TextoTotalApontamentos());
    // The rows are const and replace works in place, so the message is copied before its line
    // breaks are changed.
    for (const TErroValidacao &erro : tabela.Rows()) {
        context.Print(QString());
        context.Print(erro.tipo);
        // The terminal gets plain line breaks; --json keeps the text as stored.
        context.Print(QString(erro.Erro).replace(kLineBreak, QStringLiteral("\n")));
    }
    // An empty table is not enough to say that nothing was found: a run that broke off with an
    // error may have listed nothing, so both conditions are needed.
    if (tabela.IsEmpty() && !run.OcorreuErro())
        context.Print(QStringLiteral("Não foram encontrados erros."));
    context.Print(QString());
    context.Print(QStringLiteral("Erros: ") + Contagem(run.QtdErros()));
    context.Print(QStringLiteral("Avisos: ") + Contagem(run.QtdAvisos()));
}

int Validar(Context &context, Args &args)
{
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("uso: validar"));
    const TrimestreAberto aberto = AbrirTrimestre(context);
    if (!aberto)
        return aberto.status;
    // Declared before the run that receives it, so it is also destroyed after it.
    TTabelaErros tabela;
    TValidaMovimento run(aberto.chave, tabela);
    {
        // The guard and the progress display live only inside this block and are gone before the
        // report is printed. The observer is taken off before the closing brace because the run
        // outlives it and would otherwise keep a pointer to a destroyed object.
        InterruptGuard guard;
        CliProgress progress(context);
        run.AddObserver(&progress);
        run.Validar();
        run.DeleteObserver(&progress);
    }
    // A cancelled run reports no findings, not even with --json, since a partial list could be
    // mistaken for the full result.
    if (run.Cancelar()) {
        context.Error(TValidaMovimento::kMensagemCancelado);
        return Refused;
    }
    // The report comes before the test for a failed run, so whatever was found up to the failure
    // is still shown; the JSON marks that case with ocorreuErro.
    if (context.json) {
        QJsonArray rows;
        for (const TErroValidacao &erro : tabela.Rows())
            rows.append(ToJson(erro));
        context.PrintJson(QJsonObject{{QStringLiteral("totalApontamentos"), run.TotalApontamentos()},
                                      {QStringLiteral("erros"), run.QtdErros()},
                                      {QStringLiteral("avisos"), run.QtdAvisos()},
                                      {QStringLiteral("ocorreuErro"), run.OcorreuErro()},
                                      {QStringLiteral("achados"), rows}});
    } else {
        Imprimir(context, tabela, run);
    }
    // A failed run outranks its counts: with three errors found before the failure the result is
    // Failure, not Refused.
    if (run.OcorreuErro()) {
        context.Error(QString(run.MensagemErro()).replace(kLineBreak, QStringLiteral("\n")));
        return Failure;
    }
    // Warnings alone do not refuse the movement: no errors and five warnings still give Done.
    return run.QtdErros() > 0 ? Refused : Done;
}

}  // namespace
VELA_CLI_COMMAND(QStringLiteral("validar"), QStringLiteral("validar   valida o movimento da operadora e trimestre"),
                 Validar);
}  // namespace vela::cli
