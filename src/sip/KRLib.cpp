/*
 * Small helpers that mostly forward to the quarter class, the registration key and the key
 * generator. Both date functions make the same call and so give the same quarter code.
 */
#include "sip/KRLib.h"

#include "db/ZNData.h"
#include "sip/CompetenciaTrimestral.h"

namespace vela::TKRLib {

QString DataParaCompetenciaTrimestral(const QDate &Data) { return TCompetenciaTrimestral::DataParaCompetencia2(Data); }

QString RetornarTrimestre(const QDate &DData) { return TCompetenciaTrimestral::DataParaCompetencia2(DData); }

QString DDMMAAAA(const QString &CDataUSA)
{
    // "2024-03-15" becomes "15/03/2024"; text after the tenth character, such as a time, is
    // ignored.
    return CDataUSA.mid(8, 2) + QLatin1Char('/') + CDataUSA.mid(5, 2) + QLatin1Char('/') + CDataUSA.left(4);
}

void AtribuiOperadoraTrimestre(TZNQuery &Qry, const TChaveRegistro &chave) { Qry.Bind(chave.Parametros()); }

void GetOPCPProjetoAtual(TOPCP &opcp, const TChaveRegistro &chave, const QString &razaoSocial, const QString &cnpj)
{
    opcp.SetOperadoraID(chave.operadora);
    opcp.SetCompetencia(chave.trimestre);
    opcp.SetRazaoSocial(razaoSocial);
    opcp.SetCNPJ(cnpj);
    // Called last, once the operator, quarter, company name and CNPJ are all set.
    opcp.ConstruirOperadoraCompetenciaID();
}

qint64 GetSYSSequence(const QString &table, const QString &field)
{
    const TZNGenerator generator;
    return field.isEmpty() ? generator.SYSSequence(table) : generator.SYSSequence(table, field);
}

}  // namespace vela::TKRLib
