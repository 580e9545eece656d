/*
 * Exercises a list that owns its alerts and keeps separate counts of errors and warnings. Alerts
 * come in as plain text, as finished objects or copied from another list, and the tests read back
 * the counts, the fields and the joined message. The last test covers the error text that adds a
 * period and two named amounts.
 */
#include "framework/AlertList.h"

#include <gtest/gtest.h>

using namespace vela;

TEST(AlertList, CountersFollowTheAlerts)
{
    TZNAlertList list;
    EXPECT_FALSE(list.HasError());
    list.AddWarning(QStringLiteral("aviso 1"));
    list.AddWarning(QStringLiteral("aviso 2"), QStringLiteral("mov"));
    EXPECT_FALSE(list.HasError());
    list.AddError(QStringLiteral("erro"));
    list.AddAlert(QStringLiteral("alerta"));
    list.AddAlert(std::unique_ptr<TZNAlert>());  // ignored
    EXPECT_EQ(list.Count(), 4);
    // The plain AddAlert counts as an error, next to the one from AddError. The null pointer adds
    // nothing, which leaves four alerts.
    EXPECT_EQ(list.GetErrorsCount(), 2);
    EXPECT_EQ(list.GetWarningsCount(), 2);
    EXPECT_TRUE(list.HasError());
    EXPECT_EQ(list.At(1).FMoviment, QStringLiteral("mov"));
    EXPECT_EQ(list.At(0).FAlertID, QStringLiteral("0"));
    // Each text is followed by CR LF, including the last one.
    EXPECT_EQ(list.ToStringMessage(), QStringLiteral("aviso 1\r\naviso 2\r\nerro\r\nalerta\r\n"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetErrorsCount(), 0);
    EXPECT_EQ(list.GetWarningsCount(), 0);
    EXPECT_FALSE(list.HasError());
    EXPECT_EQ(list.ToStringMessage(), QString());
}

TEST(AlertList, AddAlertListCopiesEveryFieldAndSetsTheError)
{
    TZNAlertList source;
    auto alert = std::make_unique<TZNAlert>();
    alert->FAlertID = QStringLiteral("07");
    alert->FText = QStringLiteral("texto");
    alert->FField = QStringLiteral("campo");
    alert->FSolution = QStringLiteral("solução");
    alert->FContent = QStringLiteral("conteúdo");
    alert->FMoviment = QStringLiteral("movimento");
    // The list takes ownership, so the local pointer is null afterwards. The alert was given no
    // kind, and the copy is counted as an error below.
    source.AddAlert(std::move(alert));

    TZNAlertList target;
    // Occupies position 0, so the copied alert lands at 1 and must not disturb the existing
    // warning count.
    target.AddWarning(QStringLiteral("antes"));
    target.AddAlertList(source);
    EXPECT_TRUE(target.HasError());
    EXPECT_EQ(target.GetErrorsCount(), 1);
    EXPECT_EQ(target.GetWarningsCount(), 1);
    const TZNAlert &copy = target.At(1);
    EXPECT_EQ(copy.FAlertID, QStringLiteral("07"));
    EXPECT_EQ(copy.FField, QStringLiteral("campo"));
    EXPECT_EQ(copy.FSolution, QStringLiteral("solução"));
    EXPECT_EQ(copy.FContent, QStringLiteral("conteúdo"));
    EXPECT_EQ(copy.FMoviment, QStringLiteral("movimento"));
    // A copy, not a shared object.
    source.Clear();
    EXPECT_EQ(target.At(1).FText, QStringLiteral("texto"));
}

TEST(AlertList, TwoAmountErrorText)
{
    // Amounts appear only when there are values and names for them: no values, or an empty first
    // name, leaves just the text and the period. Otherwise they are rounded to two decimals, so
    // 1234567.891 becomes 1.234.567,89, and 201404 is shown as 2014/04.
    const struct {
        QList<double> values;
        QStringList fields;
        const char *expected;
    } cases[] = {
        {{}, {QStringLiteral("A"), QStringLiteral("B")}, "Totais diferentes\r\nCompetência: 2014/04"},
        {{1.0, 2.0}, {QString(), QStringLiteral("B")}, "Totais diferentes\r\nCompetência: 2014/04"},
        {{1234567.891, -0.5},
         {QStringLiteral("Despesa"), QStringLiteral("Soma")},
         "Totais diferentes\r\nCompetência: 2014/04     Despesa: 1.234.567,89   Soma: -0,50"},
        {{0.0, 1000.0},
         {QStringLiteral("X"), QStringLiteral("Y")},
         "Totais diferentes\r\nCompetência: 2014/04     X: 0,00   Y: 1.000,00"},
    };
    for (const auto &c : cases) {
        TZNAlertList list;
        list.AddError(QStringLiteral("Totais diferentes"), QStringLiteral("201404"), c.values, c.fields);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.At(0).FText, QString::fromUtf8(c.expected));
        EXPECT_TRUE(list.HasError());
    }
}
