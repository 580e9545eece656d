#pragma once
// The automatic recalculation when a quarter is opened: it runs once per operator and
// quarter, as recorded in the operator's ENVIO row with SEQUENCIAL 99999, whose content
// lists (separated by spaces) the quarters already recalculated.
#include "db/ChaveRegistro.h"

#include <QString>
#include <exception>

namespace vela {

class IObserver;

inline constexpr int kSequencialRecalculo = 99999;

// For the registration `chave`: runs the automatic recalculation when the marker
// row does not list the quarter yet, then records it. The run and the marker form one
// transaction, so a failed run is not recorded (and runs again on the next open).
// Returns true when the recalculation ran. A failure raises an Error whose message is
// MensagemErroRecalculo's text.
bool recalcularTotais(const TChaveRegistro &chave, IObserver *observer = nullptr);

// "Ocorreu um erro no processo de Recálculo." with the error's class name and message.
QString MensagemErroRecalculo(const std::exception &error);

}  // namespace vela
