/*
 * Checks the arithmetic on quarters written as text, four digits of year and two of quarter, with
 * or without a slash. The functions are static and keep nothing between the calls made here, so
 * each test stands alone. Steps, lists and differences have to agree with each other across the
 * turn of the year. Dates become quarters by two separate rules, and a quarter gives back its
 * first day, last day and closing month. Bad input has several outcomes, from an empty list or
 * text to today's date or a vela::Error, and callers have to tell them apart.
 */
#include "sip/CompetenciaTrimestral.h"
#include "framework/Errors.h"

#include <gtest/gtest.h>

using vela::TCompetenciaTrimestral;

namespace {

// The expected codes have no slash, even where the code given has one.
struct StepCase {
    const char *code;
    const char *next;
    const char *previous;
};

TEST(CompetenciaTrimestral, NextAndPreviousWrapAroundTheYearAndAcceptTheSeparator)
{
    const StepCase cases[] = {
        {"201104", "201201", "201103"},
        {"2012/01", "201202", "201104"},
        {"201202", "201203", "201201"},
        {"000101", "000102", "000004"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TCompetenciaTrimestral::GetProximo(QString::fromLatin1(c.code)), QString::fromLatin1(c.next));
        EXPECT_EQ(TCompetenciaTrimestral::GetAnterior(QString::fromLatin1(c.code)), QString::fromLatin1(c.previous));
    }
}

TEST(CompetenciaTrimestral, StepsOfNQuarters)
{
    // Zero steps give the code back as it came, slash included, while GetProximo drops the slash.
    EXPECT_EQ(TCompetenciaTrimestral::GetNProximo(QStringLiteral("2014/04"), 0), QStringLiteral("2014/04"));
    // One step ends 2014, four more fill 2015, and the sixth is 2016/01.
    EXPECT_EQ(TCompetenciaTrimestral::GetNProximo(QStringLiteral("201403"), 6), QStringLiteral("201601"));
    EXPECT_EQ(TCompetenciaTrimestral::GetNAnterior(QStringLiteral("201601"), 6), QStringLiteral("201403"));
    // 255 quarters are 63 years and 3 quarters: 2012/01 goes back to 1949/01, then to 1948/02.
    EXPECT_EQ(TCompetenciaTrimestral::GetNAnterior(QStringLiteral("201201"), 255), QStringLiteral("194802"));
}

TEST(CompetenciaTrimestral, YearHelpers)
{
    EXPECT_EQ(TCompetenciaTrimestral::GetAno(QStringLiteral("201403")), QStringLiteral("2014"));
    EXPECT_EQ(TCompetenciaTrimestral::GetTrimestre(QStringLiteral("201403")), QStringLiteral("03"));
    // Going from 1000 to 999 must keep the leading zero, or the year would lose its fixed width.
    EXPECT_EQ(TCompetenciaTrimestral::GetAnoAnterior(QStringLiteral("1000/01")), QStringLiteral("0999"));
    EXPECT_EQ(TCompetenciaTrimestral::GetPrimeiroDoAnoAtual(QStringLiteral("201403")), QStringLiteral("201401"));
    EXPECT_EQ(TCompetenciaTrimestral::GetUltimoDoAnoAtual(QStringLiteral("201403")), QStringLiteral("201404"));
    EXPECT_EQ(TCompetenciaTrimestral::GetPrimeiroDoAnoAnterior(QStringLiteral("201403")), QStringLiteral("201301"));
    EXPECT_EQ(TCompetenciaTrimestral::GetUltimoDoAnoAnterior(QStringLiteral("201403")), QStringLiteral("201304"));
    // Every slash goes, not just the one after the year.
    EXPECT_EQ(TCompetenciaTrimestral::ExcluirBarra(QStringLiteral("2014/0/3")), QStringLiteral("201403"));
    EXPECT_EQ(TCompetenciaTrimestral::IncluirBarra(QStringLiteral("201403")), QStringLiteral("2014/03"));
    // Formatting may be repeated: a code that already has its slash doesn't get a second one.
    EXPECT_EQ(TCompetenciaTrimestral::MostrarFormatado(QStringLiteral("201403")), QStringLiteral("2014/03"));
    EXPECT_EQ(TCompetenciaTrimestral::MostrarFormatado(QStringLiteral("2014/03")), QStringLiteral("2014/03"));
}

struct ListCase {
    const char *first;
    const char *last;
    // Decides the form of the results only; the limits can be given either way.
    bool withSlash;
    QStringList expected;
};

TEST(CompetenciaTrimestral, ListsOfQuarters)
{
    // Equal limits give one quarter. A first quarter after the last gives an empty list and no
    // error, both within a year and across two, so a caller can't count on an exception for a
    // reversed pair.
    const ListCase cases[] = {
        {"200201", "200201", false, {QStringLiteral("200201")}},
        {"201203", "201202", false, {}},
        {"201301", "201204", false, {}},
        {"201203", "201301", false, {QStringLiteral("201203"), QStringLiteral("201204"), QStringLiteral("201301")}},
        {"2012/04", "2013/01", true, {QStringLiteral("2012/04"), QStringLiteral("2013/01")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.last);
        EXPECT_EQ(
            TCompetenciaTrimestral::GetLista(QString::fromLatin1(c.first), QString::fromLatin1(c.last), c.withSlash),
            c.expected);
    }
}

TEST(CompetenciaTrimestral, TheEditorsListHas84QuartersIn2010To2030)
{
    const QStringList list = TCompetenciaTrimestral::GetLista(QStringLiteral("201001"), QStringLiteral("203004"), true);
    // 21 years of 4 quarters. This is an ASSERT because first() and last() must not be called on
    // an empty list.
    ASSERT_EQ(list.size(), 84);
    EXPECT_EQ(list.first(), QStringLiteral("2010/01"));
    EXPECT_EQ(list.last(), QStringLiteral("2030/04"));
    // Each entry has to be the successor of the one before, which rules out gaps, repeats and a
    // wrong order in the middle. Only the right side needs its slash removed, since GetProximo
    // already returns none.
    for (qsizetype i = 1; i < list.size(); ++i)
        EXPECT_EQ(TCompetenciaTrimestral::GetProximo(list.at(i - 1)), TCompetenciaTrimestral::ExcluirBarra(list.at(i)));
}

TEST(CompetenciaTrimestral, ListsOfNextAndPreviousQuarters)
{
    // As with months, N quarters give N + 1 entries with the start included, from oldest to newest
    // in both directions; N = 0 leaves the start alone.
    EXPECT_EQ(TCompetenciaTrimestral::GetListaNProximas(QStringLiteral("201204"), 2),
              QStringList({QStringLiteral("201204"), QStringLiteral("201301"), QStringLiteral("201302")}));
    EXPECT_EQ(TCompetenciaTrimestral::GetListaNAnteriores(QStringLiteral("201301"), 1),
              QStringList({QStringLiteral("201204"), QStringLiteral("201301")}));
    EXPECT_EQ(TCompetenciaTrimestral::GetListaNProximas(QStringLiteral("201301"), 0),
              QStringList({QStringLiteral("201301")}));
}

TEST(CompetenciaTrimestral, DifferenceCountsQuartersAndRefusesAReversedPair)
{
    EXPECT_EQ(TCompetenciaTrimestral::GetMesesDiferenca(QStringLiteral("201201"), QStringLiteral("201201")), 0);
    // Despite the name, the unit is the quarter: a full year gives 4, not 12.
    EXPECT_EQ(TCompetenciaTrimestral::GetMesesDiferenca(QStringLiteral("201201"), QStringLiteral("201301")), 4);
    EXPECT_EQ(TCompetenciaTrimestral::GetMesesDiferenca(QStringLiteral("2011/04"), QStringLiteral("201201")), 1);
    try {
        TCompetenciaTrimestral::GetMesesDiferenca(QStringLiteral("201301"), QStringLiteral("201201"));
        FAIL() << "a reversed pair must raise";
    } catch (const vela::Error &error) {
        // The whole text is compared, so any change of wording in the message breaks this test.
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Período Inicial maior que final enviando para método TCompetencia.GetMesesDiferenca()"));
    }
}

struct DateCase {
    QDate date;
    // By this rule a quarter begins to count in its own last month: March to May give 01, June to
    // August 02, September to November 03, December 04. January and February still give 04 of the
    // year before.
    const char *submittable;
    const char *calendar;
};

TEST(CompetenciaTrimestral, TheTwoDateRules)
{
    // The dates sit on both sides of each change. 2012-05-31 gives 201201 by the first rule and
    // 201202 by the calendar; a day later both give 201202. The rules agree only in the last month
    // of a quarter.
    const DateCase cases[] = {
        {QDate(2012, 2, 15), "201104", "201201"},  {QDate(2012, 1, 1), "201104", "201201"},
        {QDate(2012, 3, 1), "201201", "201201"},   {QDate(2012, 5, 31), "201201", "201202"},
        {QDate(2012, 6, 1), "201202", "201202"},   {QDate(2012, 8, 31), "201202", "201203"},
        {QDate(2012, 9, 1), "201203", "201203"},   {QDate(2012, 11, 30), "201203", "201204"},
        {QDate(2012, 12, 31), "201204", "201204"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TCompetenciaTrimestral::DataParaCompetencia(c.date), QString::fromLatin1(c.submittable));
        EXPECT_EQ(TCompetenciaTrimestral::DataParaCompetencia2(c.date), QString::fromLatin1(c.calendar));
    }
    EXPECT_EQ(TCompetenciaTrimestral::DataParaCompetencia(QDate(2012, 2, 15), true), QStringLiteral("2011/04"));
    EXPECT_EQ(TCompetenciaTrimestral::DataParaCompetencia2(QDate(2012, 2, 15), true), QStringLiteral("2012/01"));
}

TEST(CompetenciaTrimestral, FirstAndLastDaysAndClosingMonth)
{
    struct Case {
        const char *code;
        QDate first;
        QDate last;
        // The quarter's last month, three times its number: 02 gives 06, so 201202 becomes 201206.
        const char *month;
        const char *monthName;
    };
    const Case cases[] = {
        {"201201", QDate(2012, 1, 1), QDate(2012, 3, 31), "201203", "MARÇO"},
        {"201202", QDate(2012, 4, 1), QDate(2012, 6, 30), "201206", "JUNHO"},
        {"201203", QDate(2012, 7, 1), QDate(2012, 9, 30), "201209", "SETEMBRO"},
        {"2012/04", QDate(2012, 10, 1), QDate(2012, 12, 31), "201212", "DEZEMBRO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The date functions get the code as written, slash and all; the two month functions get
        // it without the slash.
        const QString code = TCompetenciaTrimestral::ExcluirBarra(QString::fromLatin1(c.code));
        EXPECT_EQ(TCompetenciaTrimestral::CompetenciaParaData(QString::fromLatin1(c.code)), c.first);
        EXPECT_EQ(TCompetenciaTrimestral::GetDataInicioTrimestre(QString::fromLatin1(c.code)), c.first);
        EXPECT_EQ(TCompetenciaTrimestral::GetDataFinalTrimestre(QString::fromLatin1(c.code)), c.last);
        EXPECT_EQ(TCompetenciaTrimestral::ConverterParaMensal(code), QString::fromLatin1(c.month));
        EXPECT_EQ(TCompetenciaTrimestral::GetMesStr(code), QString::fromUtf8(c.monthName));
    }
}

TEST(CompetenciaTrimestral, AQuarterNumberOutsideOneToFour)
{
    // A quarter that doesn't exist gives no error: the date functions return today and the text
    // functions an empty string. A caller has to check the code beforehand, since today's date
    // looks like any valid answer.
    EXPECT_EQ(TCompetenciaTrimestral::GetDataInicioTrimestre(QStringLiteral("201205")), QDate::currentDate());
    EXPECT_EQ(TCompetenciaTrimestral::GetDataFinalTrimestre(QStringLiteral("201200")), QDate::currentDate());
    EXPECT_EQ(TCompetenciaTrimestral::ConverterParaMensal(QStringLiteral("201205")), QString());
    EXPECT_EQ(TCompetenciaTrimestral::GetMesStr(QStringLiteral("201205")), QString());
}

TEST(CompetenciaTrimestral, TextThatIsNotANumberRaisesTheConversionError)
{
    // Letters raise, unlike a number out of range. In the second call only the end of the list is
    // bad, and only in its quarter digits, yet no partial list comes back.
    EXPECT_THROW(TCompetenciaTrimestral::GetProximo(QStringLiteral("20XX01")), vela::Error);
    EXPECT_THROW(TCompetenciaTrimestral::GetLista(QStringLiteral("201201"), QStringLiteral("2012AB")), vela::Error);
}

}  // namespace
