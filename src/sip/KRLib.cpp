#include "sip/KRLib.h"

#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "sip/CompetenciaTrimestral.h"

namespace vela::TKRLib {

QString DataParaCompetenciaTrimestral(const QDate &Data) { return TCompetenciaTrimestral::DataParaCompetencia2(Data); }

QString RetornarTrimestre(const QDate &DData) { return TCompetenciaTrimestral::DataParaCompetencia2(DData); }

QString DDMMAAAA(const QString &CDataUSA)
{
    return CDataUSA.mid(8, 2) + QLatin1Char('/') + CDataUSA.mid(5, 2) + QLatin1Char('/') + CDataUSA.left(4);
}

void AtribuiOperadoraTrimestre(TZNQuery &Qry)
{
    const TZNApplication &app = TZNApplication::GetInstance();
    Qry.Bind(QStringLiteral("pid_operadora"), app.GetVar(QStringLiteral("id_operadora")).toString());
    Qry.Bind(QStringLiteral("pid_trimestre"), app.GetVar(QStringLiteral("id_trimestre")).toString());
}

void GetOPCPProjetoAtual(TOPCP &opcp)
{
    const TZNApplication &app = TZNApplication::GetInstance();
    opcp.SetOperadoraID(app.GetVar(QStringLiteral("ID_Operadora")).toString());
    opcp.SetCompetencia(app.GetVar(QStringLiteral("ID_trimestre")).toString());
    opcp.SetRazaoSocial(app.GetVar(QStringLiteral("nome_operadora")).toString());
    opcp.SetCNPJ(app.GetVar(QStringLiteral("cnpj_operadora")).toString());
    opcp.ConstruirOperadoraCompetenciaID();
}

qint64 GetSYSSequence(const QString &table, const QString &field)
{
    const TZNGenerator generator;
    return field.isEmpty() ? generator.SYSSequence(table) : generator.SYSSequence(table, field);
}

}  // namespace vela::TKRLib
