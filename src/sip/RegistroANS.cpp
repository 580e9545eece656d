/*
 * Computes and checks the weighted check digit of an operator's registration.
 */
#include "sip/RegistroANS.h"

#include <QRegularExpression>

namespace vela::TKRLib {

QString RegistroANSComDV(const QString &RegistroANS)
{
    QString base = RegistroANS.left(5).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(base).hasMatch())
        base = QStringLiteral("0");
    base = base.rightJustified(5, QLatin1Char('0'));
    static const int weights[] = {6, 5, 4, 3, 2};
    int sum = 0;
    // For 00001 the sum is 1 * 2 = 2, the remainder 2 and the digit 11 - 2 = 9, giving 000019.
    for (int i = 0; i < 5; ++i)
        sum += base.at(i).digitValue() * weights[i];
    // A remainder of 0 gives 1 and a remainder of 1 gives 0, unlike the usual modulo-11 rule.
    const int remainder = sum % 11;
    const int digit = remainder == 0 ? 1 : remainder == 1 ? 0 : 11 - remainder;
    return base + QString::number(digit);
}

QString DVRegistroANS(const QString &RegistroANS) { return RegistroANSComDV(RegistroANS).mid(5, 1); }

// The whole text is compared, so a missing digit, extra characters or a base that had to be padded
// make it false.
bool RegistroANSValidar(const QString &RegistroANS) { return RegistroANSComDV(RegistroANS.left(5)) == RegistroANS; }

}  // namespace vela::TKRLib
