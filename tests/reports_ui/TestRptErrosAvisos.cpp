// The alert-list report: each alert's picture, type and text in the list's order, and the
// two counts at the end.
#include "common/SampleReport.h"
#include "common/TestSupport.h"

#include "framework/AlertList.h"
#include "framework/ZNApplication.h"
#include "reports/RptErrosAvisos.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

using ::testing::Contains;

// Used inside Contains for a line known only in part; a plain string there has to equal the whole
// line.
MATCHER_P(Has, text, "contains \"" + QString(text).toStdString() + "\"") { return arg.contains(text); }

// The error sits between two warnings, so grouping the alerts by type would change the order. The
// counts differ too, one error and two warnings, so swapped counts would show.
TZNAlertList Lista()
{
    TZNAlertList lista;
    lista.AddWarning(QStringLiteral("O campo Telefone não foi informado."));
    lista.AddError(QStringLiteral("O CNPJ informado é inválido."));
    lista.AddWarning(QStringLiteral("O campo e-Mail não foi informado."));
    return lista;
}

// The error (red) and warning (yellow) pictures printed on a page, top to bottom.
QStringList Figuras(const TReportPage &page)
{
    QStringList figuras;
    for (const TPageItem &item : page.items) {
        // Only pictures tell the alert type here; texts and lines are passed over.
        if (item.kind != TElementKind::Picture)
            continue;
        // Samples one point at 20/64 of the width and 50/64 of the height, so the picture's size
        // does not matter: a picture of 128 by 128 is read at (40, 100). Multiplying before
        // dividing matters, because 20 / 64 alone is 0 in whole numbers.
        const QColor centre = item.picture.pixelColor(item.picture.width() * 20 / 64, item.picture.height() * 50 / 64);
        // Strong red with little green is the error picture. Yellow has a high green part and
        // falls to the other side, as does any other colour.
        figuras << (centre.red() > 150 && centre.green() < 100 ? QStringLiteral("erro") : QStringLiteral("aviso"));
    }
    return figuras;
}

TEST(RptErrosAvisos, PicturesTextsAndCountsInListOrder)
{
    auto report = TRptErrosAvisos::Imprimir(Lista(), QStringLiteral("Cadastro da Operadora"));
    const TReportDocument document = report->Prepare();
    // Everything below reads page 0 only, so a second page has to stop the test.
    ASSERT_EQ(document.PageCount(), 1);
    const QStringList lines = document.PageLines(0);
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("Páginas 1 de 1"))));
    EXPECT_THAT(lines, Contains(QStringLiteral("Erros e Avisos")));
    EXPECT_THAT(lines, Contains(QStringLiteral("Cadastro da Operadora")));
    const QStringList expected{QStringLiteral("Aviso O campo Telefone não foi informado."),
                               QStringLiteral("Erro O CNPJ informado é inválido."),
                               QStringLiteral("Aviso O campo e-Mail não foi informado.")};
    // Each search starts just after the previous hit, which checks the order as well as the
    // presence. A missing line gives -1, which is below the start and fails the check.
    qsizetype from = 0;
    for (const QString &line : expected) {
        const qsizetype at = lines.indexOf(line, from);
        EXPECT_GE(at, from) << line.toStdString();
        from = at + 1;
    }
    EXPECT_THAT(lines, Contains(QStringLiteral("Erros: 1")));
    EXPECT_THAT(lines, Contains(QStringLiteral("Avisos: 2")));
    // Compares the full list, so a missing, extra or misplaced picture fails as well.
    EXPECT_EQ(Figuras(document.pages.at(0)),
              QStringList({QStringLiteral("aviso"), QStringLiteral("erro"), QStringLiteral("aviso")}));
}

TEST(RptErrosAvisos, EmptyListPrintsZeroCounts)
{
    // An empty list must still give a page: the counts are printed on it, and at(0) below would
    // throw without one.
    const TReportDocument document = TRptErrosAvisos::Imprimir(TZNAlertList())->Prepare();
    const QStringList lines = AllLines(document);
    EXPECT_THAT(lines, Contains(QStringLiteral("Erros: 0")));
    EXPECT_THAT(lines, Contains(QStringLiteral("Avisos: 0")));
    EXPECT_TRUE(Figuras(document.pages.at(0)).isEmpty());
}

TEST(RptErrosAvisos, ExportsToEveryFormat)
{
    // The folder is deleted when this object goes out of scope, so it has to live until the
    // exports have been written and read.
    QTemporaryDir dir;
    auto report = TRptErrosAvisos::Imprimir(Lista(), QStringLiteral("Cadastro da Operadora"));
    const TExportedReport exported = ExportAll(*report, dir.path(), QStringLiteral("Erros_Avisos"));
    // The PDF text can be checked only where the extraction tool is present; the other formats are
    // checked in any case.
    if (HasPdfText()) {
        const QString pdf = Squeezed(exported.pdf);
        EXPECT_TRUE(pdf.contains(QStringLiteral("Páginas 1 de 1"))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Erro O CNPJ informado é inválido."))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Avisos: 2"))) << pdf.toStdString();
    }
    for (const QString *text : {&exported.html, &exported.docx}) {
        EXPECT_TRUE(text->contains(QStringLiteral("Páginas 1 de 1")));
        EXPECT_TRUE(text->contains(QStringLiteral("O CNPJ informado é inválido.")));
        EXPECT_TRUE(text->contains(QStringLiteral("Erros: 1")));
    }
    // The pictures are embedded in the page itself as PNG data, so the HTML needs no image files
    // beside it.
    EXPECT_TRUE(exported.html.contains(QStringLiteral("data:image/png;base64,")));
    EXPECT_TRUE(exported.xlsxStrings.contains(QStringLiteral("O campo e-Mail não foi informado.")));
    EXPECT_TRUE(exported.xlsxStrings.contains(QStringLiteral("Avisos: 2")));
}

}  // namespace
}  // namespace vela::test
