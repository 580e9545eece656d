/*
 * Prints the analytic movement report from rows written to a test database and checks the result
 * at three depths: counted page items, text lines, and the sorted data table behind the report.
 * Tests write movement with Inserir or Gravar, set the report's public fields, and then pass the
 * ConsultaSip query to Imprimir. The fields have to be set before Imprimir, and Prepare then lays
 * out the pages. The layout checks look below the page header, so its own lines and texts do not
 * count.
 */
#include "ReportGeometry.h"
#include "common/SampleReport.h"
#include "common/TotalsFixture.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "reports/RptAnaliticoApontamento.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

using ::testing::Contains;

// A line that contains the text.
MATCHER_P(Has, text, "contains \"" + QString(text).toStdString() + "\"") { return arg.contains(text); }

// The base set-up runs first and the quarter is created on top of it, so a test only has to write
// movement before it prints.
class RptAnaliticoTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        CriarTrimestre();
    }
};

// Items of the report's body (below the 38 mm page header) of one kind.
int BodyItems(const TReportDocument &document, TElementKind kind, const QString &text = QString())
{
    int count = 0;
    for (const TReportPage &page : document.pages) {
        for (const TPageItem &item : page.items) {
            // A box counts only when it has the alternate-row colour; lines and texts pass
            // whatever their fill.
            const bool filled = kind != TElementKind::Box || item.fill == kAlternateReportColor;
            // The 0.01 allowance keeps an item that starts exactly at the header's lower edge from
            // being lost to floating-point rounding. An empty text accepts every item of the kind.
            if (item.kind == kind && item.rect.top() >= document.margin + 38.0 - 0.01 && filled &&
                (text.isEmpty() || item.text.contains(text)))
                ++count;
        }
    }
    return count;
}

TEST_F(RptAnaliticoTest, RowScriptShowsEachItemOnceWithLineAndShading)
{
    // Two rows of one item, then another item; written without roll-up.
    Inserir(Em(QStringLiteral("angiologia"), QStringLiteral("RJ")), 1, 0, 100);
    Inserir(Em(QStringLiteral("angiologia"), QStringLiteral("SP")), 2, 0, 200);
    Inserir(Em(QStringLiteral("cardiologia")), 3, 0, 300);
    // With the line off, both Angiologia rows print their description, and asking for shading has
    // no effect. With it on, the description prints once, the two items get one line each, and of
    // the three rows the first and third are shaded, hence 2.
    const struct {
        bool linha, zebrado;
        int descricoes, linhas, sombreadas;
    } cases[] = {{false, false, 2, 0, 0}, {false, true, 2, 0, 0}, {true, false, 1, 2, 0}, {true, true, 1, 2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "linha " << c.linha << " zebrado " << c.zebrado);
        TRptAnaliticoApontamento relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
        relatorio.FLinha = c.linha;
        relatorio.FZebrado = c.zebrado;
        const TReportDocument document =
            relatorio.Imprimir(TRptAnaliticoApontamento::ConsultaSip(Registro()))->Prepare();
        EXPECT_EQ(BodyItems(document, TElementKind::Text, QStringLiteral("Angiologia")), c.descricoes);
        // Cardiologia has a single row, so it prints once in all four cases.
        EXPECT_EQ(BodyItems(document, TElementKind::Text, QStringLiteral("Cardiologia")), 1);
        EXPECT_EQ(BodyItems(document, TElementKind::Line), c.linhas);
        EXPECT_EQ(BodyItems(document, TElementKind::Box), c.sombreadas);
    }
}

TEST_F(RptAnaliticoTest, LinesCarryFiguresQuarterAndHeader)
{
    // The amount is given in cents: 123456789 prints as 1.234.567,89. Unlike Inserir in the test
    // above, Gravar also fills the group rows above the item, which the second check below depends
    // on.
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("RJ"), QStringLiteral("201304")), 1234, 5, 123456789);
    TRptAnaliticoApontamento relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    auto report = relatorio.Imprimir(TRptAnaliticoApontamento::ConsultaSip(Registro()));
    const QStringList lines = AllLines(report->Prepare());
    // Own events, sub-items' events and their sum come first, then the 5 beneficiaries, then the
    // same three figures in money. A lowest-level item has no sub-items, so its middle figures are
    // 0 and 0,00.
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("Angiologia 2013/04 RJ 1.234 0 1.234 5 1.234.567,89 0,00 "
                                                   "1.234.567,89"))));
    // The group row carries the sub-items' figures.
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("2013/04 RJ 0 1.234 1.234"))));
    // Without Has the whole line must be equal, so extra text beside the title would fail here.
    EXPECT_THAT(lines, Contains(QStringLiteral("Analítico de Movimentos - Trimestre de Reconhecimento: 2014/02")));
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("Eventos Ocorridos Beneficiários Despesas Líquidas"))));
}

