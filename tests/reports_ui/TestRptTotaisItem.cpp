/*
 * Prints the report of item totals and checks its pages: which sections appear, how they are laid
 * out and what happens when there is nothing to print. Each test declares which contract types and
 * segmentations the operator offers, marks the boxes on the report object and calls Imprimir,
 * which gives either a report or null with a message in FMSGErro. A section needs both sides: a
 * type that is declared and checked, and a segmentation marked for it. The page checks read the
 * prepared document, either as lines of text or as single items with font and position.
 */
#include "ReportGeometry.h"
#include "common/SampleReport.h"
#include "common/TotalsFixture.h"

#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "reports/RptTotaisItem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

using ::testing::Contains;

// A line that contains the text.
MATCHER_P(Has, text, "contains \"" + QString(text).toStdString() + "\"") { return arg.contains(text); }

class RptTotaisItemTest : public TotalsTest {
protected:
    // Familiar with ambulatorial only; empresarial with ambulatorial and hospitalar; no adesão.
    void Declarar(const QString &familiar = QStringLiteral("SNNN"), const QString &empresarial = QStringLiteral("SSNN"))
    {
        // The quarter must exist before the update, which changes the row it creates. The update
        // has no condition, so it relies on the table holding one quarter only.
        CriarTrimestre();
        // The segmentations are texts of S and N by position: the first S gives the section
        // Ambulatorial and the second Hospitalar. The by-adhesion type has all four marked but its
        // own flag at 0, so a section for it would show that the flag was ignored.
        ZNData::Execute(QStringLiteral("update operadora set individual_familiar = 1, coletivo_empresarial = 1, "
                                       "coletivo_por_adesao = 0, individual_familiar_segmentacao = :pf, "
                                       "coletivo_empresarial_segmentaca = :pe, coletivo_por_adesao_segmentacao = "
                                       "\"SSSS\""),
                        {{QStringLiteral("pf"), familiar}, {QStringLiteral("pe"), empresarial}});
    }
};

TEST_F(RptTotaisItemTest, SectionPerContractTypeAndSegmentationOnItsOwnPage)
{
    Declarar();
    // The amount is in cents and is printed as 1.234.567,89.
    Gravar(Em(QStringLiteral("angiologia")), 1234, 0, 123456789);
    TRptTotaisItem relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    relatorio.FIndividualouFamiliar = true;
    relatorio.FColetivoEmpresarial = true;
    relatorio.FColetivoporAdesao = true;  // not offered: adds nothing
    auto report = relatorio.Imprimir();
    ASSERT_TRUE(report) << relatorio.FMSGErro.toStdString();
    const TReportDocument document = report->Prepare();
    // Group headers of every page, in print order; each segmentation starts its own page.
    QStringList headers;
    // Headers are gathered page by page, so that the order of sections and the limit of one
    // segmentation per page are checked in one pass.
    for (int page = 0; page < document.PageCount(); ++page) {
        int segmentations = 0;
        for (const QString &line : document.PageLines(page)) {
            if (line.startsWith(QStringLiteral("Forma Contratação: ")) ||
                line.startsWith(QStringLiteral("Segmentação: ")))
                headers << line;
            segmentations += line.startsWith(QStringLiteral("Segmentação: ")) ? 1 : 0;
        }
        EXPECT_LE(segmentations, 1) << page;
    }
    // SNNN gives the individual plans one section and SSNN gives the employer plans two. The
    // contract type is printed again above its second segmentation, because that one starts a new
    // page.
    EXPECT_EQ(
        headers,
        QStringList(
            {QStringLiteral("Forma Contratação: Individual ou familiar"), QStringLiteral("Segmentação: Ambulatorial"),
             QStringLiteral("Forma Contratação: Coletivo empresarial"), QStringLiteral("Segmentação: Ambulatorial"),
             QStringLiteral("Forma Contratação: Coletivo empresarial"), QStringLiteral("Segmentação: Hospitalar")}));
    const QStringList first = document.PageLines(0);
    EXPECT_THAT(first, Contains(Has(QStringLiteral("Angiologia 1.234 <Ver Analítico> 1.234.567,89"))));
    EXPECT_THAT(first,
                Contains(QStringLiteral("Totais dos Ítens Assistenciais - Trimestre de Reconhecimento: 2014/02")));
    EXPECT_THAT(first, Contains(Has(QStringLiteral("Páginas 1 de ") + QString::number(document.PageCount()))));
    EXPECT_THAT(first, Contains(Has(QStringLiteral("I. Item assistencial II. Eventos ocorridos"))));
}

