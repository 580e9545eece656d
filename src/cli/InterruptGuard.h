#pragma once
// Ctrl-C during a long command. While a guard lives, the first Ctrl-C only raises a flag
// that the running operation reads at its next check (through the progress observer), so
// the operation stops and rolls back; a second Ctrl-C, or one outside a guard, ends the
// program as usual.
namespace vela::cli {

class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

    // Called first thing in main, before any thread exists: Ctrl-C is then taken by one
    // watching thread and never interrupts a call of the database engine's threads.
    static void Install();
    // Whether Ctrl-C was pressed while the last guard was alive.
    static bool Interrupted();
};

}  // namespace vela::cli
