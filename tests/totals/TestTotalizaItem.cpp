#include "common/TotalsFixture.h"

#include "db/DBConnection.h"
#include "totals/TotalizaItem.h"

#include <functional>

using namespace vela;
using namespace vela::test;

namespace {

class TotalizaItemTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        CriarTrimestre();
    }
};

}  // namespace

// Saving, changing and deleting a leaf updates the sub-item figures and totals of every
// ancestor at the key of the edit, and the item rows of the item and its ancestors.
TEST_F(TotalizaItemTest, LeafEditsReachEveryAncestorExactly)
{
    struct Step {
        const char *what;
        std::optional<qint64> eventos;  // nullopt: delete the row
        Cents despesa;
    };
    const Step steps[] = {{"save 10", 10, 150025}, {"change to 4", 4, 99}, {"delete", std::nullopt, 0}};
    const TChaveLinha leaf = Em(QStringLiteral("angiologia"));
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.eventos)
            Gravar(leaf, *step.eventos, 0, step.despesa);
        else
            Excluir(leaf);
        const qint64 eventos = step.eventos.value_or(0);
        for (const char *ancestor : {"consultasMedicasAmb", "consultasMedicas"}) {
            SCOPED_TRACE(ancestor);
            const std::optional<TLinha> row = Linha(Em(QString::fromLatin1(ancestor)));
            // Ancestor rows stay (own figures null) until a recalculation removes them.
            ASSERT_TRUE(row.has_value());
            EXPECT_FALSE(row->eventos.has_value());
            EXPECT_EQ(row->siEventos, eventos);
            EXPECT_EQ(row->ttEventos, eventos);
            EXPECT_EQ(row->siDespesa, step.despesa);
            EXPECT_EQ(row->ttDespesa, step.despesa);
        }
        for (const char *item : {"angiologia", "consultasMedicasAmb", "consultasMedicas"}) {
            SCOPED_TRACE(item);
            EXPECT_EQ(TotalItem(1, 1, QString::fromLatin1(item)), (TTotalItem{eventos, 0, step.despesa}));
        }
        EXPECT_EQ(Linha(leaf).has_value(), step.eventos.has_value());
    }
}

// Sub-item figures add up over several leaves and UFs; each UF keeps its own ancestor rows.
TEST_F(TotalizaItemTest, AncestorsSumSeveralLeavesPerKey)
{
    Gravar(Em(QStringLiteral("angiologia")), 10, 0, 1000);
    Gravar(Em(QStringLiteral("cardiologia")), 7, 0, 250);
    Gravar(Em(QStringLiteral("cardiologia"), QStringLiteral("RJ")), 3, 0, 5);
    Gravar(Em(QStringLiteral("consultaMedProntSoc")), 2, 0, 1);

    EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicasAmb")))->ttEventos, 17);
    EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicas")))->ttEventos, 19);
    EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicas")))->ttDespesa, 1251);
    EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicas"), QStringLiteral("RJ")))->ttEventos, 3);
    EXPECT_EQ(TotalItem(1, 1, QStringLiteral("consultasMedicas")), (TTotalItem{22, 0, 1256}));
    EXPECT_EQ(TotalItem(1, 1, QStringLiteral("cardiologia")), (TTotalItem{10, 0, 255}));
    // Another contract type is another structure: untouched.
    EXPECT_EQ(TotalItem(2, 1, QStringLiteral("consultasMedicas")), (TTotalItem{0, 0, 0}));
}

