#pragma once
// The ANS registration of an operator: five digits and a check digit.
#include <QString>

namespace vela::TKRLib {

// The five-digit base (padded; "0" when not numeric) followed by its check digit.
QString RegistroANSComDV(const QString &RegistroANS);
// The check digit alone.
QString DVRegistroANS(const QString &RegistroANS);
// True when the first five characters with their check digit give the whole value.
bool RegistroANSValidar(const QString &RegistroANS);

}  // namespace vela::TKRLib
