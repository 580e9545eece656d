/*
 * Runs tables of inputs through the static checks of ZNValid and compares the returned flag and,
 * except for dates, the text left in GetErrors. That text is state shared between calls, so it is
 * read right after the check it belongs to. A valid row expects empty text even straight after a
 * failing row, so a check has to replace the earlier message, not add to it. SCOPED_TRACE puts the
 * input in the failure output, since the rows of a table share the same EXPECT lines.
 */
#include "framework/ZNValid.h"

#include <gtest/gtest.h>

using namespace vela;

namespace {

struct CNPJCase {
    const char *value;
    bool required;
    bool valid;
    const char *error;
};

TEST(ZNValid, CNPJ)
{
    // The check digits are modulo 11 sums: for 112223330001 the first sum is 102, remainder 3,
    // digit 8; the second is 120, remainder 10, digit 1, hence 81. All zeros would satisfy that
    // sum and needs a refusal of its own. The 15-digit row fails although its first 14 digits are
    // a valid number. An empty value is invalid either way; `required` only changes the message.
    const CNPJCase cases[] = {
        {"11222333000181", false, true, ""},
        {"11.222.333/0001-81", false, true, ""},
        {"11222333000182", false, false, "O CNPJ 11.222.333.0001/82 é inválido."},
        {"11.222.333/0001-91", false, false, "O CNPJ 11.222.333.0001/91 é inválido."},
        {"00000000000000", false, false, "O CNPJ 00.000.000.0000/00 é inválido."},
        {"00.000.000/0000-00", false, false, "O CNPJ 00.000.000.0000/00 é inválido."},
        {"1122233300018", false, false, "CNPJ inválido, deve ter no minímo 14 dígitos."},
        {"", false, false, "CNPJ inválido, deve ter no minímo 14 dígitos."},
        {"", true, false, "O preenchimento do campo CNPJ é obrigatório"},
        {"1122233300018A", false, false, "O CNPJ 11.222.333.0001/8A é inválido."},
        {"112223330001810", false, false, "O CNPJ 11.222.333.0001/81 é inválido."},
        {"04252011000110", false, true, ""},
        {"60701190000104", false, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ZNValid::ValidCNPJ(QString::fromLatin1(c.value), c.required), c.valid);
        EXPECT_EQ(ZNValid::GetErrors(), QString::fromUtf8(c.error));
        EXPECT_EQ(ZNValid::HasErrors(), !c.valid);
    }
}

struct NameCase {
    const char *value;
    bool valid;
    const char *error;
};

TEST(ZNValid, CompanyName)
{
    // Unlike a CNPJ, an empty name is valid when not required. The character rows pin the accepted
    // set exactly: "[" is refused while "]" and the backslash pass, and Ñ is refused while Ú and ã
    // pass.
    const NameCase cases[] = {
        {"Saude", false, "Razão Social deve ter mais de uma palavra."},
        {"Saude Boa", true, ""},
        {"Saude  Boa", false,
         "Mais de um espaço entre palavras e/ou espaços no final ou início do Nome.\r\nInformado: Saude  Boa"},
        {"SAÚDE ÚNICA LTDA", true, ""},
        {"Clínica São João & Cia. Ltda - ME", true, ""},
        {"Saude [Boa]", false, "Caractere \"[\" inválido no Nome.\r\nInformado: Saude [Boa]"},
        {"Saude *Boa", false, "Caractere \"*\" inválido no Nome.\r\nInformado: Saude *Boa"},
        {"Saude Boa] \\ 2", true, ""},
        {"Saude Ñandu", false, "Caractere \"Ñ\" inválido no Nome.\r\nInformado: Saude Ñandu"},
        {"Saude Boa€", false, "Caractere \"€\" inválido no Nome.\r\nInformado: Saude Boa€"},
        {"", true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // The accented rows need fromUtf8: read as Latin-1, each accented letter would become two
        // characters.
        EXPECT_EQ(ZNValid::ValidRazaoSocial(QString::fromUtf8(c.value), false), c.valid);
        EXPECT_EQ(ZNValid::GetErrors(), QString::fromUtf8(c.error));
    }
    EXPECT_FALSE(ZNValid::ValidRazaoSocial(QString(), true));
    EXPECT_EQ(ZNValid::GetErrors(), QStringLiteral("O preenchimento do campo Razão Social é obrigatório"));
}

TEST(ZNValid, NameRuleNamesTheField)
{
    EXPECT_FALSE(ZNValid::ValidNameStNome60(QStringLiteral("Operadora"), QStringLiteral("Nome Fantasia")));
    EXPECT_EQ(ZNValid::GetErrors(),
              QStringLiteral("Nome Fantasia deve ter mais de uma palavra.\r\nInformado: Operadora"));
    // A trailing space is refused. The next call must then clear the message this one leaves.
    EXPECT_FALSE(ZNValid::ValidNameStNome60(QStringLiteral("Operadora "), QStringLiteral("Nome")));
    EXPECT_TRUE(ZNValid::ValidNameStNome60(QStringLiteral("A B"), QStringLiteral("Nome")));
    EXPECT_TRUE(ZNValid::GetErrors().isEmpty());
    EXPECT_FALSE(ZNValid::HasErrors());
}

TEST(ZNValid, Dates)
{
    struct Case {
        const char *value;
        bool canEmpty;
        bool valid;
    };
    // Dates are day first, from 01/01/1900 on, and one-digit days and months pass. Blanks count as
    // empty, but `canEmpty` does not excuse text that is no date.
    const Case cases[] = {
        {"31/12/1899", false, false},
        {"01/01/1900", false, true},
        {"29/02/2012", false, true},
        {"29/02/2013", false, false},
        {"1/2/2012", false, true},
        {"2012-02-01", false, false},
        {"", true, true},
        {"", false, false},
        {"  ", true, true},
        {"abc", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ZNValid::ValidDate(QString::fromLatin1(c.value), c.canEmpty), c.valid);
    }
}

}  // namespace
