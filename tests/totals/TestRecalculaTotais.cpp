#include "common/TotalsFixture.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "totals/RecalculaTotais.h"

#include <set>

using namespace vela;
using namespace vela::test;

namespace {

// Answers "cancel" from the n-th notification on, and records what it saw.
class CancelaNa : public IObserver {
public:
    explicit CancelaNa(int n) : FAt(n) {}
    void Update(const TSubject &subject) override
    {
        ++FCount;
        FTexts.insert(subject.FSubjectInfo.VarText);
    }
    bool UserCanceled() override { return FAt > 0 && FCount >= FAt; }
    int FCount = 0;
    std::set<QString> FTexts;

private:
    int FAt;
};

class RecalculaTotaisTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        CriarTrimestre();
    }

    bool Recalcular(bool abater = false, bool automatico = false, IObserver *observer = nullptr)
    {
        TRecalculaTotais engine(Registro());
        engine.FAbaterTotais = abater;
        engine.FAutomatico = automatico;
        engine.AddObserver(observer);
        return engine.Recalcular(true);
    }

    void GerarExpostos(bool value)
    {
        ZNData::Execute(QStringLiteral("update or insert into opcao (opcaoid, gerarexpostos) values (1, :pvalor) "
                                       "matching (opcaoid)"),
                        {{QStringLiteral("pvalor"), value ? QStringLiteral("S") : QStringLiteral("N")}});
    }

    // Movement saved through the incremental path: several items, levels, UFs, quarters
    // of occurrence and contract types, with edits and a delete.
    void MovimentoIncremental()
    {
        Gravar(Em(QStringLiteral("angiologia")), 10, 0, 150025);
        Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("RJ")), 3, 0, 1);
        Gravar(Em(QStringLiteral("cardiologia"), QStringLiteral("SP"), QStringLiteral("201402")), 8, 0, 99);
        Gravar(Em(QStringLiteral("consultaMedProntSoc")), 4, 20, 4010);
        Gravar(Em(QStringLiteral("mamografia50a69")), 6, 15, 70000);
        Gravar(Em(QStringLiteral("angiologia")), 4, 0, 120010);
        Gravar(Em(QStringLiteral("clinica"), QStringLiteral("SP"), QStringLiteral("201401"), 2), 2, 0, 330033);
        Gravar(Em(QStringLiteral("cirurgiaBariatrica"), QStringLiteral("BA"), QStringLiteral("201401"), 2), 1, 0, 5);
        Gravar(Em(QStringLiteral("internacoesUtiNeo48"), QStringLiteral("BA"), QStringLiteral("201401"), 2, 2), 9, 0,
               12);
        Gravar(Em(QStringLiteral("atividadeEduIndividual"), QStringLiteral("AM"), QStringLiteral("201304"), 4), 11, 0,
               7);
        Gravar(Em(QStringLiteral("cardiologia"), QStringLiteral("MG")), 5, 0, 5);
        Excluir(Em(QStringLiteral("cardiologia"), QStringLiteral("MG")));
    }
};

}  // namespace

// The full recalculation rebuilds, from the own figures alone, the same sub-item figures,
// totals and item totals that the incremental roll-up maintained.
TEST_F(RecalculaTotaisTest, RebuildsWhatTheIncrementalPathMaintained)
{
    MovimentoIncremental();
    const auto incremental = Totais();
    ZNData::Execute(QStringLiteral("update assistencial_uf set sitotal_evento_ocorrido = null, sitotal_despesa_liquida "
                                   "= 7, tttotal_evento_ocorrido = 1, tttotal_despesa_liquida = null"));
    ZNData::Execute(QStringLiteral("update assistencial set total_evento_ocorrido = 99, total_despesa_liquida = 1"));
    ZNData::Execute(QStringLiteral("delete from assistencial_uf where id_uf <> \"MG\" and id_item in "
                                   "(\"consultasMedicas\", \"tipoInternacao\", \"consultasMedicasAmb\")"));
    ASSERT_NE(Totais(), incremental);
    // Left by the delete of the only MG row: sub-item figures 0, own figures null.
    ASSERT_TRUE(Linha(Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("MG"))).has_value());

    EXPECT_TRUE(Recalcular());
    EXPECT_EQ(Totais(), incremental);
    // Rows left empty by the delete are gone.
    EXPECT_FALSE(Linha(Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("MG"))).has_value());
    // A second run finds nothing to change in events and expense.
    EXPECT_TRUE(Recalcular());
    EXPECT_EQ(Totais(), incremental);
}

