/*
 * Checks the quarter summary, which prints one line per top-level item with events and money for
 * three contract types, and a grand total below. Tests write movement to the database, then look
 * at the summary table, the printed lines, or the block of additional data. That block is built as
 * text by DadosAdicionais and handed to the report through a field; it prints only when its flag
 * is set as well. The quarter has to be created before any movement is written or any report is
 * made.
 */
#include "common/SampleReport.h"
#include "common/TotalsFixture.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "reports/RptResumoTrimestre.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

using ::testing::Contains;

// A line that contains the text.
MATCHER_P(Has, text, "contains \"" + QString(text).toStdString() + "\"") { return arg.contains(text); }
using ::testing::Not;

class RptResumoTrimestreTest : public TotalsTest {
protected:
    // Returns the printed lines of all pages. The print time is fixed before Prepare so that the
    // output does not depend on the clock.
    QStringList Linhas(const TRptResumoTrimestre &relatorio)
    {
        auto report = relatorio.Imprimir();
        report->SetPrintTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
        return AllLines(report->Prepare());
    }
};

TEST_F(RptResumoTrimestreTest, GroupLinesSumTheTopItemPerContractTypeWithGrandTotal)
{
    CriarTrimestre();
    Gravar(Em(QStringLiteral("angiologia")), 1234, 0, 123456789);
    Gravar(Em(QStringLiteral("cardiologia"), QStringLiteral("RJ"), QStringLiteral("201304")), 6, 0, 11);
    // Goes to the second contract type, so its 5 events and 2,50 must land in the middle pair of
    // columns and stay out of the first.
    Gravar(Em(QStringLiteral("cardiologia"), QStringLiteral("SP"), QStringLiteral("201401"), 1, 2), 5, 0, 250);

    const TReportTable table = TRptResumoTrimestre::PreencherResumo(Registro());
    QStringList letras;
    for (int row = 0; row < table.RowCount(); ++row)
        letras << table.Value(row, QStringLiteral("grupo")).toString();
    // Joining the letters checks three things at once: nine groups, none repeated, in the order A
    // to I.
    EXPECT_EQ(letras.join(QString()), QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(table.Value(0, QStringLiteral("item")).toString(), QStringLiteral("CONSULTAS MÉDICAS"));

    const QStringList lines = Linhas(TRptResumoTrimestre(Registro()));
    // The first pair adds two entries from different states and quarters: 1234 + 6 events give
    // 1.240,00, and 1.234.567,89 + 0,11 give 1.234.568,00. The third contract type has no movement
    // and stays at zero.
    EXPECT_THAT(lines, Contains(QStringLiteral("A CONSULTAS MÉDICAS 1.240,00 1.234.568,00 5,00 2,50 0,00 0,00")));
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("B OUTROS ATENDIMENTOS AMBULATORIAIS 0,00 0,00 0,00 0,00"))));
    // Equal to line A because the other groups are zero. Gravar stores each entry in its ancestors
    // as well, so a total over all stored rows would count it more than once.
    EXPECT_THAT(lines, Contains(QStringLiteral("Total Geral 1.240,00 1.234.568,00 5,00 2,50 0,00 0,00")));
    EXPECT_THAT(lines, Contains(QStringLiteral("OPERADORA DE TESTE")));
    EXPECT_THAT(lines, Contains(QStringLiteral("Resumo do Trimestre - Trimestre de Reconhecimento: 2014/02")));
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("Páginas 1 de 1"))));
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("Individual Familiar Coletivo Empresarial Coletivo por Adesão"))));
}

TEST_F(RptResumoTrimestreTest, QuarterWithoutMovementPrintsZerosAndNoExtraBlock)
{
    CriarTrimestre();
    TRptResumoTrimestre relatorio(Registro());
    // Only the text is set, not the flag, to show that the text alone prints nothing.
    relatorio.FDescricao = QStringLiteral("Operadora");  // hidden while the box is unchecked
    const QStringList lines = Linhas(relatorio);
    EXPECT_THAT(lines, Contains(QStringLiteral("Total Geral 0,00 0,00 0,00 0,00 0,00 0,00")));
    EXPECT_THAT(lines, Contains(QStringLiteral("I PROCEDIMENTOS ODONTOLÓGICOS 0,00 0,00 0,00 0,00 0,00 0,00")));
    // Looks for a line equal to the text, so the operator's name in the header, which is in
    // capitals, does not match.
    EXPECT_THAT(lines, Not(Contains(QStringLiteral("Operadora"))));
}

TEST_F(RptResumoTrimestreTest, AdditionalDataDescribesOperatorMovementQuartersAndStates)
{
    CriarTrimestre();
    ZNData::Execute(QStringLiteral("update operadora set quantidade_beneficiarios = 12345"));
    // No state or quarter is given, so the defaults apply; they show up below as "2014/01 - SP".
    Gravar(Em(QStringLiteral("angiologia")), 1, 0, 100);
    Gravar(Em(QStringLiteral("cardiologia"), QStringLiteral("RJ"), QStringLiteral("201304")), 1, 0, 100);

    const QString text = TRptResumoTrimestre::DadosAdicionais(Registro());
    EXPECT_EQ(TRptResumoTrimestre::DadosAdicionais(Registro()), text);  // rebuilt, never appended
    const QStringList lines = text.split(kLineBreak);
    const QString dashes(51, QLatin1Char('-'));
    // Rows written: each leaf plus its ancestors, all of contract type 1.
    const QVariant rows = ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf"));
    // Spacing and blank lines are part of the check. Quarters are listed with their state, oldest
    // first, and 12345 is printed with a thousands point.
    const QStringList expected{QStringLiteral("Operadora"),
                               dashes,
                               QStringLiteral("Quantidade de Bebeficiários :  12.345"),
                               QStringLiteral("Tipo de Apontamento : Por UF"),
                               QString(),
                               QStringLiteral("Apontamentos"),
                               dashes,
                               QStringLiteral("Individual Familiar  : ") + rows.toString(),
                               QStringLiteral("Coletivo empresarial : 0"),
                               QStringLiteral("Coletivo por adesão  : 0"),
                               QString(),
                               QStringLiteral("Total : ") + rows.toString(),
                               QString(),
                               QStringLiteral("Trimestres de Ocorrência"),
                               dashes,
                               QStringLiteral("2013/04 - RJ"),
                               QStringLiteral("2014/01 - SP"),
                               QString(),
                               QStringLiteral("Total : 2"),
                               QString(),
                               QStringLiteral("UF"),
                               dashes};
    // The four further lines are the two states, a blank line and the total. Stopping on a wrong
    // size keeps last() from being called on a list that is too short.
    ASSERT_EQ(lines.size(), expected.size() + 4) << text.toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    // Only the beginning of the state's line is compared; the name that follows is left out of the
    // check.
    EXPECT_THAT(lines.mid(expected.size()), Contains(Has(QStringLiteral("RJ -  "))));
    EXPECT_EQ(lines.last(), QStringLiteral("Total : 2"));

    TRptResumoTrimestre relatorio(Registro());
    // Flag and text are both needed here, and the text's line breaks must survive as separate
    // printed lines for the match to succeed.
    relatorio.FmostraDadosAdicionais = true;
    relatorio.FDescricao = text;
    EXPECT_THAT(Linhas(relatorio), Contains(QStringLiteral("2013/04 - RJ")));
}

}  // namespace
}  // namespace vela::test
