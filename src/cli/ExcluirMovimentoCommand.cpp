// excluir-movimento [--confirmar]: wipes the movement of the open quarter and rebuilds its
// empty item structure.
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"
#include "cli/OpenQuarter.h"

#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "import/ExcluiMovimento.h"
#include "db/Sessao.h"

#include <QJsonObject>

namespace vela::cli {
namespace {

int ExcluirMovimento(Context &context, Args &args)
{
    const bool confirmar = args.TakeFlag(QStringLiteral("--confirmar"));
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("uso: excluir-movimento [--confirmar]"));
    const TrimestreAberto aberto = AbrirTrimestre(context);
    if (!aberto)
        return aberto.status;
    if (!confirmar) {
        // A question needing an answer refuses the run, as every other question does.
        context.Error(TExcluiMovimento::Pergunta());
        context.Error(QStringLiteral("Todos os Movimentos do Trimestre corrente serão excluídos"));
        context.Error(QStringLiteral("(use --confirmar para excluir)"));
        return Refused;
    }
    // Nothing can stop the deletion half-way: a Ctrl-C waits for its end, so that a deletion
    // that committed is always reported.
    InterruptGuard guard;
    QString mensagem;
    try {
        CliProgress progress(context);
        mensagem = TExcluiMovimento::Excluir(aberto.chave.operadora, aberto.chave.trimestre, &progress);
    } catch (const std::exception &error) {
        context.Error(ErrorMessage(error));
        return Failure;
    }
    context.PrintJson(QJsonObject{{QStringLiteral("excluido"), true}});
    if (!context.silencioso)
        context.Print(mensagem);
    return Done;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("excluir-movimento"), QStringLiteral("excluir-movimento [--confirmar]"),
                 ExcluirMovimento);

}  // namespace vela::cli
