#include "framework/ZNString.h"

#include <QRegularExpression>
#include <cmath>

namespace vela {
namespace ZNString {

bool Equals(const QString &a, const QString &b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

bool Empty(const QString &text) { return text.trimmed().isEmpty(); }

QString Replace(const QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return text;
    QString result = text;
    return result.replace(from, to, Qt::CaseInsensitive);
}

QString MaskText(TFormatMask mask)
{
    switch (mask) {
    case TFormatMask::fmRegistroANS: return QStringLiteral("#####-#;0; ");
    case TFormatMask::fmCNPJ: return QStringLiteral("##.###.###/####-##;0; ");
    case TFormatMask::fmCPF: return QStringLiteral("###.###.###-##;0; ");
    case TFormatMask::fmCEP: return QStringLiteral("#####-###;0; ");
    case TFormatMask::fmTelefone: return QStringLiteral("(##) ####-####;0; ");
    case TFormatMask::fmTrimestre: return QStringLiteral("####/##;0; ");
    case TFormatMask::fmHora: return QStringLiteral("##:##:##;0; ");
    case TFormatMask::fmHoraCurta: return QStringLiteral("##:##;0; ");
    case TFormatMask::fmPlaca: return QStringLiteral(">LLL-####;0; ");
    }
    return {};
}

QString FormatMask(const QString &value, TFormatMask mask) { return FormatMaskText(value, MaskText(mask)); }

QString FormatMaskText(const QString &value, const QString &editMask)
{
    // "pattern;save-literals;blank"
    const QStringList parts = editMask.split(QLatin1Char(';'));
    const QString pattern = parts.value(0);
    const QChar blank = parts.size() > 2 && !parts.at(2).isEmpty() ? parts.at(2).at(0) : QLatin1Char(' ');
    static const QString positions = QStringLiteral("#0 9LlAaCc");
    QString result;
    int next = 0;
    enum { keep, upper, lower } caseMode = keep;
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
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            result += pattern.at(++i);
            continue;
        }
        if (positions.contains(c) && c != QLatin1Char(' ')) {
            QChar out = next < value.size() ? value.at(next++) : blank;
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
    while (digits.size() <= scale)
        digits.prepend(QLatin1Char('0'));
    QString integer = digits.left(digits.size() - scale);
    QString decimals = digits.right(scale);
    integer.remove(QRegularExpression(QStringLiteral("^0+")));
    while (integer.size() < shape.minIntegerDigits)
        integer.prepend(QLatin1Char('0'));
    while (decimals.size() > shape.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (shape.thousands) {
        for (int pos = static_cast<int>(integer.size()) - 3; pos > 0; pos -= 3)
            integer.insert(pos, QLatin1Char('.'));
    }
    QString text = integer;
    if (!decimals.isEmpty())
        text += QLatin1Char(',') + decimals;
    const bool allZero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (negative && !allZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Rounds a scaled integer (scale `from`) to `to` decimals, halves away from zero.
qint64 Rescale(qint64 magnitude, int from, int to)
{
    while (from > to) {
        const qint64 rest = magnitude % 10;
        magnitude = magnitude / 10 + (rest >= 5 ? 1 : 0);
        --from;
    }
    while (from < to) {
        magnitude *= 10;
        ++from;
    }
    return magnitude;
}

}  // namespace

QString FormatFloat(const QString &mask, double value)
{
    const MaskShape shape = ParseMask(mask);
    const double scaled = std::round(std::fabs(value) * std::pow(10.0, shape.maxDecimals));
    const QString digits = QString::number(static_cast<qint64>(scaled));
    return Compose(shape, value < 0, digits, shape.maxDecimals);
}

QString FormatCents(const QString &mask, qint64 cents)
{
    const MaskShape shape = ParseMask(mask);
    const qint64 magnitude = Rescale(cents < 0 ? -cents : cents, 2, shape.maxDecimals);
    return Compose(shape, cents < 0, QString::number(magnitude), shape.maxDecimals);
}

QString FormatInteger(const QString &mask, qint64 value)
{
    const MaskShape shape = ParseMask(mask);
    const qint64 magnitude = value < 0 ? -value : value;
    return Compose(shape, value < 0, QString::number(magnitude) + QString(shape.maxDecimals, QLatin1Char('0')),
                   shape.maxDecimals);
}

}  // namespace ZNNumber
}  // namespace vela
