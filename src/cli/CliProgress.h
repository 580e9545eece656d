#pragma once
// The progress of a long command: one line on stderr, redrawn in place, only when stderr is
// a terminal and neither --json nor --silencioso was given. Its cancel answer is Ctrl-C
// (see InterruptGuard), so the command that shows it can be interrupted.
#include "framework/Subject.h"

#include <QElapsedTimer>
#include <QString>

namespace vela::cli {

struct Context;

class CliProgress : public IObserver {
public:
    explicit CliProgress(const Context &context);
    ~CliProgress() override;  // erases the bar
    CliProgress(const CliProgress &) = delete;
    CliProgress &operator=(const CliProgress &) = delete;

    void Update(const TSubject &subject) override;
    bool UserCanceled() override;

    // Shows a step without a known length (a report being drawn, a file being checked).
    void Step(const QString &text);
    // Erases the bar, so that a message can follow on a clean line.
    void Clear();

private:
    void Draw(const QString &text, int percent);

    const Context &FContext;
    const bool FShow;
    bool FDrawn = false;
    QString FText;
    int FPercent = -1;
    QElapsedTimer FClock;
    CliProgress *FPreviousOnScreen = nullptr;
};

}  // namespace vela::cli
