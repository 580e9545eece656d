// The item tree of a quarter: ancestors, sequences, labels and the report suffix.
#include "common/TestSupport.h"

#include "db/OperadoraModel.h"
#include "db/OperadoraDAL.h"
#include "db/ZNData.h"
#include "framework/AlertList.h"
#include "framework/ZNApplication.h"
#include "sip/CriarTrimestre.h"
#include "sip/ItemCatalogo.h"

using namespace vela;

namespace {

// Gives each test a quarter with its full item tree. The operator row is inserted before
// CriarTrimestre; with the figures still empty, these tests look only at the structure.
class ItemCatalogoTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        OpenFreshDataFile();
        TOperadoraModel model;
        model.Id_Operadora = op;
        model.Id_Trimestre = tri;
        TOperadoraDAL().Insert(model);
        TVELALib::CriarTrimestre(op, tri);
    }

    const QString op = QStringLiteral("123456");
    const QString tri = QStringLiteral("201404");
};

}  // namespace

// Needs no data file, as these functions work on their arguments alone. Surrounding blanks are
// trimmed before the cut, so " A.01 " gives "A"; a sequence without a dot has no parent and gives
// an empty string. A segmentation outside 1 to 4, such as 5, has no groups.
TEST(ItemCatalogo, ParentSequenceCutsBeforeTheLastDot)
{
    EXPECT_EQ(TVELALib::SequenciaPai(QStringLiteral("E.01.04.02.01")), QStringLiteral("E.01.04.02"));
    EXPECT_EQ(TVELALib::SequenciaPai(QStringLiteral(" A.01 ")), QStringLiteral("A"));
    EXPECT_EQ(TVELALib::SequenciaPai(QStringLiteral("A")), QString());
    EXPECT_TRUE(TVELALib::GruposDaSegmentacao(5).isEmpty());
    EXPECT_TRUE(TVELALib::GruposDaSegmentacao(3).contains(QStringLiteral("grupoParto")));
    EXPECT_FALSE(TVELALib::GruposDaSegmentacao(2).contains(QStringLiteral("grupoParto")));
}

TEST_F(ItemCatalogoTest, AncestorsNearestFirstWithoutInternacoes)
{
    struct Case {
        int tipo;
        int segmentacao;
        const char *item;
        QStringList ancestors;
    };
    // internacoesUtiNeo48 has the sequence E.01.04.02.01, so its parents are E.01.04.02, E.01.04,
    // E.01 and E. The list stops at E.01 because the root internacoes is left out, which is also
    // why tipoInternacao has no ancestors. The root of group A does appear: angiologia, A.01.02,
    // gives A.01 and then A.
    const Case cases[] = {
        {2,
         2,
         "internacoesUtiNeo48",
         {QStringLiteral("internacaoUtiNeo"), QStringLiteral("pediatrica"), QStringLiteral("tipoInternacao")}},
        {1,
         3,
         "internacoesUtiNeo48",
         {QStringLiteral("internacaoUtiNeo"), QStringLiteral("pediatrica"), QStringLiteral("tipoInternacao")}},
        {1, 1, "angiologia", {QStringLiteral("consultasMedicasAmb"), QStringLiteral("consultasMedicas")}},
        {3, 3, "tipoInternacao", {}},
        {1, 1, "consultasMedicas", {}},
        {1, 3, "internacoes", {}},
    };
    for (const Case &c : cases) {
        QStringList items;
        TZNAlertList avisos;
        // True means that the item was found. An empty list is then a valid answer for an item at
        // the top, and no warning is raised.
        EXPECT_TRUE(TVELALib::ObterItensNivelSuperior(op, tri, c.tipo, c.segmentacao, QString::fromLatin1(c.item),
                                                      items, &avisos));
        EXPECT_EQ(items, c.ancestors) << c.item;
        EXPECT_EQ(avisos.Count(), 0);
    }
}

TEST_F(ItemCatalogoTest, MissingItemWarnsAndLeavesTheListAlone)
{
    struct Case {
        const char *operadora;
        int segmentacao;
        const char *item;
    };
    // partoNormal belongs to segmentation 3 only; the other operator has no quarter.
    for (const Case &c :
         {Case{"123456", 2, "partoNormal"}, Case{"999999", 1, "angiologia"}, Case{"123456", 1, "semItem"}}) {
        // The list starts with an entry so that a failed search which cleared it or added to it
        // would show.
        QStringList items = {QStringLiteral("anterior")};
        TZNAlertList avisos;
        EXPECT_FALSE(TVELALib::ObterItensNivelSuperior(QString::fromLatin1(c.operadora), tri, 1, c.segmentacao,
                                                       QString::fromLatin1(c.item), items, &avisos));
        EXPECT_EQ(items, QStringList{QStringLiteral("anterior")});
        // Stops here when there is no warning, since At(0) below needs one.
        ASSERT_EQ(avisos.Count(), 1);
        EXPECT_EQ(avisos.At(0).FAlertType, TAlertType::atWarning);
        EXPECT_EQ(avisos.At(0).FText, QStringLiteral("Erro crítico, o ítem '") + QString::fromLatin1(c.item) +
                                          QStringLiteral("' não foi encontrado na tabela Assistencial."));
    }
}

TEST_F(ItemCatalogoTest, SequenceOfAnItemFromAnyQuarter)
{
    EXPECT_EQ(TVELALib::ItemParaSequencia(QStringLiteral("internacoesUtiNeo48")), QStringLiteral("E.01.04.02.01"));
    EXPECT_EQ(TVELALib::ItemParaSequencia(QStringLiteral("consultasMedicas")), QStringLiteral("A"));
    EXPECT_EQ(TVELALib::ItemParaSequencia(QStringLiteral("semItem")), QString());
    // With the quarter's items gone even a known item has no sequence: the search reads
    // assistencial and does not fall back on the catalogue table.
    ZNData::Execute(QStringLiteral("delete from assistencial"));
    EXPECT_EQ(TVELALib::ItemParaSequencia(QStringLiteral("consultasMedicas")), QString());
}

TEST_F(ItemCatalogoTest, LabelsDropTheNumberingAndShortenTheOrdinals)
{
    struct Case {
        const char *item;
        QString label;
    };
    // The leading zeros of each part go, so E.01.04.02.01 becomes E.1.4.2.1 before the
    // description. An unknown item has an empty sequence, which leaves just the dot, and its id in
    // parentheses stands in for the description.
    const Case cases[] = {
        {"angiologia", QStringLiteral("A.1.2. Angiologia")},
        {"consultasMedicas", QStringLiteral("A. CONSULTAS MÉDICAS")},
        {"internacoesUtiNeo48", QStringLiteral("E.1.4.2.1. Internações em UTI no período neonatal por até 48 horas")},
        {"semItem", QStringLiteral(". (semItem)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TVELALib::DescricaoPorItem(QString::fromLatin1(c.item)), c.label) << c.item;
}

// The braces build the registration key from operator and quarter, in that order; both are joined
// as they are, leading zeros kept.
TEST(ItemCatalogo, ReportSuffixNamesTheOperatorAndQuarter)
{
    EXPECT_EQ(TVELALib::GetSufixoRelatorio({QStringLiteral("000019"), QStringLiteral("201402")}),
              QStringLiteral("_000019_201402"));
}
