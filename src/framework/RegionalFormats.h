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
// A moment as a file header writes it ("2014-07-15T09:05:30") the way people read it
// ("15/07/2014 09:05:30"); a text that is no such moment stays as written.
QString FormatWrittenDateTime(const QString &written);

}  // namespace vela::RegionalFormats
