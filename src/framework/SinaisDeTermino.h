#pragma once
// The signals that ask a program to end: Ctrl-C (SIGINT), SIGTERM (kill, a service manager,
// the desktop session at logout) and SIGHUP (the terminal went away).
//
// Left alone, the database client installs handlers of its own for SIGINT and SIGTERM at its
// first connection; they shut every connection down and leave the program running. So the
// programs block these signals in every thread and take them in one watching thread instead.
namespace vela::SinaisDeTermino {

// Called first thing in main, before any other thread exists. Blocks the signals in this and
// every later thread (a program started from here gets them back), installs handlers of our
// own so that the database client never installs its one, and calls `aoReceber` with the
// signal's number, in the watching thread, each time one arrives.
void Vigiar(void (*aoReceber)(int sinal));

// Ends the program as the signal's default action would (from the watching thread).
[[noreturn]] void Terminar(int sinal);

}  // namespace vela::SinaisDeTermino
