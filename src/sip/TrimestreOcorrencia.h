#pragma once
// Quarter of occurrence of a date (movement import, entry editor).
#include <QDate>
#include <QString>

namespace vela::TVELALib {

// The calendar quarter of the date: AAAA/TT with lIncluirBarra, else AAAATT.
QString DataParaTrimestreOcorrenciaSIP(const QDate &dData, bool lIncluirBarra = false);

}  // namespace vela::TVELALib
