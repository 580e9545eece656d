// recalcular [--subtrair]: the full recalculation of the totals of the open quarter.
#include "cli/Cli.h"
#include "cli/OpenQuarter.h"

#include "framework/Errors.h"
#include "framework/Subject.h"
#include "totals/RecalculaTotais.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace vela::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// Ctrl-C asks the run to stop at its next check; the run then rolls back.
class InterruptGuard {
public:
    InterruptGuard()
    {
        interrupted = 0;
        FPrevious = std::signal(SIGINT, OnInterrupt);
    }
    ~InterruptGuard() { std::signal(SIGINT, FPrevious); }
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

private:
    void (*FPrevious)(int) = SIG_DFL;
};

// Draws the run's progress as a bar on stderr (only on a terminal), at most ten times a
// second, and answers the cancel request of Ctrl-C.
class ProgressBar : public IObserver {
public:
    explicit ProgressBar(bool draw) : FDraw(draw) { FClock.start(); }
    ~ProgressBar() override
    {
        if (FDrawn)
            std::fputs("\n", stderr);
    }
    void Update(const TSubject &subject) override
    {
        const TSubjectInfo &info = subject.FSubjectInfo;
        if (!FDraw || (info.VarText == FText && FClock.elapsed() < 100))
            return;
        FText = info.VarText;
        FClock.restart();
        const int width = 30;
        const int filled = info.Max > 0 ? std::min(width, width * info.Position / info.Max) : 0;
        const QString bar = QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char(' '));
        std::fprintf(stderr, "\r[%s] %-40s", qPrintable(bar), qPrintable(info.VarText));
        std::fflush(stderr);
        FDrawn = true;
    }
    bool UserCanceled() override { return interrupted != 0; }

private:
    bool FDraw;
    bool FDrawn = false;
    QString FText;
    QElapsedTimer FClock;
};

int Recalcular(Context &context, Args &args)
{
    const bool subtrair = args.TakeFlag(QStringLiteral("--subtrair"));
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("uso: recalcular [--subtrair]"));
    const int opened = context.OpenDataFile();
    if (opened != Done)
        return opened;
    if (!AbrirOperadoraTrimestre(context))
        return Refused;
    bool completed = false;
    bool canceled = false;
    try {
        InterruptGuard guard;
        ProgressBar progress(!context.silencioso && !context.json && isatty(STDERR_FILENO));
        TRecalculaTotais engine;
        engine.FAbaterTotais = subtrair;
        engine.AddObserver(&progress);
        completed = engine.Recalcular(true);
        canceled = engine.Cancelado();
    } catch (const std::exception &error) {
        context.Error(ErrorMessage(error));
        return Failure;
    }
    if (context.json) {
        context.PrintJson(QJsonObject{{QStringLiteral("recalculado"), completed},
                                      {QStringLiteral("cancelado"), canceled}});
    } else if (canceled) {
        context.Error(QStringLiteral("Recálculo cancelado: nenhuma alteração foi gravada."));
    } else if (!context.silencioso) {
        context.Print(QStringLiteral("Totais recalculados."));
    }
    return canceled ? Refused : Done;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("recalcular"), QStringLiteral("recalcular [--subtrair]"), Recalcular);

}  // namespace vela::cli
