/*
 * Formats text through edit masks and numbers through numeric masks, next to a few tolerant text
 * comparisons. FormatMask looks up a pattern and hands it to FormatMaskText, which fills the
 * pattern's positions from the bare value. The three number formatters share one path: ParseMask
 * turns the mask into a MaskShape, the formatter reduces its value to a digit string scaled by the
 * mask's decimals, and Compose adds sign, separators and padding. Rounding is finished before
 * Compose, which cuts no digit other than zeros.
 */
#include "framework/ZNString.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vela {
namespace ZNString {

bool Equals(const QString &a, const QString &b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

bool Empty(const QString &text) { return text.trimmed().isEmpty(); }

QString Replace(const QString &text, const QString &from, const QString &to)
{
    // QString::replace would insert the replacement around every character if the search text were
    // empty.
    if (from.isEmpty())
        return text;
    QString result = text;
    return result.replace(from, to, Qt::CaseInsensitive);
}

QString MaskText(TFormatMask mask)
{
    switch (mask) {
    case TFormatMask::fmRegistroANS:
        return QStringLiteral("#####-#;0; ");
    case TFormatMask::fmCNPJ:
        return QStringLiteral("##.###.###/####-##;0; ");
    case TFormatMask::fmCPF:
        return QStringLiteral("###.###.###-##;0; ");
    case TFormatMask::fmCEP:
        return QStringLiteral("#####-###;0; ");
    case TFormatMask::fmTelefone:
        return QStringLiteral("(##) ####-####;0; ");
    case TFormatMask::fmTrimestre:
        return QStringLiteral("####/##;0; ");
    case TFormatMask::fmHora:
        return QStringLiteral("##:##:##;0; ");
    case TFormatMask::fmHoraCurta:
        return QStringLiteral("##:##;0; ");
    case TFormatMask::fmPlaca:
        return QStringLiteral(">LLL-####;0; ");
    }
    return {};
}

QString FormatMask(const QString &value, TFormatMask mask) { return FormatMaskText(value, MaskText(mask)); }

QString FormatMaskText(const QString &value, const QString &editMask)
{
    // "pattern;save-literals;blank". The value's own separators (a CNPJ typed as
    // 11.222.333/0001-81, a quarter as 2014/04) are dropped, so that formatted and bare
    // values give the same text.
    QString raw;
    for (QChar c : value) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' '))
            raw += c;
    }
    const QStringList parts = editMask.split(QLatin1Char(';'));
    const QString pattern = parts.value(0);
    const QChar blank = parts.size() > 2 && !parts.at(2).isEmpty() ? parts.at(2).at(0) : QLatin1Char(' ');
    static const QString positions = QStringLiteral("#0 9LlAaCc");
    QString result;
    int next = 0;
    enum { keep, upper, lower } caseMode = keep;
    // Positions take the next character without checking its kind, so a digit can land on an L.
    // 12345678901 under the CPF pattern gives 123.456.789-01, and abc1234 under >LLL-#### gives
    // ABC-1234. A short value leaves blanks in the remaining positions while the literals still
    // appear; characters beyond the last position are dropped.
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('>')) {
            caseMode = upper;
            continue;
        }
        if (c == QLatin1Char('<')) {
            caseMode = lower;
            continue;
        }
        // A backslash makes the next pattern character a literal, even one that would otherwise be
        // a position or a case switch.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            result += pattern.at(++i);
            continue;
        }
        if (positions.contains(c) && c != QLatin1Char(' ')) {
            QChar out = next < raw.size() ? raw.at(next++) : blank;
            if (caseMode == upper)
                out = out.toUpper();
            else if (caseMode == lower)
                out = out.toLower();
            result += out;
        } else {
            result += c;
        }
    }
    return result;
}

bool ToBoolean(const QString &flag)
{
    const QString value = flag.trimmed().toUpper();
    // Any other text, an empty one included, reads as false.
    return value == QLatin1String("S") || value == QLatin1String("SIM") || value == QLatin1String("TRUE");
}

QString FromBoolean(bool value) { return value ? QStringLiteral("S") : QStringLiteral("N"); }

}  // namespace ZNString

