#pragma once
// Opens a registration of the main window's data file as the user does: the command
// "Selecionar Operadora e Trimestre..." with this operator and quarter chosen.
#include "app/MainView.h"

#include <QString>

namespace vela::test {

// Whether the quarter is open afterwards.
bool AbrirRegistro(TMainView &window, const QString &registro, const QString &trimestre);

}  // namespace vela::test