// Missing rows of totalising ancestors are created at the key of their descendants.
TEST_F(RecalculaTotaisTest, CreatesMissingAncestorRows)
{
    Inserir(Em(QStringLiteral("alergiaImunologia")), 5, std::nullopt, 1050);
    EXPECT_TRUE(Recalcular());
    for (const char *ancestor : {"consultasMedicasAmb", "consultasMedicas"}) {
        const std::optional<TLinha> row = Linha(Em(QString::fromLatin1(ancestor)));
        ASSERT_TRUE(row.has_value()) << ancestor;
        EXPECT_EQ(row->eventos, 0) << ancestor;
        EXPECT_EQ(row->siEventos, 5) << ancestor;
        EXPECT_EQ(row->ttEventos, 5) << ancestor;
        EXPECT_EQ(row->ttDespesa, 1050) << ancestor;
    }
    for (const char *item : {"alergiaImunologia", "consultasMedicasAmb", "consultasMedicas"})
        EXPECT_EQ(TotalItem(1, 1, QString::fromLatin1(item)), (TTotalItem{5, 0, 1050})) << item;
}

// Imported totalising figures that already include their sub-items become own figures.
TEST_F(RecalculaTotaisTest, SubtractionTurnsTotalsIntoOwnFigures)
{
    struct Case {
        qint64 eventos;
        Cents despesa;
        qint64 ownEventos;
        Cents ownDespesa;
    };
    const Case cases[] = {{100, 100000, 20, 19950}, {50, 70000, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.eventos);
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        Inserir(Em(QStringLiteral("consultasMedicasAmb")), c.eventos, std::nullopt, c.despesa);
        Inserir(Em(QStringLiteral("angiologia")), 30, std::nullopt, 30000);
        Inserir(Em(QStringLiteral("cardiologia")), 50, std::nullopt, 50050);
        EXPECT_TRUE(Recalcular(true));
        const std::optional<TLinha> amb = Linha(Em(QStringLiteral("consultasMedicasAmb")));
        ASSERT_TRUE(amb.has_value());
        EXPECT_EQ(amb->eventos, c.ownEventos);
        EXPECT_EQ(amb->siEventos, 80);
        EXPECT_EQ(amb->ttEventos, c.ownEventos + 80);
        EXPECT_EQ(amb->despesa, c.ownDespesa);
        EXPECT_EQ(amb->siDespesa, 80050);
        EXPECT_EQ(amb->ttDespesa, c.ownDespesa + 80050);
        EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicas")))->siEventos, c.ownEventos + 80);
        EXPECT_EQ(TotalItem(1, 1, QStringLiteral("consultasMedicas")),
                  (TTotalItem{c.ownEventos + 80, 0, c.ownDespesa + 80050}));
    }
}

// Rows carrying only beneficiaries go unless the option keeps them, in the automatic run as in
// any other; the item total counts the beneficiaries of the rows that stay.
TEST_F(RecalculaTotaisTest, BeneficiaryOnlyRows)
{
    struct Case {
        bool gerarExpostos;
        bool automatico;
        bool stays;
    };
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, true}, {false, true, false}};
    const TChaveLinha key = Em(QStringLiteral("hospitalar"), QStringLiteral("SP"), QStringLiteral("201401"), 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.gerarExpostos << c.automatico);
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        GerarExpostos(c.gerarExpostos);
        Inserir(key, 0, 40, 0);
        Inserir(Em(QStringLiteral("domiciliar"), QStringLiteral("SP"), QStringLiteral("201401"), 2), 2, 40, 0);
        EXPECT_TRUE(Recalcular(false, c.automatico));
        EXPECT_EQ(Linha(key).has_value(), c.stays);
        EXPECT_TRUE(Linha(Em(QStringLiteral("domiciliar"), QStringLiteral("SP"), QStringLiteral("201401"), 2)));
        EXPECT_EQ(TotalItem(1, 2, QStringLiteral("hospitalar")).beneficiarios, c.stays ? 40 : 0);
    }
}

