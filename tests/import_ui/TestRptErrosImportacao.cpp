// The import-errors report: the refused lines of a movement file, from the import's work
// table, with their original content and messages.
#include "common/SampleReport.h"
#include "common/TotalsFixture.h"

#include "framework/ZNApplication.h"
#include "import/ImportacaoExecucao.h"
#include "import/RptErrosImportacao.h"

#include <QFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Matches text anywhere in a line. Contains(Has(x)) is therefore satisfied by a line that includes
// x, while a plain Contains(x) needs a line equal to x.
MATCHER_P(Has, text, "contains \"" + QString(text).toStdString() + "\"") { return arg.contains(text); }

// Prepares a quarter with contract types on offer, against which the sample lines are judged, and
// keeps the sample lines together with the helper that imports them.
class RptErrosImportacaoTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        CriarTrimestre();
        OferecerIndividualEEmpresarial();
    }

    // Imports the lines; the file is refused and the work table keeps them.
    void ImportarRecusado(const QStringList &linhas)
    {
        // The ASSERTs below end this helper but not the calling test, so callers go on to check
        // the row count or the report pointer themselves.
        const QString path = home.Path(QStringLiteral("movimento.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The extra newline ends the last line as well, so four entries become four complete
        // lines.
        file.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // Closing writes out what QFile still buffers; without it the import could read an
        // incomplete file.
        file.close();
        TImportacaoExecucao execucao(Registro(), {path});
        ASSERT_EQ(execucao.Executar(), TResultadoImportacao::Recusada);
    }

    const QStringList kLinhas{QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;1.234,56"),
                              QStringLiteral("1;1;consultasMedicasAmb;XX;201401;3;5;0,07"),
                              QStringLiteral("1;1;consultasMedicasAmb;RJ;201401;3;5;0,07"),
                              QStringLiteral("1;1;naoExiste;SP;201401;1;0;0")};
};

TEST_F(RptErrosImportacaoTest, ListsTheRefusedLinesOnly)
{
    ImportarRecusado(kLinhas);
    const auto linhas = TRptErrosImportacao::LinhasComErro();
    // Two of the four lines: the correct ones are left out already when the rows are read, before
    // the report is built.
    ASSERT_EQ(linhas.size(), 2u);
    TRptErrosImportacao relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    auto report = relatorio.Imprimir(linhas);
    ASSERT_TRUE(report);
    // The name ends in the registration's quarter, 201402, and not in the 201401 that the imported
    // lines carry as their quarter of occurrence.
    EXPECT_EQ(TRptErrosImportacao::NomeArquivo(Registro()), QStringLiteral("Erros_Importacao_123456_201402"));
    const TReportDocument document = report->Prepare();
    const QStringList lines = AllLines(document);
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("Páginas 1 de 1"))));
    EXPECT_THAT(lines, Contains(QStringLiteral("ERROS - IMPORTAÇÃO DE OCORRÊNCIAS DO SIP")));
    EXPECT_THAT(lines, Contains(QStringLiteral("2014/02")));
    EXPECT_THAT(lines, Contains(QStringLiteral("Linha Conteúdo original na linha do arquivo Erro")));
    // A whole-line match: line number, original content and message must stand side by side in
    // this order, with nothing else on the line.
    EXPECT_THAT(lines, Contains(QStringLiteral("2 1;1;consultasMedicasAmb;XX;201401;3;5;0,07 A UF informada 'XX' "
                                               "não existe.")));
    // The message for the unknown item is left open; number and content are enough to identify the
    // row.
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("4 1;1;naoExiste;SP;201401;1;0;0"))));
    // Correct lines are not printed.
    EXPECT_THAT(lines, Not(Contains(Has(QStringLiteral(";SP;201401;10;5;1.234,56")))));
    EXPECT_THAT(lines, Not(Contains(Has(QStringLiteral(";RJ;")))));
}

