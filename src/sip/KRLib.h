#pragma once
// Helpers shared by the product family: dates to quarters, the open operator and quarter,
// key sequences. Other headers add their own functions to the same namespace.
#include "sip/OPCP.h"

#include <QDate>
#include <QString>

namespace vela {

class TZNQuery;

namespace TKRLib {

// The calendar quarter of a date, AAAATT.
QString DataParaCompetenciaTrimestral(const QDate &Data);
QString RetornarTrimestre(const QDate &DData);
// "AAAA-MM-DD" to "DD/MM/AAAA", by position.
QString DDMMAAAA(const QString &CDataUSA);
// Binds :pid_operadora and :pid_trimestre to the open operator and quarter (application
// variables "id_operadora" and "id_trimestre").
void AtribuiOperadoraTrimestre(TZNQuery &Qry);
// Fills the record from the application variables of the open registration.
void GetOPCPProjetoAtual(TOPCP &opcp);
// The column's next key on the default connection; the column defaults to table + "ID".
qint64 GetSYSSequence(const QString &table, const QString &field = QString());

}  // namespace TKRLib
}  // namespace vela
