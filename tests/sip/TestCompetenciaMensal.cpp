/*
 * Checks the arithmetic on months written as text, four digits of year and two of month, with or
 * without a slash between them. The functions are static and are called with plain codes, so the
 * tests share no state and can run in any order. Stepping, listing and counting have to carry over
 * the turn of the year, and month codes also convert to quarters, names and dates. Invalid input
 * is answered in different ways: Validar returns false, GetNomeMes gives an empty name, and a
 * reversed pair raises vela::Error.
 */
#include "framework/Errors.h"
#include "sip/CompetenciaMensal.h"

#include <gtest/gtest.h>

using vela::TCompetenciaMensal;

namespace {

TEST(CompetenciaMensal, NextAndPreviousWrapAtTwelveMonths)
{
    EXPECT_EQ(TCompetenciaMensal::GetProximo(QStringLiteral("201412")), QStringLiteral("201501"));
    EXPECT_EQ(TCompetenciaMensal::GetProximo(QStringLiteral("2014/04")), QStringLiteral("201405"));
    EXPECT_EQ(TCompetenciaMensal::GetAnterior(QStringLiteral("2015/01")), QStringLiteral("201412"));
    // Two steps from 2014/11 reach 2015/01 and the other twelve reach 2016/01; the next line walks
    // the same way back.
    EXPECT_EQ(TCompetenciaMensal::GetNProximo(QStringLiteral("201411"), 14), QStringLiteral("201601"));
    EXPECT_EQ(TCompetenciaMensal::GetNAnterior(QStringLiteral("201601"), 14), QStringLiteral("201411"));
    EXPECT_EQ(TCompetenciaMensal::GetNAnterior(QStringLiteral("201601"), 0), QStringLiteral("201601"));
    EXPECT_EQ(TCompetenciaMensal::GetMes(QStringLiteral("201409")), QStringLiteral("09"));
    EXPECT_EQ(TCompetenciaMensal::GetUltimoDoAnoAtual(QStringLiteral("201409")), QStringLiteral("201412"));
    EXPECT_EQ(TCompetenciaMensal::GetPrimeiroDoAnoAnterior(QStringLiteral("201409")), QStringLiteral("201301"));
    EXPECT_EQ(TCompetenciaMensal::GetUltimoDoAnoAnterior(QStringLiteral("201409")), QStringLiteral("201312"));
}

TEST(CompetenciaMensal, ListsSpanYears)
{
    // The third argument puts the slash in the results, although the limits are given without it.
    // Both limits are part of the list.
    const QStringList list = TCompetenciaMensal::GetLista(QStringLiteral("201411"), QStringLiteral("201502"), true);
    EXPECT_EQ(list, QStringList({QStringLiteral("2014/11"), QStringLiteral("2014/12"), QStringLiteral("2015/01"),
                                 QStringLiteral("2015/02")}));
    // 2010 to 2030 is 21 years with both ends counted, so 252 months.
    EXPECT_EQ(TCompetenciaMensal::GetLista(QStringLiteral("201001"), QStringLiteral("203012")).size(), 21 * 12);
    // Asking for N months gives N + 1 entries, because the starting month is included. The list of
    // previous months also runs from oldest to newest, with the start last.
    EXPECT_EQ(TCompetenciaMensal::GetListaNProximas(QStringLiteral("201412"), 1),
              QStringList({QStringLiteral("201412"), QStringLiteral("201501")}));
    EXPECT_EQ(TCompetenciaMensal::GetListaNAnteriores(QStringLiteral("201501"), 2),
              QStringList({QStringLiteral("201411"), QStringLiteral("201412"), QStringLiteral("201501")}));
}

// The quarterly GetLista answers a reversed pair with an empty list; this one raises. The message
// shows the codes with a slash even though they were passed without one.
TEST(CompetenciaMensal, AReversedListRaisesWithBothCodesFormatted)
{
    try {
        TCompetenciaMensal::GetLista(QStringLiteral("201403"), QStringLiteral("201402"));
        FAIL() << "a reversed month list must raise";
    } catch (const vela::Error &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Competência Inicial maior que Competência final informada no método "
                                 "TCompetenciaMensalBase.GetLista().\r\n\r\nCompetência Inicial: 2014/03\r\n"
                                 "Competência Final: 2014/02"));
    }
}

