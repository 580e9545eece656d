#pragma once
// The message boxes the dialog seam recorded, by text and by caption.
#include <QStringList>

namespace vela::test {

QStringList MensagensGravadas();
QStringList TitulosGravados();

}  // namespace vela::test