TEST_F(RptAnaliticoTest, OrderByChosenFieldThenDescription)
{
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("RJ")), 1, 0, 100);
    Gravar(Em(QStringLiteral("cardiologia"), QStringLiteral("SP")), 1, 0, 100);
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("SP")), 1, 0, 100);
    // One order has a direction and the other has none and is in upper case: field names are
    // matched without regard to case, and the default direction is ascending.
    for (const QString &ordem : {QStringLiteral("id_uf desc"), QStringLiteral("ID_UF")}) {
        SCOPED_TRACE(ordem.toStdString());
        TRptAnaliticoApontamento relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
        relatorio.FOrderBy = ordem;
        const bool descending = ordem.endsWith(QStringLiteral("desc"));
        const auto report = relatorio.Imprimir(TRptAnaliticoApontamento::ConsultaSip(Registro()));
        const TReportTable &data = report->Data();
        // Three entries were written, and more than three rows are expected because the group rows
        // are there too. Stopping here also keeps the reads below from running on an empty table.
        ASSERT_GT(data.RowCount(), 3);
        EXPECT_EQ(data.Value(0, QStringLiteral("id_uf")).toString(),
                  descending ? QStringLiteral("SP") : QStringLiteral("RJ"));
        for (int row = 1; row < data.RowCount(); ++row) {
            const QString uf = data.Value(row, QStringLiteral("id_uf")).toString();
            const QString before = data.Value(row - 1, QStringLiteral("id_uf")).toString();
            // Neighbours may be equal, since several rows share a state; comparing each pair is
            // enough to prove the order of the whole table.
            EXPECT_TRUE(descending ? uf <= before : uf >= before) << row;
            // Within one state the description decides, and it stays ascending even when the state
            // order is descending.
            if (uf == before) {
                EXPECT_LE(data.Value(row - 1, QStringLiteral("VDescricao")).toString(),
                          data.Value(row, QStringLiteral("VDescricao")).toString())
                    << row;
            }
        }
    }
    TRptAnaliticoApontamento relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    // The order must be a known field with an optional direction. Text that goes on after the
    // field name makes the call throw an Error, and no report is returned.
    relatorio.FOrderBy = QStringLiteral("id_uf; drop table tb_uf");
    EXPECT_THROW(relatorio.Imprimir(TRptAnaliticoApontamento::ConsultaSip(Registro())), Error);
}

TEST_F(RptAnaliticoTest, LongTextsBreakInsideTheirColumnsAndNeverCoverAFigure)
{
    // The largest figures of every column, beside the longest texts: a long dental item (printed
    // first: "Coletivo empresarial") and a hospital segmentation with obstetrics.
    Inserir(Em(QStringLiteral("trataEndoConclDentesP"), QStringLiteral("SP"), QStringLiteral("201401"), 4, 2), 1, 1,
            100);
    Inserir(Em(QStringLiteral("neoplasias"), QStringLiteral("RJ"), QStringLiteral("201401"), 3), 1, 1, 100);
    // The figures are written straight into every row, own, sub-items' and total columns alike,
    // because the widest values are wanted and need not add up. 2147483647 is the largest signed
    // 32-bit number and prints as 2.147.483.647.
    ZNData::Execute(QStringLiteral(
        "update assistencial_uf set total_evento_ocorrido = 2147483647, sitotal_evento_ocorrido = 2147483647, "
        "tttotal_evento_ocorrido = 2147483647, total_beneficiario_fora_perio = 9999999999999, "
        "total_despesa_liquida = 9999999999999.99, sitotal_despesa_liquida = 9999999999999.99, "
        "tttotal_despesa_liquida = 9999999999999.99"));
    for (const bool linha : {false, true}) {
        SCOPED_TRACE(linha ? "linha" : "sem linha");
        TRptAnaliticoApontamento relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
        relatorio.FLinha = linha;
        relatorio.FZebrado = true;
        const TReportDocument document =
            relatorio.Imprimir(TRptAnaliticoApontamento::ConsultaSip(Registro()))->Prepare();
        // Comparing the joined faults with an empty text makes a failure print each fault on its
        // own line, not just a count.
        EXPECT_EQ(TextFaults(document, document.margin + 38.0).join(QLatin1Char('\n')).toStdString(), "");
        const QStringList lines = AllLines(document);
        EXPECT_THAT(lines, Contains(Has(QStringLiteral("2.147.483.647 2.147.483.647 2.147.483.647 9.999.999.999.999 "
                                                       "9.999.999.999.999,99 9.999.999.999.999,99 "
                                                       "9.999.999.999.999,99"))));
        // Only fragments are looked for, since a long text may be broken over several printed
        // lines and would not be found whole.
        EXPECT_THAT(lines, Contains(Has(QStringLiteral("(12 anos ou mais)"))));
        EXPECT_THAT(lines, Contains(Has(QStringLiteral("obstetrícia"))));
        // The first row (the dental item, shaded) takes more than one line: its shading covers them.
        if (linha) {
            // Shading needs both options, so there is a box to measure only in the pass with the
            // line on.
            const auto &items = document.pages.front().items;
            const auto shaded = std::find_if(items.cbegin(), items.cend(), [&](const TPageItem &item) {
                return item.kind == TElementKind::Box && item.fill == kAlternateReportColor &&
                       item.rect.top() >= document.margin + 38.0;
            });
            // Has to stop the test when no box is found, because the iterator is dereferenced
            // next.
            ASSERT_NE(shaded, items.cend());
            // A box still 5 high or less would leave the wrapped lines of the description
            // unshaded.
            EXPECT_GT(shaded->rect.height(), 5.0);
        }
    }
}

}  // namespace
}  // namespace vela::test
