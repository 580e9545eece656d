/*
 * Checks the table of beneficiary figures that is generated from the movement rows and the lookup
 * that reads it. The fixture saves a small quarter, one test generates the table and queries it,
 * and the other adds a row that contradicts the saved figures and expects generation to fail.
 */
#include "common/TotalsFixture.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "totals/AssistencialBeneficiario.h"

using namespace vela;
using namespace vela::test;

namespace {

class AssistencialBeneficiarioTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        CriarTrimestre();
        // SP and RJ share one key apart from the UF and both carry 50, so they yield a single
        // figure of 50, not 100. With 201402 and contract type 2 that makes the three rows counted
        // below.
        Gravar(Em(QStringLiteral("hospitalar"), QStringLiteral("SP"), QStringLiteral("201401"), 2), 5, 50, 0);
        Gravar(Em(QStringLiteral("hospitalar"), QStringLiteral("RJ"), QStringLiteral("201401"), 2), 3, 50, 0);
        Gravar(Em(QStringLiteral("hospitalar"), QStringLiteral("SP"), QStringLiteral("201402"), 2), 1, 30, 0);
        Gravar(Em(QStringLiteral("fraturaFemur60"), QStringLiteral("SP"), QStringLiteral("201401"), 2, 2), 2, 12, 0);
        Gravar(Em(QStringLiteral("angiologia")), 7, 0, 0);
    }
};

}  // namespace

TEST_F(AssistencialBeneficiarioTest, TableHoldsOneFigurePerItemAndQuarterOfOccurrence)
{
    // A row left by another operator's generation goes: the table holds one quarter only.
    ZNData::Execute(QStringLiteral("insert into assistencial_beneficiario values (\"654321\", \"201401\", 1, 2, "
                                   "\"201401\", \"hospitalar\", 99)"));
    GeraTabelaAssistencial_Beneficiario(Registro());

    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from assistencial_beneficiario")).toInt(), 3);
    struct Case {
        const char *ocorrencia;
        int tipo;
        const char *item;
        int segmentacao;
        qint64 expected;
    };
    // The last three keys have no row in the generated table, and the lookup answers 0 for them.
    const Case cases[] = {{"201401", 1, "hospitalar", 2, 50},     {"201402", 1, "hospitalar", 2, 30},
                          {"201401", 2, "fraturaFemur60", 2, 12}, {"201403", 1, "hospitalar", 2, 0},
                          {"201401", 2, "hospitalar", 2, 0},      {"201401", 1, "angiologia", 1, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(ObtemAssistencial_Beneficiario(Registro(), QString::fromLatin1(c.ocorrencia), c.tipo,
                                                 QString::fromLatin1(c.item), c.segmentacao),
                  c.expected)
            << c.ocorrencia << ' ' << c.tipo << ' ' << c.item;
    }
}

TEST_F(AssistencialBeneficiarioTest, TwoUfsWithDifferentFiguresNameTheKey)
{
    // Inserted directly, because a normal save would spread its figure to the other UF rows and
    // remove the conflict: MG has 40 where SP and RJ have 50.
    Inserir(Em(QStringLiteral("hospitalar"), QStringLiteral("MG"), QStringLiteral("201401"), 2), 1, 40, 0);
    try {
        GeraTabelaAssistencial_Beneficiario(Registro());
        FAIL() << "the disagreement was not reported";
    } catch (const Error &error) {
        const QString expected = QStringLiteral("Erro ao tentar gerar a tabela Assistencial_Beneficiario\r\n"
                                                "Trimestre Ocorrência:201401\r\nTipo Contratação:1\r\n"
                                                "Segmentação: 2\r\nID Item: hospitalar\r\n\r\n");
        EXPECT_TRUE(error.message().startsWith(expected)) << error.message().toStdString();
        // Only the presence of further text is checked, not its wording.
        EXPECT_GT(error.message().size(), expected.size()) << "the engine's message is missing";
    }
}
