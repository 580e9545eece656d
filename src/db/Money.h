#pragma once
// Exact amounts: DECIMAL(15,2) values are held as integer cents. The SQL driver hands
// decimals over as doubles, from which llround(x*100) recovers the exact cents; amounts
// are bound as decimal text, never as doubles.
#include <QString>
#include <QVariant>
#include <cmath>

namespace vela {

using Cents = qint64;

inline Cents CentsFromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    return static_cast<Cents>(std::llround(value.toDouble() * 100.0));
}

// "1234567.89", "-0.05": the form the database takes without loss.
inline QString CentsToDecimalText(Cents cents)
{
    const Cents magnitude = cents < 0 ? -cents : cents;
    QString text = QString::number(magnitude / 100) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace vela
