#include "cli/CliProgress.h"

#include "cli/Cli.h"
#include "cli/InterruptGuard.h"

#include <QRegularExpression>
#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vela::cli {
namespace {

constexpr qint64 kRedrawMs = 100;  // at most ten redraws a second for the same step

// The terminal's width in columns, read at every redraw so that a resized window is followed.
int Columns()
{
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 80;
}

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
    // The last column is left free: writing there makes some terminals wrap the line.
    const int width = std::max(Columns() - 1, 20);
    QString line = QStringLiteral("\r\x1b[K");
    if (percent < 0) {
        line += text.simplified().left(width);
    } else {
        // "text [####....] 100%": half the width for the text, the rest for the bar.
        const int textWidth = std::clamp(width / 2, 10, 60);
        const int barWidth = width - textWidth - 8;
        line += text.simplified().left(textWidth).leftJustified(textWidth);
        if (barWidth >= 5) {
            const int filled = barWidth * percent / 100;
            line += QStringLiteral(" [") + QString(filled, QLatin1Char('#')) +
                    QString(barWidth - filled, QLatin1Char('.')) + QLatin1Char(']');
        }
        line += QLatin1Char(' ') + QString::number(percent).rightJustified(3) + QLatin1Char('%');
    }
    FContext.err << line;
    FContext.err.flush();
    FDrawn = true;
}

}  // namespace vela::cli
