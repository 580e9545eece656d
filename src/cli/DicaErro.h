#pragma once
// An error as `vela` prints it: the engine's text, when there is one, after a Portuguese
// sentence, and then the next step on the command line where there is one.
#include <QString>

namespace vela::cli {

QString ComDica(const QString &text);

}  // namespace vela::cli