TEST(CompetenciaMensal, DifferenceCountsMonths)
{
    // The first month is not counted: from 2014/11 to 2015/02 there are 3 steps, and a month to
    // itself is 0.
    EXPECT_EQ(TCompetenciaMensal::GetMesesDiferenca(QStringLiteral("201411"), QStringLiteral("201502")), 3);
    EXPECT_EQ(TCompetenciaMensal::GetMesesDiferenca(QStringLiteral("201411"), QStringLiteral("201411")), 0);
    EXPECT_THROW(TCompetenciaMensal::GetMesesDiferenca(QStringLiteral("201502"), QStringLiteral("201411")),
                 vela::Error);
}

TEST(CompetenciaMensal, ConversionsAndNames)
{
    struct Case {
        const char *month;
        // The quarter keeps the year and takes (month - 1) / 3 + 1 in whole numbers: 09 gives 8 /
        // 3 + 1 = 4 - 1 + 1, that is 2 + 1 = 03.
        const char *quarter;
        const char *name;
        const char *yearAndName;
    };
    const Case cases[] = {
        {"201401", "201401", "Janeiro", "2014/Jan"}, {"201403", "201401", "Março", "2014/Mar"},
        {"201404", "201402", "Abril", "2014/Abr"},   {"201409", "201403", "Setembro", "2014/Set"},
        {"201410", "201404", "Outubro", "2014/Out"}, {"201412", "201404", "Dezembro", "2014/Dez"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month);
        const QString month = QString::fromLatin1(c.month);
        EXPECT_EQ(TCompetenciaMensal::ConverterParaTrimestral(month), QString::fromLatin1(c.quarter));
        // The names need fromUtf8 because of the ç in "Março"; the codes are plain ASCII, so
        // fromLatin1 is enough for them.
        EXPECT_EQ(TCompetenciaMensal::GetNomeMes(month), QString::fromUtf8(c.name));
        EXPECT_EQ(TCompetenciaMensal::GetAnoENomeMes(month), QString::fromUtf8(c.yearAndName));
    }
    EXPECT_EQ(TCompetenciaMensal::GetNomeMes(QStringLiteral("201413")), QString());
    // A month becomes its first day; the way back drops the day, so the 28th gives the same month
    // as the 1st.
    EXPECT_EQ(TCompetenciaMensal::CompetenciaParaData(QStringLiteral("2014/02")), QDate(2014, 2, 1));
    EXPECT_EQ(TCompetenciaMensal::DataParaCompetencia(QDate(2014, 2, 28)), QStringLiteral("201402"));
    EXPECT_EQ(TCompetenciaMensal::DataParaCompetencia(QDate(2014, 2, 28), true), QStringLiteral("2014/02"));
}

TEST(CompetenciaMensal, Validation)
{
    struct Case {
        const char *code;
        bool canBeEmpty;
        bool valid;
    };
    // The pairs 200612/200701 and 209912/210001 mark the limits: 2007 to 2099 is accepted. Months
    // 00 and 13 fail, and "2014/1" fails although it has six characters. An empty code depends
    // only on canBeEmpty.
    const Case cases[] = {
        {"201413", false, false}, {"209912", false, true}, {"", true, true},         {"", false, false},
        {"200612", false, false}, {"200701", false, true}, {"210001", false, false}, {"201400", false, false},
        {"2014/1", false, false}, {"2014", false, false},  {"20140A", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.canBeEmpty ? " (empty allowed)" : ""));
        EXPECT_EQ(TCompetenciaMensal::Validar(QString::fromLatin1(c.code), c.canBeEmpty), c.valid);
    }
}

}  // namespace
