#include "cli/InterruptGuard.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

namespace vela::cli {
namespace {

std::atomic<bool> guarded{false};
std::atomic<bool> interrupted{false};

sigset_t InterruptSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

// Waits for Ctrl-C. Inside a guard the first one is a cancel request; otherwise the
// default action ends the program.
void Watch()
{
    const sigset_t set = InterruptSet();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            continue;
        if (guarded.load() && !interrupted.exchange(true))
            continue;
        std::signal(SIGINT, SIG_DFL);
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        std::raise(SIGINT);
    }
}

// Never runs (the signal stays blocked and is taken by Watch), but a handler of our own
// keeps the database client from installing its one, which would shut every connection
// down on Ctrl-C instead of letting the running work roll back.
void Ignored(int) {}

}  // namespace

void InterruptGuard::Install()
{
    struct sigaction action {};
    action.sa_handler = Ignored;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    const sigset_t set = InterruptSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(Watch).detach();
}

InterruptGuard::InterruptGuard()
{
    interrupted = false;
    guarded = true;
}

InterruptGuard::~InterruptGuard() { guarded = false; }

bool InterruptGuard::Interrupted() { return interrupted.load(); }

}  // namespace vela::cli