TEST_F(RptTotaisItemTest, GroupLettersBoldWithOneBlankAndDeeperItemsIndented)
{
    Declarar();
    TRptTotaisItem relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    relatorio.FIndividualouFamiliar = true;
    auto report = relatorio.Imprimir();
    ASSERT_TRUE(report) << relatorio.FMSGErro.toStdString();
    const TReportDocument document = report->Prepare();
    int letters = 0;
    int deep = 0;
    // Only items carry the font, so this reads them and not the page's lines. The indent is part
    // of the text itself: one blank before a group letter, seven before an item such as 1.1.
    for (const TPageItem &item : document.pages.at(0).items) {
        if (item.text.startsWith(QStringLiteral(" A. "))) {
            ++letters;
            EXPECT_TRUE(item.font.bold);
        }
        if (item.text.startsWith(QString(7, QLatin1Char(' ')) + QStringLiteral("1.1 Alergia"))) {
            ++deep;
            EXPECT_FALSE(item.font.bold);
        }
    }
    // The counts also make sure that the font checks in the loop were reached.
    EXPECT_EQ(letters, 1);
    EXPECT_EQ(deep, 1);
}

TEST_F(RptTotaisItemTest, NothingToPrintGivesTheMessage)
{
    // Three ways to end up with no section: a checked type that the operator does not offer, a
    // checked and offered type with no segmentation marked, and no box checked at all.
    const struct {
        const char *name;
        bool familiar, empresarial, adesao;
        QString segmentacoes;
    } cases[] = {{"adesao not offered", false, false, true, QStringLiteral("SNNN")},
                 {"no segmentation marked", true, false, false, QStringLiteral("NNNN")},
                 {"no box checked", false, false, false, QStringLiteral("SNNN")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Declarar(c.segmentacoes);
        TRptTotaisItem relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
        relatorio.FIndividualouFamiliar = c.familiar;
        relatorio.FColetivoEmpresarial = c.empresarial;
        relatorio.FColetivoporAdesao = c.adesao;
        EXPECT_EQ(relatorio.Imprimir(), nullptr);
        EXPECT_EQ(relatorio.FMSGErro, QStringLiteral("Não existem dados para imprimir o relatório"));
        // Declarar creates the quarter again for the next case, so this one's row has to go first.
        ZNData::Execute(QStringLiteral("delete from operadora"));
    }
}

TEST_F(RptTotaisItemTest, LongDescriptionsBreakInsideTheirColumnAndNeverCoverAFigure)
{
    Declarar();
    // The largest figures the columns can hold, beside the longest descriptions.
    for (const QString &item : {QStringLiteral("procedDiagnCitopat"), QStringLiteral("pesqSangueOculto")})
        Gravar(Em(item), 2147483647 / 2, 0, 499999999999999);
    TRptTotaisItem relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    relatorio.FIndividualouFamiliar = true;
    auto report = relatorio.Imprimir();
    ASSERT_TRUE(report) << relatorio.FMSGErro.toStdString();
    const TReportDocument document = report->Prepare();
    // Joined into one text and compared with an empty one, so a failure prints the faults found
    // instead of only their number.
    EXPECT_EQ(TextFaults(document, document.margin + 37.0).join(QLatin1Char('\n')).toStdString(), "");
    const QStringList lines = AllLines(document);
    // The figures stay on the description's first line.
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("    3. Procedimento diagnóstico"))));
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("1.073.741.823 <Ver Analítico> 4.999.999.999.999,99"))));
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("2.147.483.646 <Ver Analítico> 9.999.999.999.999,98"))));
    // The whole description is printed, in its column, its lines indented as it starts.
    QStringList column;
    for (const TReportPage &page : document.pages) {
        for (const TPageItem &item : page.items) {
            // Picks the pieces of the description column by position, 1.0 inside the margin with a
            // small tolerance for rounding, and by their indent of at least four blanks.
            if (item.kind == TElementKind::Text && std::abs(item.rect.left() - document.margin - 1.0) < 0.01 &&
                item.text.startsWith(QStringLiteral("    ")))
                column << item.text.trimmed();
        }
    }
    // A description broken over several lines becomes one text again when its trimmed pieces are
    // joined with a blank, so the checks do not depend on where the breaks fall.
    const QString texto = column.join(QLatin1Char(' '));
    EXPECT_TRUE(texto.contains(QStringLiteral("3. Procedimento diagnóstico em citopatologia cérvicovaginal oncótica em "
                                              "mulheres de 25 a 59 anos")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("14. Pesquisa de sangue oculto nas fezes em pessoas de 50 a 69 anos")))
        << texto.toStdString();
}

}  // namespace
}  // namespace vela::test
