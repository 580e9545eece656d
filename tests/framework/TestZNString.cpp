/*
 * Checks the text helpers of ZNString and the number formatters of ZNNumber. FormatMask picks a
 * ready mask by its enum value, MaskText returns the text of such a mask, and FormatMaskText takes
 * the mask text from the caller. The ZNNumber functions format doubles, whole numbers or cents
 * with a dot between groups and a comma before decimals, whatever the default QLocale says.
 */
#include "framework/ZNString.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vela;

namespace {

TEST(ZNString, TextHelpersIgnoreCaseAndSurroundingBlanks)
{
    EXPECT_TRUE(ZNString::Equals(QStringLiteral("  Por UF "), QStringLiteral("por uf")));
    EXPECT_TRUE(ZNString::Equals(QStringLiteral("AGREGADA-NACIONAL"), QStringLiteral("Agregada-nacional")));
    // Blanks at the ends are ignored, but inner blanks count, so one space and two spaces differ.
    EXPECT_FALSE(ZNString::Equals(QStringLiteral("Por UF"), QStringLiteral("Por  UF")));
    EXPECT_TRUE(ZNString::Empty(QStringLiteral(" \t ")));
    EXPECT_FALSE(ZNString::Empty(QStringLiteral(" x ")));
    EXPECT_EQ(ZNString::Replace(QStringLiteral("Selecionar %Trimestre% e %TRIMESTRE%"), QStringLiteral("%trimestre%"),
                                QStringLiteral("Trimestre")),
              QStringLiteral("Selecionar Trimestre e Trimestre"));
    // An empty search text matches nothing and leaves the input as it is.
    EXPECT_EQ(ZNString::Replace(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(ZNString, Flags)
{
    for (const char *text : {"S", "s", "SIM", "sim", "TRUE", " true "})
        EXPECT_TRUE(ZNString::ToBoolean(QString::fromLatin1(text))) << text;
    // An unrecognised text is false and not an error, and that includes "1", "T" and the empty
    // text.
    for (const char *text : {"N", "NAO", "", "1", "FALSE", "T"})
        EXPECT_FALSE(ZNString::ToBoolean(QString::fromLatin1(text))) << text;
    EXPECT_EQ(ZNString::FromBoolean(true), QStringLiteral("S"));
    EXPECT_EQ(ZNString::FromBoolean(false), QStringLiteral("N"));
}

TEST(ZNString, EveryEditMask)
{
    struct Case {
        TFormatMask mask;
        const char *value;
        const char *expected;
    };
    const Case cases[] = {
        {TFormatMask::fmRegistroANS, "000019", "00001-9"},
        {TFormatMask::fmRegistroANS, "00001", "00001- "},
        {TFormatMask::fmCNPJ, "11222333000181", "11.222.333/0001-81"},
        {TFormatMask::fmCNPJ, "11.222.333/0001-81", "11.222.333/0001-81"},
        {TFormatMask::fmCNPJ, "", "  .   .   /    -  "},
        {TFormatMask::fmCPF, "12345678909", "123.456.789-09"},
        {TFormatMask::fmCEP, "01310100", "01310-100"},
        {TFormatMask::fmTelefone, "1133334444", "(11) 3333-4444"},
        {TFormatMask::fmTrimestre, "201404", "2014/04"},
        {TFormatMask::fmTrimestre, "2014/04", "2014/04"},
        {TFormatMask::fmHora, "235959", "23:59:59"},
        {TFormatMask::fmHoraCurta, "0730", "07:30"},
        {TFormatMask::fmPlaca, "abc1234", "ABC-1234"},
    };
    // Separators already in the value are not doubled: "2014/04" and "201404" give the same
    // result. Places without a character show the mask's blank, so "00001" becomes "00001- ", and
    // the plate mask turns letters into capitals.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " -> " + c.expected);
        EXPECT_EQ(ZNString::FormatMask(QString::fromLatin1(c.value), c.mask), QString::fromLatin1(c.expected));
    }
    // The part after the last semicolon is the character shown in unfilled places, here a space;
    // the next test uses an underscore.
    EXPECT_EQ(ZNString::MaskText(TFormatMask::fmCNPJ), QStringLiteral("##.###.###/####-##;0; "));
    EXPECT_EQ(ZNString::MaskText(TFormatMask::fmPlaca), QStringLiteral(">LLL-####;0; "));
}

TEST(ZNString, MaskWithOtherBlankAndWithoutOptions)
{
    EXPECT_EQ(ZNString::FormatMaskText(QStringLiteral("2014"), QStringLiteral("####/##;0;_")),
              QStringLiteral("2014/__"));
    EXPECT_EQ(ZNString::FormatMaskText(QStringLiteral("000019"), QStringLiteral("#####-#")), QStringLiteral("00001-9"));
    EXPECT_EQ(ZNString::FormatMaskText(QStringLiteral("11222333000181"), QStringLiteral("##.###.###.####/##;0")),
              QStringLiteral("11.222.333.0001/81"));
}

struct NumberCase {
    const char *mask;
    double value;
    const char *expected;
};

TEST(ZNNumber, FloatMasksUseBrazilianSeparators)
{
    // Halves round away from zero as the decimal number is written: 0.125 gives 0,13, and 1.005
    // gives 1,01 although its binary value lies slightly below. Rounding can add a group, as
    // 999.995 becomes 1.000,00, and a negative value that rounds to zero loses its sign.
    const NumberCase cases[] = {
        {"###,###,##0", 0, "0"},
        {"###,###,##0", 999, "999"},
        {"###,###,##0", 1000, "1.000"},
        {"###,###,##0", 60000, "60.000"},
        {"###,###,##0", 1234567.5, "1.234.568"},
        {"###,###,##0", -1234567, "-1.234.567"},
        {"###,###,###,##0.00", 0, "0,00"},
        {"###,###,###,##0.00", 1234567.89, "1.234.567,89"},
        {"###,###,###,##0.00", 1.005, "1,01"},
        {"###,###,###,##0.00", 0.125, "0,13"},
        {"###,###,###,##0.00", 0.004, "0,00"},
        {"###,###,###,##0.00", 0.005, "0,01"},
        {"###,###,###,##0.00", 999.995, "1.000,00"},
        {"###,###,###,##0.00", -0.001, "0,00"},
        {"###,###,###,##0.00", -2.5, "-2,50"},
        {"###,###,###,###,##0.00", 123456789012.34, "123.456.789.012,34"},
        {"0.##", 1.5, "1,5"},
        {"###,##0", 100000, "100.000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(c.value));
        EXPECT_EQ(ZNNumber::FormatFloat(QString::fromLatin1(c.mask), c.value), QString::fromLatin1(c.expected));
    }
}

TEST(ZNNumber, FloatMasksIgnoreTheMachinesLocale)
{
    // A default-constructed QLocale copies the current default. That default is shared by the
    // whole process, so it has to be put back for the tests that follow; a failed EXPECT does not
    // leave the function, so the last line still runs.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ZNNumber::FormatFloat(QStringLiteral("###,###,###,##0.00"), 1234.5), QStringLiteral("1.234,50"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), 1234), QStringLiteral("1.234"));
    QLocale::setDefault(previous);
}

TEST(ZNNumber, CentsAndIntegersAreExact)
{
    const QString mask = QStringLiteral("###,###,###,##0.00");
    // This value is beyond 2^53, where a double no longer holds each integer, so the cents have to
    // stay in integer arithmetic.
    EXPECT_EQ(ZNNumber::FormatCents(mask, 123456789012345678LL), QStringLiteral("1.234.567.890.123.456,78"));
    EXPECT_EQ(ZNNumber::FormatCents(mask, -5), QStringLiteral("-0,05"));
    EXPECT_EQ(ZNNumber::FormatCents(mask, 0), QStringLiteral("0,00"));
    // Without decimals in the mask the cents are rounded: 150 is 1.50 and gives 2, while -149 is
    // -1.49 and gives -1.
    EXPECT_EQ(ZNNumber::FormatCents(QStringLiteral("###,###,##0"), 150), QStringLiteral("2"));
    EXPECT_EQ(ZNNumber::FormatCents(QStringLiteral("###,###,##0"), -149), QStringLiteral("-1"));
    EXPECT_EQ(ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), 99999), QStringLiteral("99.999"));
    // FormatInteger takes whole units, so the mask's decimals are filled with zeros and the number
    // is not divided by 100.
    EXPECT_EQ(ZNNumber::FormatInteger(mask, -1000000), QStringLiteral("-1.000.000,00"));
}

}  // namespace
