#include "cli/CliProgress.h"

#include "cli/Cli.h"
#include "cli/InterruptGuard.h"

#include <QRegularExpression>
#include <algorithm>
#include <unistd.h>

namespace vela::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr int kTextWidth = 40;
constexpr qint64 kRedrawMs = 100;  // at most ten redraws a second for the same step

QString Words(QString text)
{
    static const QRegularExpression figures(QStringLiteral("[0-9.,]"));
    return text.remove(figures);
}

}  // namespace

CliProgress::CliProgress(const Context &context)
    : FContext(context), FShow(!context.json && !context.silencioso && isatty(STDERR_FILENO) == 1)
{
    FPreviousOnScreen = context.progress;
    context.progress = this;
    FClock.start();
}

CliProgress::~CliProgress()
{
    Clear();
    FContext.progress = FPreviousOnScreen;
}

void CliProgress::Update(const TSubject &subject)
{
    const TSubjectInfo &info = subject.FSubjectInfo;
    const int percent =
        info.Max > 0 ? static_cast<int>(std::clamp<qint64>(qint64(info.Position) * 100 / info.Max, 0, 100)) : -1;
    Draw(info.VarText, percent);
}

bool CliProgress::UserCanceled() { return InterruptGuard::Interrupted(); }

void CliProgress::Step(const QString &text) { Draw(text, -1); }

void CliProgress::Clear()
{
    if (!FDrawn)
        return;
    FContext.err << "\r\x1b[K";
    FContext.err.flush();
    FDrawn = false;
    FText.clear();
    FPercent = -1;
}

void CliProgress::Draw(const QString &text, int percent)
{
    if (!FShow)
        return;
    // A counter in the text ("12.345") does not make a new step: only its words count.
    const bool sameStep = FDrawn && Words(text) == Words(FText);
    if (sameStep && (FClock.elapsed() < kRedrawMs || (text == FText && percent == FPercent)))
        return;
    FText = text;
    FPercent = percent;
    FClock.restart();
    QString line = QStringLiteral("\r\x1b[K") + text.simplified().left(kTextWidth).leftJustified(kTextWidth);
    if (percent >= 0) {
        const int filled = kBarWidth * percent / 100;
        line += QStringLiteral(" [") + QString(filled, QLatin1Char('#')) +
                QString(kBarWidth - filled, QLatin1Char('.')) + QStringLiteral("] ") + QString::number(percent) +
                QLatin1Char('%');
    }
    FContext.err << line;
    FContext.err.flush();
    FDrawn = true;
}

}  // namespace vela::cli
