#pragma once
// Ctrl-C (or SIGTERM, SIGHUP) during a long command. While a guard lives, the first one only
// raises a flag that the running operation reads at its next check (through the progress
// observer), so the operation stops and rolls back; a second one, or one outside a guard,
// ends the program as usual.
namespace vela::cli {

class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

    // Called first thing in main, before any thread exists: the signals are then taken by
    // one watching thread and never interrupt a call of the database engine's threads.
    static void Install();
    // Whether a signal came while the last guard was alive.
    static bool Interrupted();
};

}  // namespace vela::cli
