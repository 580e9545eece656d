/*
 * Checks the check digit of an operator's registration number and the validation that builds on
 * it. The tables feed plain strings to the functions, so no data file is needed.
 */
#include "sip/RegistroANS.h"

#include <gtest/gtest.h>

using namespace vela;

namespace {

// The five digits are weighted 6, 5, 4, 3, 2 from the left, and the digit is 11 minus the
// remainder of the sum by 11. For 00001 that is 11 - 2 = 9.
TEST(RegistroANS, CheckDigits)
{
    struct Case {
        const char *base;
        const char *withDigit;
    };
    const Case cases[] = {
        {"00001", "000019"},                         // sum 2, remainder 2
        {"10000", "100005"},                         // sum 6
        {"11000", "110001"},                         // sum 11, remainder 0 gives 1
        {"00040", "000400"},                         // sum 12, remainder 1 gives 0
        {"00005", "000051"},                         // sum 10
        {"  123", "001236"},                         // trimmed and padded: 1*4 + 2*3 + 3*2 = 16, remainder 5
        {"12a45", "000001"},                         // not numeric: "0"
        {"", "000001"},      {"0000123", "000019"},  // only the first five characters count
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(TKRLib::RegistroANSComDV(QString::fromLatin1(c.base)), QString::fromLatin1(c.withDigit));
        EXPECT_EQ(TKRLib::DVRegistroANS(QString::fromLatin1(c.base)), QString::fromLatin1(c.withDigit).right(1));
    }
}

// A valid value has exactly six characters: "0000199" fails although it begins with the valid
// "000019".
TEST(RegistroANS, Validation)
{
    struct Case {
        const char *value;
        bool valid;
    };
    const Case cases[] = {
        {"000019", true}, {"000010", false}, {"100005", true},  {"110001", true},   {"000400", true},
        {"000051", true}, {"00001", false},  {"000018", false}, {"0000199", false}, {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TKRLib::RegistroANSValidar(QString::fromLatin1(c.value)), c.valid);
    }
}

}  // namespace
