// recalcular [--subtrair]: the full recalculation of the totals of the open quarter.
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"
#include "cli/OpenQuarter.h"

#include "framework/Errors.h"
#include "totals/RecalculaTotais.h"

#include <QJsonObject>

namespace vela::cli {
namespace {

int Recalcular(Context &context, Args &args)
{
    const bool subtrair = args.TakeFlag(QStringLiteral("--subtrair"));
    // A stray word stops the command before AbrirTrimestre, so nothing is opened for a mistyped
    // call.
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("uso: recalcular [--subtrair]"));
    const TrimestreAberto aberto = AbrirTrimestre(context);
    if (!aberto)
        return aberto.status;
    // Declared outside the try block so that the guard, the progress display and the engine are
    // gone before the result is printed.
    bool completed = false;
    bool canceled = false;
    try {
        InterruptGuard guard;
        CliProgress progress(context);
        // Built after progress and so destroyed before it: the engine holds a pointer to that
        // observer.
        TRecalculaTotais engine(aberto.chave);
        engine.FAbaterTotais = subtrair;
        engine.AddObserver(&progress);
        completed = engine.Recalcular(true);
        canceled = engine.Cancelado();
    } catch (const std::exception &error) {
        // An exception ends the command as Failure, without a JSON result.
        context.Error(ErrorMessage(error));
        return Failure;
    }
    context.PrintJson(QJsonObject{{QStringLiteral("recalculado"), completed}, {QStringLiteral("cancelado"), canceled}});
    if (canceled) {
        context.Error(QStringLiteral("Recálculo cancelado: nenhuma alteração foi gravada."));
    } else if (!context.silencioso) {
        context.Print(QStringLiteral("Totais recalculados."));
    }
    // A cancelled run is told apart from a failed one by its exit status: Refused here, Failure in
    // the catch above.
    return canceled ? Refused : Done;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("recalcular"), QStringLiteral("recalcular [--subtrair]"), Recalcular);

}  // namespace vela::cli