namespace ZNNumber {
namespace {

struct MaskShape {
    bool thousands = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// The mask ###,###,##0.00 gives thousands, one integer digit at least and exactly two decimals;
// 0.0# gives one to two decimals. The number of # signs before the dot sets no limit on the
// integer part.
MaskShape ParseMask(const QString &mask)
{
    MaskShape shape;
    const int dot = mask.indexOf(QLatin1Char('.'));
    const QString integerPart = dot < 0 ? mask : mask.left(dot);
    const QString decimalPart = dot < 0 ? QString() : mask.mid(dot + 1);
    shape.thousands = integerPart.contains(QLatin1Char(','));
    shape.minIntegerDigits = static_cast<int>(integerPart.count(QLatin1Char('0')));
    for (QChar c : decimalPart) {
        if (c == QLatin1Char('0')) {
            ++shape.maxDecimals;
            // A zero also makes the optional decimals before it required, so .#0 asks for two.
            shape.minDecimals = shape.maxDecimals;
        } else if (c == QLatin1Char('#')) {
            ++shape.maxDecimals;
        }
    }
    return shape;
}

// digits: the absolute value as decimal digits scaled by 10^scale.
QString Compose(const MaskShape &shape, bool negative, QString digits, int scale)
{
    // Leaves at least one digit before the decimals: 5 at scale 2 becomes 005, split into 0 and
    // 05.
    while (digits.size() <= scale)
        digits.prepend(QLatin1Char('0'));
    QString integer = digits.left(digits.size() - scale);
    QString decimals = digits.right(scale);
    qsizetype zeros = 0;
    while (zeros < integer.size() && integer.at(zeros) == QLatin1Char('0'))
        ++zeros;
    // Leading zeros go first and the mask's minimum is restored after, so 0.05 shows as 0,05 under
    // 0.00 but as ,05 under #.00.
    integer.remove(0, zeros);
    while (integer.size() < shape.minIntegerDigits)
        integer.prepend(QLatin1Char('0'));
    while (decimals.size() > shape.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (shape.thousands) {
        // Working from the right keeps the positions still to come valid: 1234567 becomes
        // 1234.567, then 1.234.567.
        for (int pos = static_cast<int>(integer.size()) - 3; pos > 0; pos -= 3)
            integer.insert(pos, QLatin1Char('.'));
    }
    QString text = integer;
    if (!decimals.isEmpty())
        text += QLatin1Char(',') + decimals;
    // A negative value that rounded to zero shows no sign: -0.004 with two decimals gives 0,00.
    const bool allZero = std::none_of(digits.cbegin(), digits.cend(),
                                      [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (negative && !allZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Adds one to a decimal digit string when `carry` is set.
QString IncrementIf(QString digits, bool carry)
{
    // The carry runs left through the nines: 129 becomes 130. If it passes the first digit the
    // string grows, so 999 becomes 1000.
    for (auto i = digits.size() - 1; carry && i >= 0; --i) {
        if (digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            carry = false;
        }
    }
    return carry ? QLatin1Char('1') + digits : digits;
}

// Rounds a scaled integer (scale `from`) to `to` decimals in one step, halves away from
// zero (rounding digit by digit would turn 1,49 into 2).
qint64 Rescale(qint64 magnitude, int from, int to)
{
    qint64 factor = 1;
    for (int i = to; i < from; ++i)
        factor *= 10;
    // Compares twice the remainder with the factor: 149 cents to no decimals leaves 49, and 98 is
    // below 100, so the result is 1; 150 gives 2.
    if (from > to)
        return magnitude / factor + (magnitude % factor * 2 >= factor ? 1 : 0);
    for (int i = from; i < to; ++i)
        magnitude *= 10;
    return magnitude;
}

}  // namespace

QString FormatFloat(const QString &mask, double value)
{
    const MaskShape shape = ParseMask(mask);
    if (!std::isfinite(value))
        return QString::number(value);
    // Round the value's 15 significant decimal digits, not its binary form, so that
    // 1.005 shows as 1,01 and 0.125 as 0,13.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±x
    const int exponent = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt();
    QString mantissa = scientific.left(scientific.indexOf(QLatin1Char('e'))).remove(QLatin1Char('.'));
    // For 1234.567 and two decimals the exponent is 3, so 6 digits are kept: 123456. The next
    // digit, 7, rounds them up to 123457, which Compose shows as 1.234,57 under a mask with
    // thousands.
    const int kept = exponent + 1 + shape.maxDecimals;  // digits left of the cut
    QString digits;
    // The whole value lies below the last decimal shown. With two decimals, 0.005 has kept at 0
    // and a first digit of 5, so it becomes one unit, 0,01; 0.0009 has kept at -1 and gives zero.
    if (kept <= 0) {
        digits = QStringLiteral("0");
        if (kept == 0 && mantissa.at(0) >= QLatin1Char('5'))
            digits = QStringLiteral("1");
    } else {
        // The mantissa holds 15 digits; zeros are added so that the digit after the cut can be
        // read for larger values or longer masks.
        while (mantissa.size() <= kept)
            mantissa.append(QLatin1Char('0'));
        digits = IncrementIf(mantissa.left(kept), mantissa.at(kept) >= QLatin1Char('5'));
    }
    return Compose(shape, value < 0, digits, shape.maxDecimals);
}

QString FormatCents(const QString &mask, qint64 cents)
{
    const MaskShape shape = ParseMask(mask);
    // Integer arithmetic throughout keeps the amount exact. Rounding works on the magnitude, so
    // -150 under the mask 0 gives -2.
    const qint64 magnitude = Rescale(cents < 0 ? -cents : cents, 2, shape.maxDecimals);
    return Compose(shape, cents < 0, QString::number(magnitude), shape.maxDecimals);
}

QString FormatInteger(const QString &mask, qint64 value)
{
    const MaskShape shape = ParseMask(mask);
    const qint64 magnitude = value < 0 ? -value : value;
    // An integer has no decimals of its own, so zeros bring it to the mask's scale: 7 under 0.00
    // becomes 700 and shows as 7,00.
    return Compose(shape, value < 0, QString::number(magnitude) + QString(shape.maxDecimals, QLatin1Char('0')),
                   shape.maxDecimals);
}

}  // namespace ZNNumber
}  // namespace vela
