#pragma once
// The program's fixed regional formats, independent of the machine's locale.
#include <QDate>
#include <QString>
#include <QTime>

namespace vela::RegionalFormats {

inline const QString ShortDateFormat = QStringLiteral("dd/MM/yyyy");
inline const QString ShortTimeFormat = QStringLiteral("HH:mm");
inline const QString LongTimeFormat = QStringLiteral("HH:mm:ss");

// Sets the default locale to Brazilian Portuguese ("," decimals, "." thousands).
void Apply();
QString FormatDate(const QDate &date);
QString FormatTime(const QTime &time, bool withSeconds = true);

}  // namespace vela::RegionalFormats
