/*
 * Checks the record that joins an operator to a quarter, and the functions that turn dates into
 * quarters. The identifier is built from the record's fields on request and can be split back into
 * them, and GetOPCPProjetoAtual fills a whole record, identifier included.
 */
#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "sip/KRLib.h"
#include "sip/OPCP.h"
#include "sip/TrimestreOcorrencia.h"

#include <gtest/gtest.h>

using namespace vela;

namespace {

TEST(CompetenciaOperadora, OPCPIdentifierIsBuiltAndSplitByPosition)
{
    TOPCP opcp;
    // Six characters of operator, six of quarter, then an optional letter. Setting a field is
    // followed by ConstruirOperadoraCompetenciaID, which renews the identifier.
    opcp.SetOperadoraID(QStringLiteral("000019"));
    opcp.SetCompetencia(QStringLiteral("201404"));
    opcp.ConstruirOperadoraCompetenciaID();
    EXPECT_EQ(opcp.OperadoraCompetenciaID(), QStringLiteral("000019201404"));
    opcp.SetTipoCompetencia(QStringLiteral("T"));
    opcp.ConstruirOperadoraCompetenciaID();
    EXPECT_EQ(opcp.OperadoraCompetenciaID(), QStringLiteral("000019201404T"));

    TOPCP loaded;
    loaded.LoadFromOperadoraCompetenciaID(QStringLiteral("123456201301X"));
    EXPECT_EQ(loaded.OperadoraID(), QStringLiteral("123456"));
    EXPECT_EQ(loaded.Competencia(), QStringLiteral("201301"));
    EXPECT_EQ(loaded.TipoCompetencia(), QStringLiteral("X"));

    // The same object is loaded again on purpose: a shorter identifier has to clear the "X" left
    // by the first one.
    loaded.LoadFromOperadoraCompetenciaID(QStringLiteral("123456201302"));
    EXPECT_EQ(loaded.OperadoraCompetenciaID(), QStringLiteral("123456201302"));
    EXPECT_EQ(loaded.Competencia(), QStringLiteral("201302"));
    EXPECT_TRUE(loaded.TipoCompetencia().isEmpty());
}

TEST(CompetenciaOperadora, CalendarQuarterOfADate)
{
    // February falls in quarter 01 here, by the calendar; DataParaCompetencia of
    // TCompetenciaTrimestral gives 201104 for this date.
    EXPECT_EQ(TVELALib::DataParaTrimestreOcorrenciaSIP(QDate(2012, 2, 15), false), QStringLiteral("201201"));
    EXPECT_EQ(TVELALib::DataParaTrimestreOcorrenciaSIP(QDate(2012, 2, 15), true), QStringLiteral("2012/01"));
    EXPECT_EQ(TKRLib::DataParaCompetenciaTrimestral(QDate(2013, 12, 31)), QStringLiteral("201304"));
    EXPECT_EQ(TKRLib::RetornarTrimestre(QDate(2013, 7, 1)), QStringLiteral("201303"));
    EXPECT_EQ(TKRLib::DDMMAAAA(QStringLiteral("2014-03-09")), QStringLiteral("09/03/2014"));
}

TEST(CompetenciaOperadora, TheRecordIsFilledFromTheRegistrationGiven)
{
    TOPCP opcp;
    // The identifier needs no separate building call after this.
    TKRLib::GetOPCPProjetoAtual(opcp, {QStringLiteral("000019"), QStringLiteral("201404")},
                                QStringLiteral("Saude Boa Ltda"), QStringLiteral("11222333000181"));
    EXPECT_EQ(opcp.OperadoraID(), QStringLiteral("000019"));
    EXPECT_EQ(opcp.Competencia(), QStringLiteral("201404"));
    EXPECT_EQ(opcp.RazaoSocial(), QStringLiteral("Saude Boa Ltda"));
    EXPECT_EQ(opcp.CNPJ(), QStringLiteral("11222333000181"));
    EXPECT_EQ(opcp.OperadoraCompetenciaID(), QStringLiteral("000019201404"));
}

}  // namespace