// Beneficiaries stored for items that do not report them are cleared, by every run, and
// count in no total; a row left with nothing else goes.
TEST_F(RecalculaTotaisTest, ClearsBeneficiariesOfNonReportingItems)
{
    for (bool automatico : {false, true}) {
        SCOPED_TRACE(automatico);
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        GerarExpostos(true);
        Inserir(Em(QStringLiteral("angiologia")), 3, 7, 0);
        Inserir(Em(QStringLiteral("cardiologia")), 0, 7, 0);
        Inserir(Em(QStringLiteral("consultaMedProntSoc")), 3, 9, 0);
        EXPECT_TRUE(Recalcular(false, automatico));
        EXPECT_EQ(Linha(Em(QStringLiteral("angiologia")))->beneficiarios, 0);
        EXPECT_FALSE(Linha(Em(QStringLiteral("cardiologia"))).has_value());
        EXPECT_EQ(Linha(Em(QStringLiteral("consultaMedProntSoc")))->beneficiarios, 9);
        EXPECT_EQ(TotalItem(1, 1, QStringLiteral("angiologia")).beneficiarios, 0);
        EXPECT_EQ(TotalItem(1, 1, QStringLiteral("consultasMedicasAmb")).beneficiarios, 0);
    }
}

// `consultasMedicas` takes the beneficiaries of `consultasMedicasAmb`; where that gives 0
// or there are none, those of `consultaMedProntSoc`. A missing row of a totalising item
// carries the item's own national figure of that quarter of occurrence (from its other UF
// rows), never its sub-items': in every run alike.
TEST_F(RecalculaTotaisTest, ConsultationBeneficiaries)
{
    struct Case {
        std::optional<qint64> amb;  // nullopt: no consultasMedicasAmb row
        bool automatico;
        qint64 expected;
    };
    const Case cases[] = {
        {35, false, 35}, {0, false, 20}, {std::nullopt, false, 20}, {35, true, 35}, {std::nullopt, true, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amb.value_or(-1) << c.automatico);
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        if (c.amb)
            Inserir(Em(QStringLiteral("consultasMedicasAmb")), 5, *c.amb, 0);
        Inserir(Em(QStringLiteral("consultaMedProntSoc")), 3, 20, 0);
        Inserir(Em(QStringLiteral("angiologia"), QStringLiteral("RJ")), 1, std::nullopt, 0);
        EXPECT_TRUE(Recalcular(false, c.automatico));
        EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicas")))->beneficiarios, c.expected);
        const std::optional<TLinha> created = Linha(Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("RJ")));
        ASSERT_TRUE(created.has_value());
        EXPECT_EQ(created->beneficiarios, c.amb.value_or(0));
        EXPECT_EQ(created->ttBeneficiarios, c.amb.value_or(0));
    }
}

// A cancel at any notification leaves the data file exactly as before the run.
TEST_F(RecalculaTotaisTest, CancelRollsEverythingBack)
{
    MovimentoIncremental();
    Inserir(Em(QStringLiteral("alergiaImunologia"), QStringLiteral("TO")), 5, 3, 1050);
    Inserir(Em(QStringLiteral("hospitalar"), QStringLiteral("TO"), QStringLiteral("201401"), 2), 0, 40, 0);
    ZNData::Execute(QStringLiteral("update assistencial_uf set tttotal_evento_ocorrido = null"));
    const auto before = Retrato();

    CancelaNa counter(0);
    {
        // A complete run inside the caller's transaction, which the caller then rolls back.
        TZNTransaction outer(*TZNDBConnection::GetInstance().GetConnection());
        ASSERT_TRUE(Recalcular(true, false, &counter));
        ASSERT_NE(Retrato(), before) << "a complete run must change this fixture";
    }
    ASSERT_EQ(Retrato(), before);
    EXPECT_TRUE(counter.FTexts.contains(QStringLiteral("Atualizando Níveis...")));

    for (int at : {1, 3, 8, counter.FCount / 2, counter.FCount - 1}) {
        SCOPED_TRACE(at);
        CancelaNa observer(at);
        TRecalculaTotais engine(Registro());
        engine.FAbaterTotais = true;
        engine.AddObserver(&observer);
        EXPECT_FALSE(engine.Recalcular(true));
        EXPECT_TRUE(engine.Cancelado());
        EXPECT_EQ(observer.FCount, at);
        EXPECT_EQ(Retrato(), before);
    }
}
