#include "cli/InterruptGuard.h"

#include "framework/SinaisDeTermino.h"

#include <atomic>

namespace vela::cli {
namespace {

std::atomic<bool> guarded{false};
std::atomic<bool> interrupted{false};

// Inside a guard the first signal is a cancel request; otherwise it ends the program.
void Received(int signal)
{
    if (guarded.load() && !interrupted.exchange(true))
        return;
    SinaisDeTermino::Terminar(signal);
}

}  // namespace

void InterruptGuard::Install() { SinaisDeTermino::Vigiar(Received); }

InterruptGuard::InterruptGuard()
{
    interrupted = false;
    guarded = true;
}

InterruptGuard::~InterruptGuard() { guarded = false; }

bool InterruptGuard::Interrupted() { return interrupted.load(); }

}  // namespace vela::cli
