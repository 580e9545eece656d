/*
 * Checks that after RegionalFormats::Apply dates and times take the Brazilian form, and that a
 * default-constructed QLocale uses a comma for decimals and a dot for groups.
 */
#include "framework/RegionalFormats.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vela;

TEST(RegionalFormats, AreBrazilianWhateverTheMachine)
{
    RegionalFormats::Apply();
    EXPECT_EQ(RegionalFormats::FormatDate(QDate(2014, 3, 7)), QStringLiteral("07/03/2014"));
    EXPECT_EQ(RegionalFormats::FormatTime(QTime(9, 5, 3)), QStringLiteral("09:05:03"));
    EXPECT_EQ(RegionalFormats::FormatTime(QTime(21, 5, 3), false), QStringLiteral("21:05"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(QLocale().groupSeparator(), QStringLiteral("."));
}
