#pragma once
// Helpers shared by the product family: dates to quarters, the open operator and quarter,
// key sequences. Other headers add their own functions to the same namespace.
#include "db/ChaveRegistro.h"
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
// Binds :pid_operadora and :pid_trimestre to the registration's operator and quarter.
void AtribuiOperadoraTrimestre(TZNQuery &Qry, const TChaveRegistro &chave);
// Fills the record from a registration's key and its company name and CNPJ.
void GetOPCPProjetoAtual(TOPCP &opcp, const TChaveRegistro &chave, const QString &razaoSocial, const QString &cnpj);
// The column's next key on the default connection; the column defaults to table + "ID".
qint64 GetSYSSequence(const QString &table, const QString &field = QString());

}  // namespace TKRLib
}  // namespace vela