// Events of hospital items reach every ancestor except `internacoes`.
TEST_F(TotalizaItemTest, InternmentItemsNeverReachInternacoes)
{
    struct Case {
        const char *item;
        std::vector<const char *> ancestors;
    };
    const Case cases[] = {{"clinica", {"tipoInternacao"}},
                          {"cirurgiaBariatrica", {"cirurgica", "tipoInternacao"}},
                          {"hospitalSaudeMental", {"hospitalDia", "regimeInternacao"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const TChaveLinha key = Em(QString::fromLatin1(c.item), QStringLiteral("SP"), QStringLiteral("201401"), 2);
        Gravar(key, 6, 0, 12345);
        for (const char *ancestor : c.ancestors) {
            const std::optional<TLinha> row =
                Linha(Em(QString::fromLatin1(ancestor), QStringLiteral("SP"), QStringLiteral("201401"), 2));
            ASSERT_TRUE(row.has_value()) << ancestor;
            EXPECT_EQ(row->siEventos, 6) << ancestor;
            EXPECT_EQ(row->siDespesa, 12345) << ancestor;
        }
        EXPECT_FALSE(Linha(Em(QStringLiteral("internacoes"), QStringLiteral("SP"), QStringLiteral("201401"), 2)));
        EXPECT_EQ(TotalItem(1, 2, QStringLiteral("internacoes")), (TTotalItem{}));
        Excluir(key);
    }
}

// Beneficiaries are one national figure per quarter of occurrence: written into every UF
// row, never rolled up, counted once per quarter of occurrence in the item total.
TEST_F(TotalizaItemTest, BeneficiariesAreNationalAndNeverRolledUp)
{
    auto hospitalar = [](const char *uf, const char *ocorrencia) {
        return Em(QStringLiteral("hospitalar"), QString::fromLatin1(uf), QString::fromLatin1(ocorrencia), 2);
    };
    Gravar(hospitalar("RJ", "201401"), 3, 0, 0);
    Gravar(hospitalar("SP", "201401"), 5, 50, 0);
    Gravar(hospitalar("MG", "201402"), 1, 30, 0);
    Gravar(hospitalar("AC", "201402"), 2, 30, 0);

    for (const char *uf : {"RJ", "SP"})
        EXPECT_EQ(Linha(hospitalar(uf, "201401"))->beneficiarios, 50) << uf;
    EXPECT_EQ(TVELALib::ObterQuantidadeBeneficiario(kOperadora, kTrimestre, 1, 2, QStringLiteral("hospitalar")), 80);
    EXPECT_EQ(TotalItem(1, 2, QStringLiteral("hospitalar")), (TTotalItem{11, 80, 0}));
    EXPECT_EQ(TVELALib::ObterQuantidadeBeneficiarioTrimestre(kOperadora, kTrimestre, 1, 2, QStringLiteral("201402"),
                                                             QStringLiteral("hospitalar")),
              30);
    EXPECT_EQ(TVELALib::ObterQuantidadeBeneficiarioTrimestre(kOperadora, kTrimestre, 1, 2, QStringLiteral("201403"),
                                                             QStringLiteral("hospitalar")),
              0);

    // The parent row holds no beneficiaries of its own and receives none.
    const std::optional<TLinha> parent =
        Linha(Em(QStringLiteral("regimeInternacao"), QStringLiteral("SP"), QStringLiteral("201401"), 2));
    ASSERT_TRUE(parent.has_value());
    EXPECT_EQ(parent->beneficiarios.value_or(0), 0);
    EXPECT_EQ(parent->ttBeneficiarios.value_or(0), 0);
    EXPECT_EQ(TotalItem(1, 2, QStringLiteral("regimeInternacao")).beneficiarios, 0);

    // A save with 0 beneficiaries leaves the figure of the other UF rows alone.
    Gravar(hospitalar("RJ", "201401"), 4, 0, 0);
    EXPECT_EQ(Linha(hospitalar("SP", "201401"))->beneficiarios, 50);
    EXPECT_EQ(Linha(hospitalar("RJ", "201401"))->beneficiarios, 0);
}

// Items that do not report beneficiaries never spread a figure to other UF rows.
TEST_F(TotalizaItemTest, BeneficiariesOfNonReportingItemsStayInTheirRow)
{
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("RJ")), 1, 0, 0);
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("SP")), 1, 9, 0);
    EXPECT_EQ(Linha(Em(QStringLiteral("angiologia"), QStringLiteral("RJ")))->beneficiarios, 0);
    EXPECT_EQ(Linha(Em(QStringLiteral("angiologia"), QStringLiteral("SP")))->beneficiarios, 9);
}

// `consultasMedicas` carries the beneficiaries of `consultasMedicasAmb` when it has rows
// in the quarter of occurrence, otherwise those of `consultaMedProntSoc`.
TEST_F(TotalizaItemTest, ConsultationsTakeBeneficiariesOfA01ThenA02)
{
    const TChaveLinha amb = Em(QStringLiteral("consultasMedicasAmb"));
    const TChaveLinha ps = Em(QStringLiteral("consultaMedProntSoc"));
    const TChaveLinha a = Em(QStringLiteral("consultasMedicas"));
    struct Step {
        const char *what;
        std::function<void()> action;
        qint64 expected;
    };
    const Step steps[] = {{"A.02 with 20", [&] { Gravar(ps, 4, 20, 0); }, 20},
                          {"A.01 with 35", [&] { Gravar(amb, 6, 35, 0); }, 35},
                          {"A.02 changes to 25", [&] { Gravar(ps, 4, 25, 0); }, 35},
                          {"A.01 deleted", [&] { Excluir(amb); }, 25}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.action();
        const std::optional<TLinha> row = Linha(a);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->beneficiarios, step.expected);
        EXPECT_EQ(row->ttBeneficiarios, step.expected);
        EXPECT_EQ(TotalItem(1, 1, QStringLiteral("consultasMedicas")).beneficiarios, step.expected);
    }
}

// Amounts are carried in exact cents through differences and sums.
TEST_F(TotalizaItemTest, AmountsWithCentsSumExactly)
{
    Gravar(Em(QStringLiteral("angiologia")), 1, 0, 123456789012);  // 1.234.567.890,12
    Gravar(Em(QStringLiteral("cardiologia")), 1, 0, 10);
    Gravar(Em(QStringLiteral("dermatologia")), 1, 0, 20);
    Gravar(Em(QStringLiteral("dermatologia")), 1, 0, 3);
    Gravar(Em(QStringLiteral("geriatria")), 1, 0, 1);
    const Cents expected = 123456789012 + 10 + 3 + 1;
    EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicas")))->ttDespesa, expected);
    EXPECT_EQ(TotalItem(1, 1, QStringLiteral("consultasMedicasAmb")).despesa, expected);
}

// An item outside the quarter's structure changes nothing and raises nothing.
TEST_F(TotalizaItemTest, ItemWithoutStructureRowChangesNothing)
{
    Gravar(Em(QStringLiteral("angiologia")), 10, 0, 100);
    const auto before = Retrato();
    TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
    EXPECT_NO_THROW(TVELALib::TotalizaItem(Registro(), 3, 1, QStringLiteral("201401"), QStringLiteral("SP"),
                                           QStringLiteral("angiologia"), 0, 0, 0, 5, 0, 500, false));
    transaction.Commit();
    EXPECT_EQ(Retrato(), before);
}
