// The findings report: the findings a validation run wrote, in the view's order, with the
// page header of the findings view; long texts break into lines instead of running off.
#include "common/SampleReport.h"
#include "common/TotalsFixture.h"

#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "validation/RptValidaDados.h"
#include "validation/ValidaMovimento.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

using ::testing::Contains;

// Contains alone compares whole lines; Contains(Has(x)) passes when some line has x inside it.
MATCHER_P(Has, text, "contains \"" + QString(text).toStdString() + "\"") { return arg.contains(text); }

// The report is tried without the findings view: rows from a real run, or one made by hand, go
// straight to Imprimir, and the prepared pages or exported files are read back.
class RptValidaDadosTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        CriarTrimestre();
        // Offers individual plans but has no movement: an error of rule 01 and warnings.
        OferecerIndividualEEmpresarial();
    }

    TTabelaErros Validar()
    {
        TTabelaErros tabela;
        TValidaMovimento run(Registro(), tabela);
        run.Validar();
        // EXPECT, since ASSERT needs a void function. A failed run still returns its table, and
        // the test goes on with this failure recorded.
        EXPECT_FALSE(run.OcorreuErro()) << run.MensagemErro().toStdString();
        return tabela;
    }
};

TEST_F(RptValidaDadosTest, PrintsEveryFindingOfTheRunWithTheHeader)
{
    const TTabelaErros tabela = Validar();
    // With an empty table the loop over the findings would check nothing.
    ASSERT_FALSE(tabela.IsEmpty());
    TRptValidaDados relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    auto report = relatorio.Imprimir(tabela.Rows());
    // Imprimir gives null when there is nothing to print, so this comes before the first use of
    // report.
    ASSERT_TRUE(report);
    EXPECT_EQ(TRptValidaDados::NomeArquivo(Registro()), QStringLiteral("Valida_Dados_123456_201402"));
    const TReportDocument document = report->Prepare();
    const QStringList lines = AllLines(document);
    // The total comes from the prepared document itself, so the check holds however many pages the
    // findings take.
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("Páginas 1 de %1").arg(document.PageCount()))));
    EXPECT_THAT(lines, Contains(QStringLiteral("ERROS E/OU AVISOS - VALIDAÇÃO DE DADOS")));
    EXPECT_THAT(lines, Contains(QStringLiteral("OPERADORA DE TESTE")));
    EXPECT_THAT(lines, Contains(QStringLiteral("Trimestre de Reconhecimento: 2014/02")));
    EXPECT_THAT(lines, Contains(QStringLiteral("Tipo Quadro Erro")));
    // Each finding's type beside the first line of its text, in the table's order.
    qsizetype from = 0;
    for (const TErroValidacao &erro : tabela.Rows()) {
        // Only the first line of the text shares a row with the type; the others are printed below
        // it.
        const QString first = erro.Erro.split(kLineBreak).first();
        // Searching from `from` checks the order too, and makes two findings with the same first
        // line match two different rows.
        const qsizetype at = lines.indexOf(erro.tipo + QLatin1Char(' ') + first, from);
        EXPECT_GE(at, from) << first.toStdString();
        // Moves past the match: found at 7, the next search starts at 8. After a miss it stays, so
        // the remaining findings are still checked.
        from = at < 0 ? from : at + 1;
    }
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("Não foram informadas Ocorrências em Nenhuma das Formas de "
                                                   "Contratação."))));
}

TEST_F(RptValidaDadosTest, LongTextsBreakIntoLinesInsideTheColumn)
{
    // Just the type and text are filled; the other fields keep their defaults.
    TErroValidacao erro;
    erro.tipo = QStringLiteral("Aviso");
    QStringList words;
    for (int i = 1; i <= 80; ++i)
        words << QStringLiteral("palavra%1").arg(i);
    // The numbered words make a lost, repeated or swapped one show up in the final comparison.
    erro.Erro = QStringLiteral("Cabeçalho") + kLineBreak + words.join(QLatin1Char(' '));
    TRptValidaDados relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    auto report = relatorio.Imprimir({erro});
    ASSERT_TRUE(report);
    const TReportDocument document = report->Prepare();
    // The text column may reach the right margin; the 0.01 below allows for rounding in the
    // layout.
    const double right = document.pageSize.width() - document.margin;
    QStringList printed;
    for (const TPageItem &item : document.pages.at(0).items) {
        // Leaves out page header, type and "Cabeçalho"; a line broken between words starts with a
        // whole "palavraN".
        if (item.text.startsWith(QStringLiteral("palavra"))) {
            printed << item.text;
            EXPECT_LE(item.rect.right(), right + 0.01);
        }
    }
    // Unbroken text would give a single item, so this proves that the text did wrap.
    EXPECT_GT(printed.size(), 2);
    // The joining space stands for the one dropped at each break, so equality means no word was
    // cut, lost or printed twice. The text has to fit on the first page, the only one read.
    EXPECT_EQ(printed.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
}

TEST_F(RptValidaDadosTest, NoFindingNothingToPrint)
{
    TRptValidaDados relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    // No findings is an ordinary answer, not an exception: a null report, with the reason in
    // FMSGErro.
    EXPECT_EQ(relatorio.Imprimir({}), nullptr);
    EXPECT_EQ(relatorio.FMSGErro, QStringLiteral("Não existem informações a serem impressas !"));
}

TEST_F(RptValidaDadosTest, ExportsToEveryFormat)
{
    const TTabelaErros tabela = Validar();
    TRptValidaDados relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    auto report = relatorio.Imprimir(tabela.Rows());
    ASSERT_TRUE(report);
    // Counted before exporting, to build the page header expected in the files.
    const int pages = report->Prepare().PageCount();
    const TExportedReport exported = ExportAll(*report, home.Dir().path(), TRptValidaDados::NomeArquivo(Registro()));
    const QString finding = QStringLiteral("Não foram informadas Ocorrências");
    const QString header = QStringLiteral("Páginas 1 de %1").arg(pages);
    // The PDF checks run only where its text can be read; the other formats are checked either
    // way.
    if (HasPdfText()) {
        // The expected text below has single spaces where a header with empty fields has three, so
        // runs of spaces must be squeezed first.
        const QString pdf = Squeezed(exported.pdf);
        EXPECT_TRUE(pdf.contains(header)) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("ERROS E/OU AVISOS - VALIDAÇÃO DE DADOS"))) << pdf.toStdString();
        // The type beside the first line of the finding's text, the rest below it.
        EXPECT_TRUE(pdf.contains(QStringLiteral("Erro Forma Contratação: Segmentação:"))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(finding)) << pdf.toStdString();
    }
    for (const QString *text : {&exported.html, &exported.docx}) {
        EXPECT_TRUE(text->contains(header));
        EXPECT_TRUE(text->contains(finding));
        EXPECT_TRUE(text->contains(QStringLiteral("Trimestre de Reconhecimento: 2014/02")));
    }
    EXPECT_TRUE(exported.xlsxStrings.contains(finding));
    EXPECT_TRUE(exported.xlsxStrings.contains(QStringLiteral("ERROS E/OU AVISOS - VALIDAÇÃO DE DADOS")));
}

}  // namespace
}  // namespace vela::test
