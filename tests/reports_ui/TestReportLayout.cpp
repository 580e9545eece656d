// Layout pass: paging with real page numbers, page header on every page, groups, sums,
// row scripts, stretching text and the number formats of printed fields.
#include "common/SampleReport.h"
#include "framework/ZNApplication.h"
#include "reports/ReportLayout.h"
#include "reports/RowScriptContext.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace vela {
namespace {

using test::AllLines;
using test::RowsForPages;
using test::SampleReport;

// Builds reports in memory, lays them out and compares the resulting lines and item rectangles
// with worked-out values. Many cases start from SampleReport and change its data, variables or
// definition before calling Prepare, because the document is what comes out of that call; others
// put a bare definition and table together by hand. CountLinesContaining counts matching lines,
// not occurrences within a line, so an exact count shows that a text is neither lost nor repeated.
// EveryBandReport feeds the two closing tests, so a change to its bands or rows moves the
// expectations of both.
int CountLinesContaining(const QStringList &lines, const QString &text)
{
    int count = 0;
    for (const QString &line : lines)
        count += line.contains(text) ? 1 : 0;
    return count;
}

TEST(ReportLayout, LongTablePagesWithRealNumbersAndHeaderOnEveryPage)
{
    const TReportDocument document = SampleReport(RowsForPages(3)).Prepare();
    ASSERT_EQ(document.PageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        const QStringList lines = document.PageLines(page);
        ASSERT_FALSE(lines.isEmpty());
        // The space after the 3 matters: without it a header reading "de 30" would pass too. The
        // total already stands on page 1, so the page count has to be known before the headers get
        // their final text.
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Páginas %1 de 3 ").arg(page + 1)))
            << lines.first().toStdString();
        EXPECT_TRUE(lines.first().endsWith(QStringLiteral("05/03/2026 14:07:09"))) << lines.first().toStdString();
        EXPECT_EQ(CountLinesContaining(lines, QStringLiteral("Relatório de Teste")), 1);
        EXPECT_EQ(CountLinesContaining(lines, QStringLiteral("Aplicativo - Versâo: 1.0.0.0")), 1);
        // Items that share a line come back as one string joined by spaces, so the three column
        // titles are matched as a single line.
        EXPECT_EQ(CountLinesContaining(lines, QStringLiteral("Descrição Quantidade Valor")), 1);
    }
    // Every row printed once, in order, and the summary only at the end.
    const QStringList lines = AllLines(document);
    // Starts below index 0 so that a row found on the first line would still count as after the
    // previous one. A missing row gives -1 from indexOf, which is not greater than previous, so
    // one comparison catches both a lost row and a row out of order.
    int previous = -1;
    for (int i = 1; i <= RowsForPages(3); ++i) {
        // indexOf with a regular expression wants the entire line to match, hence the trailing
        // ".*". The space after the number keeps "Item 1" from being found in "Item 10".
        const int at = static_cast<int>(lines.indexOf(QRegularExpression(QStringLiteral("Item %1 .*").arg(i))));
        ASSERT_GT(at, previous) << "Item " << i;
        previous = at;
    }
    // Two checks work together here: the total closes page 3, and the count below shows that it
    // was not printed at the foot of pages 1 and 2 as well.
    EXPECT_TRUE(document.PageLines(2).last().startsWith(QStringLiteral("Total Geral ")));
    EXPECT_EQ(CountLinesContaining(lines, QStringLiteral("Total Geral")), 1);
}

TEST(ReportLayout, EmptyTablePrintsOnePageWithZeroTotals)
{
    // With no rows there is still a page with its header and the summary band. A sum over nothing
    // prints as 0 or 0,00 by its format, not as a blank.
    const TReportDocument document = SampleReport(0).Prepare();
    ASSERT_EQ(document.PageCount(), 1);
    const QStringList lines = document.PageLines(0);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Páginas 1 de 1")));
    EXPECT_EQ(lines.last(), QStringLiteral("Total Geral 0 0,00"));
}

TEST(ReportLayout, SumsAreExactAndUseBrazilianSeparators)
{
    // 1..3 thousand units and 1..3 times 1.000,01: 6.000 and 6.000,06 exactly.
    const TReportDocument document = SampleReport(3).Prepare();
    const QStringList lines = document.PageLines(0);
    // Row i carries i × 1.000 units and i × 1.000,01 in value, so row 2 reads 2.000 and 2.000,02.
    EXPECT_TRUE(lines.contains(QStringLiteral("Item 2 2.000 2.000,02")));
    EXPECT_EQ(lines.last(), QStringLiteral("Total Geral 6.000 6.000,06"));
}

TEST(ReportLayout, FloatSumsAddCentsNotBinaryFractions)
{
    // Just a summary band is defined, with no header and no detail fields, so the page holds one
    // line and can be compared as a whole.
    TReportDefinition definition;
    TReportElement sum = FieldElement(QRectF(0, 0, 50, 5), QStringLiteral("v"), TValueFormat::Float,
                                      QStringLiteral("###,###,###,###,##0.00"));
    sum.aggregate = TAggregate::Sum;
    TReportBand summary;
    summary.height = 5;
    summary.Add(sum);
    definition.summaries.push_back(summary);
    TReportTable table({QStringLiteral("v")});
    // The largest DECIMAL(15,2) amounts: added as doubles they end in ",75"; in cents exactly ",00".
    for (int i = 0; i < 100; ++i)
        table.AppendRow({9999999999999.99});
    // 100 × 9.999.999.999.999,99 is 999.999.999.999.999,00. Doubles close to 10^15 lie 0,125
    // apart, so a running sum in doubles rounds at step after step. Counted in cents the total is
    // about 10^17, which fits easily in a 64-bit integer.
    const TReportDocument document = TReport(definition, table).Prepare();
    EXPECT_EQ(document.PageLines(0), QStringList{QStringLiteral("999.999.999.999.999,00")});
}

// One printed field: the raw value as it stands in the table, the mask applied to it and the text
// expected on the page. Quarter and Text take no mask.
struct FormatCase {
    TValueFormat format;
    QString mask;
    QVariant value;
    QString expected;
};

TEST(ReportLayout, FieldFormats)
{
    // Masks are written with a comma for thousands and a point for decimals, while the output
    // swaps them. Cents takes a whole number of cents, so 123456789 prints as 1.234.567,89 and -5
    // as -0,05, keeping both sign and leading zero. A null Integer prints as 0, and "A <b>" has to
    // come out literally, not as markup.
    const std::vector<FormatCase> cases = {
        {TValueFormat::Integer, QStringLiteral("###,###,##0"), qint64(1234567), QStringLiteral("1.234.567")},
        {TValueFormat::Integer, QStringLiteral("###,###,##0"), QVariant(), QStringLiteral("0")},
        {TValueFormat::Cents, QStringLiteral("###,###,###,##0.00"), qint64(123456789), QStringLiteral("1.234.567,89")},
        {TValueFormat::Cents, QStringLiteral("###,###,###,##0.00"), qint64(-5), QStringLiteral("-0,05")},
        {TValueFormat::Float, QStringLiteral("###,###,###,##0.00"), 1234.5, QStringLiteral("1.234,50")},
        {TValueFormat::Float, QStringLiteral("###,###,###,##0.00"), 12.0, QStringLiteral("12,00")},
        {TValueFormat::Quarter, QString(), QStringLiteral("201203"), QStringLiteral("2012/03")},
        {TValueFormat::Text, QString(), QStringLiteral("A <b>"), QStringLiteral("A <b>")},
    };
    for (const FormatCase &c : cases) {
        TReportDefinition definition;
        definition.detail.height = 5;
        definition.detail.Add(FieldElement(QRectF(0, 0, 50, 5), QStringLiteral("x"), c.format, c.mask));
        TReportTable table({QStringLiteral("x")});
        table.AppendRow({c.value});
        // A fresh definition and table per case leave one text on the page, so comparing the full
        // line list would also expose a stray extra line.
        const TReportDocument document = TReport(definition, table).Prepare();
        EXPECT_EQ(document.PageLines(0), QStringList{c.expected}) << c.expected.toStdString();
    }
}

TEST(ReportLayout, GroupHeadersStartNewPagesAndFootersSumTheirGroup)
{
    TReport report = SampleReport(6);
    report.Data() = test::SampleTable(6, 2);  // T1: items 1-2, T2: 3-4, T3: 5-6
    TReportGroup group;
    group.field = QStringLiteral("tipo");
    // Three groups must give three pages, so the first group may not push an empty page ahead of
    // itself: its header belongs on page 1, right after the page header.
    group.startNewPage = true;
    group.header.height = 6;
    group.header.Add(
        TextElement(QRectF(2, 0, 100, 6), QStringLiteral("Forma Contratação: [tipo]"), Qt::AlignLeft, true));
    group.footer.height = 6;
    group.footer.Add(TextElement(QRectF(2, 0, 50, 6), QStringLiteral("Subtotal [tipo]")));
    TReportElement sum = FieldElement(QRectF(100, 0, 40, 6), QStringLiteral("quantidade"), TValueFormat::Integer,
                                      QStringLiteral("###,###,##0"), Qt::AlignRight);
    // In a group footer the sum covers the rows of that group and starts again with the next:
    // 1+2=3, 3+4=7 and 5+6=11 thousand. The summary band keeps its own total over the whole table,
    // 21.000, checked at the end.
    sum.aggregate = TAggregate::Sum;
    group.footer.Add(sum);
    report.Definition().groups.push_back(group);

    const TReportDocument document = report.Prepare();
    ASSERT_EQ(document.PageCount(), 3);
    const std::vector<QStringList> expected = {
        {QStringLiteral("Forma Contratação: T1"), QStringLiteral("Subtotal T1 3.000")},
        {QStringLiteral("Forma Contratação: T2"), QStringLiteral("Subtotal T2 7.000")},
        {QStringLiteral("Forma Contratação: T3"), QStringLiteral("Subtotal T3 11.000")},
    };
    for (int page = 0; page < 3; ++page) {
        const QStringList lines = document.PageLines(page);
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Páginas %1 de 3").arg(page + 1)));
        // Header block (5 lines), then the group header, two rows and the group footer.
        ASSERT_GE(lines.size(), 9);
        EXPECT_EQ(lines.at(5), expected[page][0]);
        // With two rows to a group, page index 1 holds items 1×2+1=3 and 1×2+2=4.
        EXPECT_TRUE(lines.at(6).startsWith(QStringLiteral("Item %1 ").arg(page * 2 + 1)));
        EXPECT_TRUE(lines.at(7).startsWith(QStringLiteral("Item %1 ").arg(page * 2 + 2)));
        EXPECT_EQ(lines.at(8).left(expected[page][1].size()), expected[page][1]);
    }
    EXPECT_EQ(document.PageLines(2).last(), QStringLiteral("Total Geral 21.000 21.000,21"));
}

TEST(ReportLayout, GroupWithoutNewPageStaysOnThePage)
{
    TReport report = SampleReport(6);
    report.Data() = test::SampleTable(6, 2);
    TReportGroup group;
    group.field = QStringLiteral("tipo");
    group.header.height = 6;
    group.header.Add(TextElement(QRectF(2, 0, 100, 6), QStringLiteral("Grupo [tipo]")));
    report.Definition().groups.push_back(group);
    const TReportDocument document = report.Prepare();
    ASSERT_EQ(document.PageCount(), 1);
    const QStringList lines = document.PageLines(0);
    EXPECT_EQ(CountLinesContaining(lines, QStringLiteral("Grupo T")), 3);
    // Item 3 is the first row of T2, so the header has to come before it. The count above is
    // needed as well: a missing header would give index -1, which is also less than the row's
    // index.
    EXPECT_LT(lines.indexOf(QStringLiteral("Grupo T2")),
              lines.indexOf(QRegularExpression(QStringLiteral("Item 3 .*"))));
}

TEST(ReportLayout, BandShownOnlyWhenItsVariableIsTrue)
{
    for (const bool show : {false, true}) {
        TReport report = SampleReport(1);
        TReportBand extra;
        extra.height = 5;
        extra.visibleVariable = QStringLiteral("varMostrarDetalhe");
        extra.Add(TextElement(QRectF(0, 0, 100, 5), QStringLiteral("[varDetalhe]")));
        report.Definition().summaries.push_back(extra);
        report.SetVariable(QStringLiteral("varDetalhe"), QStringLiteral("Dados adicionais"));
        // The name is in capitals here and in mixed case on the band, so the test also fixes that
        // variable names are matched without regard to case. The value is set in both rounds, so
        // the hidden round tests an explicit false, not an unset variable.
        report.SetVariable(QStringLiteral("VARMOSTRARDETALHE"), show);
        const QStringList lines = report.Prepare().PageLines(0);
        EXPECT_EQ(lines.contains(QStringLiteral("Dados adicionais")), show);
    }
}

TEST(ReportLayout, StretchedTextFlowsOverPagesUnderThePageHeader)
{
    TReport report = SampleReport(40);
    QStringList text;
    for (int i = 1; i <= 120; ++i)
        text << QStringLiteral("Linha %1").arg(i);
    TReportBand extra;
    extra.height = 10;
    TReportElement memo = TextElement(QRectF(2, 2, 150, 5), QStringLiteral("[varDetalhe]"));
    // The element is 5 high in a band of 10, far too small for 120 lines. With stretch on, the
    // text must grow beyond both and be split where a page ends.
    memo.stretch = true;
    extra.Add(memo);
    report.Definition().summaries.push_back(extra);
    report.SetVariable(QStringLiteral("varDetalhe"), text.join(QStringLiteral("\r\n")));

    const TReportDocument document = report.Prepare();
    ASSERT_GE(document.PageCount(), 2);
    const QStringList lines = AllLines(document);
    int previous = -1;
    for (int i = 1; i <= 120; ++i) {
        // This indexOf compares whole strings: "Linha 1" does not match "Linha 10", and a carriage
        // return left over from the "\r\n" separators would make the line impossible to find.
        const int at = static_cast<int>(lines.indexOf(QStringLiteral("Linha %1").arg(i)));
        ASSERT_GT(at, previous) << "Linha " << i;
        previous = at;
    }
    const QString total = QString::number(document.PageCount());
    for (int page = 0; page < document.PageCount(); ++page) {
        EXPECT_TRUE(
            document.PageLines(page).first().startsWith(QStringLiteral("Páginas %1 de ").arg(page + 1) + total));
        // Rectangles are measured against the page bottom less the margin, so a line drawn over
        // the margin fails even though its text is present. The 1e-6 absorbs rounding in the added
        // heights.
        for (const TPageItem &item : document.pages[static_cast<size_t>(page)].items)
            EXPECT_LE(item.rect.bottom(), document.pageSize.height() - document.margin + 1e-6);
    }
}

TEST(ReportLayout, PageFooterClosesEveryPageWithItsNumber)
{
    TReport report = SampleReport(RowsForPages(3));
    TReportBand &footer = report.Definition().pageFooter;
    footer.height = 6;
    footer.Add(TextElement(QRectF(0, 1, 100, 5), QStringLiteral("Rodapé [Page]/[TotalPages#]")));
    const TReportDocument document = report.Prepare();
    // The row count fills three pages without a footer. The footer takes 6 from the height of each
    // page, so rows may move on to a further page, and the total is therefore read from the
    // document.
    ASSERT_GE(document.PageCount(), 3);
    const QString total = QString::number(document.PageCount());
    for (int page = 0; page < document.PageCount(); ++page) {
        EXPECT_EQ(document.PageLines(page).last(), QStringLiteral("Rodapé %1/").arg(page + 1) + total);
        for (const TPageItem &item : document.pages[static_cast<size_t>(page)].items) {
            // Footer texts are skipped because they lie inside the reserved strip. Everything else
            // has to end at least 6 above the margin, or rows and footer would overlap.
            if (!item.text.startsWith(QStringLiteral("Rodapé"))) {
                EXPECT_LE(item.rect.bottom(), document.pageSize.height() - document.margin - 6 + 1e-6);
            }
        }
    }
}

TEST(ReportLayout, HeaderVariablesComeFromTheApplicationAndTheOperator)
{
    const TZNApplication &application = TZNApplication::GetInstance();
    TReport report = SampleReport(1);
    report.SetHeaderVariables(QStringLiteral("Totais - Trimestre de Reconhecimento: 2012/01"),
                              QStringLiteral("Operadora Aberta"));
    const QStringList lines = report.Prepare().PageLines(0);
    EXPECT_TRUE(lines.contains(QStringLiteral("Operadora Aberta")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Totais - Trimestre de Reconhecimento: 2012/01")));
    EXPECT_TRUE(
        lines.contains(application.ProductName() + QStringLiteral(" - Versâo: ") + application.ProductVersion()));
    // The first argument of SetHeaderVariables serves twice: it is printed in the page header and
    // becomes the title of the report.
    EXPECT_EQ(report.Title(), QStringLiteral("Totais - Trimestre de Reconhecimento: 2012/01"));
}

// A report of every kind of band: groups that start pages, a row script, a detail whose text
// stretches over lines, a page footer and a summary that runs over pages.
TReport EveryBandReport()
{
    TReport report = SampleReport(0);
    const int rows = RowsForPages(7);
    // A group size of rows / 3 rounds down, so a remainder forms a short fourth group: 100 rows
    // would give 33, 33, 33 and 1.
    report.Data() = test::SampleTable(rows, rows / 3);
    // One row in seven gets a text too wide for its column, so tall and normal rows alternate and
    // page breaks have to cope with both heights.
    for (int row = 0; row < rows; row += 7)
        report.Data().SetValue(row, QStringLiteral("descricao"),
                               QStringLiteral("Item com uma descrição longa que passa da largura da coluna e continua "
                                              "na linha de baixo %1")
                                   .arg(row));
    TReportDefinition &definition = report.Definition();
    TReportGroup group;
    group.field = QStringLiteral("tipo");
    group.startNewPage = true;
    group.header.height = 6;
    group.header.Add(TextElement(QRectF(2, 0, 100, 6), QStringLiteral("Grupo [tipo]"), Qt::AlignLeft, true));
    definition.groups.push_back(group);
    for (TReportElement &element : definition.detail.elements)
        element.stretch = element.field == QStringLiteral("descricao");
    // Put at the front so that the shading is drawn before the texts and lies under them. It is
    // inserted after the loop above, which would otherwise overwrite its stretch flag.
    definition.detail.elements.insert(definition.detail.elements.begin(),
                                      BoxElement(QRectF(0, 0, 190, 5), kAlternateReportColor, 0.0));
    definition.detail.elements.front().name = QStringLiteral("zebra");
    // The script runs before a detail row is laid out and flips the flag it finds, so shading on
    // alternate rows depends on the element keeping its state from one row to the next.
    definition.beforeDetail = [](TRowScriptContext &context) {
        TReportElement &zebra = context.Element(QStringLiteral("zebra"));
        zebra.visible = !zebra.visible;
    };
    definition.pageFooter.height = 6;
    definition.pageFooter.Add(TextElement(QRectF(0, 1, 100, 5), QStringLiteral("Rodapé [Page]/[TotalPages#]")));
    TReportBand extra;
    extra.height = 10;
    TReportElement memo = TextElement(QRectF(2, 2, 150, 5), QStringLiteral("[varDetalhe]"));
    memo.stretch = true;
    extra.Add(memo);
    definition.summaries.push_back(extra);
    QStringList text;
    for (int i = 1; i <= 90; ++i)
        text << QStringLiteral("Linha %1").arg(i);
    report.SetVariable(QStringLiteral("varDetalhe"), text.join(QStringLiteral("\r\n")));
    return report;
}

TEST(ReportLayout, StreamedPagesAreThePreparedPagesOneAtATime)
{
    const TReport report = EveryBandReport();
    const TReportDocument prepared = report.Prepare();
    // Rows for seven pages plus group breaks, the footer strip, wrapped rows and 90 lines of
    // closing text must take at least eight.
    ASSERT_GE(prepared.PageCount(), 8);
    int streamed = 0;
    const int total = TReportLayout(report).Stream([&](const TReportPage &page) {
        // An ASSERT inside the lambda leaves just this callback, not the test, and skips the
        // increment at its end. The comparison of streamed with the page count after the loop then
        // fails too.
        ASSERT_LT(streamed, prepared.PageCount());
        const TReportPage &expected = prepared.pages[static_cast<size_t>(streamed)];
        // The shading box is present on some rows and absent on others, so item counts also show
        // whether the row script starts from the same state in both passes over the same report.
        ASSERT_EQ(page.items.size(), expected.items.size()) << "page " << streamed + 1;
        for (size_t i = 0; i < page.items.size(); ++i) {
            EXPECT_EQ(page.items[i].kind, expected.items[i].kind);
            EXPECT_EQ(page.items[i].rect, expected.items[i].rect);
            EXPECT_EQ(page.items[i].text, expected.items[i].text);
            EXPECT_EQ(page.items[i].number, expected.items[i].number);
        }
        ++streamed;
    });
    EXPECT_EQ(total, prepared.PageCount());
    EXPECT_EQ(streamed, prepared.PageCount());
}

TEST(ReportLayout, AStretchedRowStaysOnOnePageAndItsShadingGrows)
{
    const TReport report = EveryBandReport();
    const TReportDocument document = report.Prepare();
    // The 6.0 is the page footer height set in EveryBandReport; change them together.
    const double bottom = document.pageSize.height() - document.margin - 6.0;
    int tall = 0;
    for (const TReportPage &page : document.pages) {
        for (size_t i = 0; i < page.items.size(); ++i) {
            const TPageItem &item = page.items[i];
            if (item.kind == TElementKind::Text && item.text.startsWith(QStringLiteral("Item com uma"))) {
                // Its next line follows on the same page, under the shading of the row.
                const auto next = std::find_if(
                    page.items.begin() + static_cast<qsizetype>(i) + 1, page.items.end(),
                    [](const TPageItem &other) { return other.text.startsWith(QStringLiteral("da coluna")); });
                ASSERT_NE(next, page.items.end()) << item.text.toStdString();
                EXPECT_GT(next->rect.top(), item.rect.top());
                EXPECT_LE(next->rect.bottom(), bottom + 1e-6);
                ++tall;
            }
            // A normal row's box is 5 high, so the 5.5 limit picks out the boxes that grew with a
            // wrapped text.
            if (item.kind == TElementKind::Box && item.fill == kAlternateReportColor && item.rect.height() > 5.5) {
                EXPECT_LE(item.rect.bottom(), bottom + 1e-6);
                ++tall;
            }
        }
    }
    // Keeps the loops above from passing without having checked anything: wrapped texts and grown
    // boxes both add to the count.
    EXPECT_GT(tall, 4);
}

}  // namespace
}  // namespace vela
