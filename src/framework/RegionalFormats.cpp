#include "framework/RegionalFormats.h"

#include <QLocale>

namespace vela::RegionalFormats {

void Apply() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

QString FormatDate(const QDate &date) { return date.toString(ShortDateFormat); }

QString FormatTime(const QTime &time, bool withSeconds)
{
    return time.toString(withSeconds ? LongTimeFormat : ShortTimeFormat);
}

}  // namespace vela::RegionalFormats
