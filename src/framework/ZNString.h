#pragma once
// Text helpers, edit masks and the number masks of messages and reports.
#include <QString>
#include <QtGlobal>

namespace vela {

enum class TFormatMask { fmRegistroANS, fmCNPJ, fmCPF, fmCEP, fmTelefone, fmTrimestre, fmHora, fmHoraCurta, fmPlaca };

namespace ZNString {

// Texts equal after trimming, ignoring case.
bool Equals(const QString &a, const QString &b);
// Empty after trimming.
bool Empty(const QString &text);
// Replaces every occurrence of `from`, ignoring case.
QString Replace(const QString &text, const QString &from, const QString &to);
// The edit-mask text of a mask kind ("#####-#;0; " and so on).
QString MaskText(TFormatMask mask);
// Applies an edit mask ("#" digit, "L" letter, ">" upper case; literals inserted; the
// last option character is the blank of an empty position). Separators already in the
// value are dropped first, so "2014/04" and "201404" give the same text.
QString FormatMask(const QString &value, TFormatMask mask);
QString FormatMaskText(const QString &value, const QString &editMask);
// "S"/"N" flags; reading accepts "S", "SIM" and "TRUE" as true.
bool ToBoolean(const QString &flag);
QString FromBoolean(bool value);

}  // namespace ZNString

namespace ZNNumber {

// Formats with a numeric mask such as "###,###,##0" or "###,###,###,##0.00", with the
// Brazilian separators ("." thousands, "," decimals), whatever the machine's locale;
// halves round away from zero on the value's 15 significant digits.
QString FormatFloat(const QString &mask, double value);
// The same for an exact amount in cents.
QString FormatCents(const QString &mask, qint64 cents);
// The same for an integer.
QString FormatInteger(const QString &mask, qint64 value);

}  // namespace ZNNumber

}  // namespace vela
