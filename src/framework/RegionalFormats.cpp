/*
 * Formats dates and times with fixed patterns, and sets the default locale that later
 * default-built QLocale objects take.
 */
#include "framework/RegionalFormats.h"

#include <QDateTime>
#include <QLocale>

namespace vela::RegionalFormats {

void Apply() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

QString FormatDate(const QDate &date) { return date.toString(ShortDateFormat); }

QString FormatTime(const QTime &time, bool withSeconds)
{
    return time.toString(withSeconds ? LongTimeFormat : ShortTimeFormat);
}

QString FormatWrittenDateTime(const QString &written)
{
    // The time is not converted to the local zone: "2014-07-15T09:05:30Z" also reads 09:05:30.
    const QDateTime moment = QDateTime::fromString(written, Qt::ISODate);
    return moment.isValid() ? FormatDate(moment.date()) + QLatin1Char(' ') + FormatTime(moment.time()) : written;
}

}  // namespace vela::RegionalFormats
