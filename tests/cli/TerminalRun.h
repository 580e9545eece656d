#pragma once
// Runs `vela` as on a terminal: its standard error is a pseudo-terminal, its standard output
// a pipe, so that what a user would see on screen can be checked apart from the output.
#include "common/TestSupport.h"

#include <functional>
#include <sys/types.h>

namespace vela::test {

// Called with the process id and everything written to the terminal so far, each time
// more arrives; a test may send the process a signal from here.
using TerminalWatch = std::function<void(pid_t pid, const QByteArray &terminal)>;

// `columns` gives the terminal a width (0: none, as a terminal that does not say).
CliRun RunVelaOnTerminal(const TempHome &home, const QStringList &arguments, const TerminalWatch &watch = {},
                         unsigned short columns = 0);

}  // namespace vela::test
