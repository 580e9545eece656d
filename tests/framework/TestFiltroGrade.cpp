/*
 * Covers the filter of a grid, from the typed value to the decision on a cell. A value is first
 * turned into a LIKE pattern, the pattern is matched against text, and a condition combines field,
 * operator and value to accept or refuse a cell. The description shown for a condition is checked
 * as well.
 */
#include "framework/FiltroGrade.h"

#include <gtest/gtest.h>

using namespace vela;

namespace {

TEST(FiltroGradeTest, LikeValueLosesQuotesAndBlanksAndGetsPercents)
{
    // A value that already contains a percent sign keeps its own placement, as "%rio" does, while
    // an underscore does not count and "a_c" is still wrapped. An empty value becomes "%%", which
    // matches everything.
    const std::pair<const char *, const char *> cases[] = {
        {"abc", "%abc%"}, {"'abc'", "%abc%"}, {"  São Paulo ", "%São Paulo%"}, {"\"ab%\"", "ab%"}, {"%rio", "%rio"},
        {"", "%%"},       {"a_c", "%a_c%"},
    };
    for (const auto &[valor, padrao] : cases)
        EXPECT_EQ(FiltroGrade::PadraoLike(QString::fromUtf8(valor)), QString::fromUtf8(padrao)) << valor;
}

TEST(FiltroGradeTest, LikeMatchesIgnoringCaseWithItsTwoWildcards)
{
    struct Case {
        const char *texto;
        const char *padrao;
        bool casa;
    };
    // An underscore stands for exactly one character, so "r__" needs three and refuses "RJ". Dots
    // and parentheses are literal, not regular expression syntax.
    const Case cases[] = {
        {"São Paulo", "%paulo%", true},
        {"São Paulo", "sÃO%", true},
        {"São Paulo", "%rio%", false},
        {"RJ", "r_", true},
        {"RJ", "r__", false},
        {"a.b", "a.b", true},
        {"axb", "a.b", false},
        {"(x)", "%(x)%", true},
        {"", "%%", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FiltroGrade::Like(QString::fromUtf8(c.texto), QString::fromUtf8(c.padrao)), c.casa)
            << c.texto << " " << c.padrao;
}

TEST(FiltroGradeTest, ConditionsOnTextAndNumbers)
{
    using O = TOperadorFiltro;
    struct Case {
        O operador;
        const char *valor;
        QVariant celula;
        bool aceita;
    };
    // Case is ignored but accents are not, so "saude" does not find "Saúde". Text that reads as a
    // number is compared by value: 10 is above 9, though it sorts before it as text, and
    // "1.234,50" is read as 1234.5, which 1234.4 is below. Blanks alone count as empty, and the
    // two emptiness operators ignore the value.
    const Case cases[] = {
        {O::Como, "saude", QStringLiteral("Saúde Boa"), false},
        {O::Como, "saúde", QStringLiteral("SAÚDE BOA"), true},
        {O::NaoComo, "boa", QStringLiteral("Saúde Boa"), false},
        {O::Igual, "sp", QStringLiteral("SP"), true},
        {O::Diferente, "sp", QStringLiteral("RJ"), true},
        // Numbers compare as numbers, also in the shown form.
        {O::Maior, "9", QStringLiteral("10"), true},
        {O::Menor, "1.234,50", 1234.4, true},
        {O::MaiorIgual, "1234,5", QStringLiteral("1.234,50"), true},
        {O::MenorIgual, "b", QStringLiteral("A"), true},
        {O::Maior, "b", QStringLiteral("a"), false},
        {O::Vazio, "", QVariant(), true},
        {O::Vazio, "", QStringLiteral("  "), true},
        {O::NaoVazio, "x", QStringLiteral("SP"), true},
        // A value that looks like SQL is only text to compare.
        {O::Igual, "' or 1=1 --", QStringLiteral("SP"), false},
    };
    for (const Case &c : cases) {
        const TCondicaoFiltro condicao{QStringLiteral("campo"), c.operador, QString::fromUtf8(c.valor)};
        EXPECT_EQ(FiltroGrade::Aceita(condicao, c.celula), c.aceita)
            << FiltroGrade::Descricao(condicao, QStringLiteral("campo")).toStdString() << " / "
            << c.celula.toString().toStdString();
    }
    // The description shows the finished pattern, without the typed quotes and with the percent
    // signs added.
    EXPECT_EQ(
        FiltroGrade::Descricao({QStringLiteral("nome"), O::Como, QStringLiteral("'boa'")}, QStringLiteral("Nome")),
        QStringLiteral("Nome como '%boa%'"));
    EXPECT_EQ(FiltroGrade::Descricao({QStringLiteral("nome"), O::Vazio, QString()}, QStringLiteral("Nome")),
              QStringLiteral("Nome está vazio"));
    // The table above uses each of the ten operators at least once; a new one needs a case there
    // too.
    EXPECT_EQ(FiltroGrade::Operadores().size(), 10);
}

}  // namespace