// Uses a row built by hand, so no import is needed and the lengths can be chosen to force line
// breaks.
TEST_F(RptErrosImportacaoTest, LongLinesBreakInsideTheirColumnsAndNoLineNothingToPrint)
{
    TLinhaRevisao linha;
    linha.Linha = 1234;
    linha.Imagem = 1;
    // 110 characters without a space leave no natural place to break, so the column has to split
    // inside the word.
    linha.ConteudoOriginal = QString(110, QLatin1Char('x'));
    linha.Erro = QStringLiteral("Primeira mensagem") + QStringLiteral("\r\n") + QStringLiteral("Segunda mensagem");
    TRptErrosImportacao relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    auto report = relatorio.Imprimir({linha});
    ASSERT_TRUE(report);
    const TReportDocument document = report->Prepare();
    // The right edge of the printable area; the comparison below allows 0.01 for floating-point
    // rounding.
    const double right = document.pageSize.width() - document.margin;
    QString conteudo;
    for (const TPageItem &item : document.pages.at(0).items) {
        EXPECT_LE(item.rect.right(), right + 0.01) << item.text.toStdString();
        // Picks up the pieces of the broken content in item order. Joined again they must give the
        // same 110 characters, so a lost or repeated character at a break shows up.
        if (item.text.startsWith(QLatin1Char('x')))
            conteudo += item.text;
    }
    EXPECT_EQ(conteudo, linha.ConteudoOriginal);
    const QStringList lines = AllLines(document);
    // The line number 1234 is printed with a thousands separator.
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("1.234 "))));
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("Segunda mensagem"))));

    // Without rows there is no report object, and the reason is left in FMSGErro for the caller to
    // show.
    EXPECT_EQ(relatorio.Imprimir({}), nullptr);
    EXPECT_EQ(relatorio.FMSGErro, QStringLiteral("Não existem informações a serem impressas !"));
}

TEST_F(RptErrosImportacaoTest, ExportsToEveryFormat)
{
    ImportarRecusado(kLinhas);
    TRptErrosImportacao relatorio(Registro(), QStringLiteral("OPERADORA DE TESTE"));
    auto report = relatorio.Imprimir(TRptErrosImportacao::LinhasComErro());
    ASSERT_TRUE(report);
    const TExportedReport exported =
        ExportAll(*report, home.Dir().path(), TRptErrosImportacao::NomeArquivo(Registro()));
    const QString erro = QStringLiteral("A UF informada 'XX' não existe.");
    // The PDF can be checked only where its text can be extracted; elsewhere this block is skipped
    // and the other formats still count.
    if (HasPdfText()) {
        const QString pdf = Squeezed(exported.pdf);
        EXPECT_TRUE(pdf.contains(QStringLiteral("Páginas 1 de 1"))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("ERROS - IMPORTAÇÃO DE OCORRÊNCIAS DO SIP"))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("2 1;1;consultasMedicasAmb;XX;201401;3;5;0,07 ") + erro))
            << pdf.toStdString();
    }
    EXPECT_TRUE(exported.html.contains(QStringLiteral("Páginas 1 de 1")));
    EXPECT_TRUE(exported.html.contains(QStringLiteral("1;1;consultasMedicasAmb;XX;201401;3;5;0,07")));
    // The quotes around XX may be written as entities or as plain characters; both are valid HTML.
    EXPECT_TRUE(exported.html.contains(QStringLiteral("A UF informada &#39;XX&#39; não existe.")) ||
                exported.html.contains(erro));
    EXPECT_TRUE(exported.docx.contains(QStringLiteral("Páginas 1 de 1")));
    EXPECT_TRUE(exported.docx.contains(QStringLiteral("1;1;naoExiste;SP;201401;1;0;0")));
    EXPECT_TRUE(exported.xlsxStrings.contains(QStringLiteral("1;1;consultasMedicasAmb;XX;201401;3;5;0,07")));
    EXPECT_TRUE(exported.xlsxStrings.contains(QStringLiteral("ERROS - IMPORTAÇÃO DE OCORRÊNCIAS DO SIP")));
}

}  // namespace
}  // namespace vela::test
