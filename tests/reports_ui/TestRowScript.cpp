// Row scripts: per-row changes of the detail band (separating line, alternate shading,
// text shown once per item, bold group rows) that persist from one row to the next.
#include "framework/Errors.h"
#include "reports/Report.h"
#include "reports/RowScriptContext.h"

#include <gtest/gtest.h>
#include <cmath>
#include <map>

namespace vela {
namespace {

// Flags start false, so an element that leaves nothing on the page reads as absent. The bold flag
// is read from the description's own item, so it means something only when the description was
// printed.
struct RowLook {
    bool line = false;
    bool shaded = false;
    bool description = false;
    bool bold = false;
};

// The script of the movement list: a line above and the description on the first row of
// each item, alternate shading when asked, everything plain when the line is off.
void MovementRowScript(TRowScriptContext &context)
{
    TReportElement &line = context.Element(QStringLiteral("linha"));
    // Element changes carry over to the next row, so the line has to be hidden again here;
    // otherwise the one shown for the first row of an item would also print above its later rows.
    line.visible = false;
    TReportElement &description = context.Element(QStringLiteral("descricao"));
    // A code of one character marks a group: "A" has size 1 and turns bold, "A.01" has size 4 and
    // turns plain. This is set before the early return, so it also applies with the line off.
    description.font.bold = context.Value(QStringLiteral("seq")).toString().trimmed().size() == 1;
    if (!context.Variable(QStringLiteral("mostrarlinha")).toBool())
        return;
    if (context.Variable(QStringLiteral("negritar")).toBool()) {
        TReportElement &shading = context.Element(QStringLiteral("zebra"));
        // The toggle relies on the state left by the previous row. The box starts hidden, so row 0
        // is shaded, row 1 plain, row 2 shaded, and so on.
        shading.visible = !shading.visible;
    }
    description.visible = false;
    // The remembered item is the one of the last row that opened an item. For the items 1, 1, 2,
    // 3, 3, 3 the branch runs on rows 0, 2 and 3.
    if (context.Value(QStringLiteral("item")) != context.State(QStringLiteral("item"))) {
        line.visible = true;
        description.visible = true;
        context.SetState(QStringLiteral("item"), context.Value(QStringLiteral("item")));
    }
}

// Prints six fixed rows through the script and rebuilds each row's look from the page items. The
// field "n" prints the row's index, which ties a position on the page back to a table row.
std::vector<RowLook> PrintRows(bool showLine, bool zebra)
{
    TReportDefinition definition;
    TReportBand &detail = definition.detail;
    detail.height = 5;
    TReportElement &shading = detail.Add(BoxElement(QRectF(0, 0, 190, 5), kAlternateReportColor, 0));
    // The script finds its elements by name, so the box and the line must be called exactly what
    // MovementRowScript asks for; an unknown name ends the printing with an Error.
    shading.name = QStringLiteral("zebra");
    shading.visible = false;
    detail.Add(LineElement(QRectF(0, 0, 190, 0))).name = QStringLiteral("linha");
    detail.Add(FieldElement(QRectF(10, 0, 80, 5), QStringLiteral("descricao")));
    detail.Add(FieldElement(QRectF(0, 0, 10, 5), QStringLiteral("n")));
    definition.beforeDetail = MovementRowScript;

    TReportTable table(
        {QStringLiteral("n"), QStringLiteral("item"), QStringLiteral("seq"), QStringLiteral("descricao")});
    const QString a = QStringLiteral("A"), a01 = QStringLiteral("A.01"), a02 = QStringLiteral("A.02");
    const std::vector<std::pair<int, QString>> items = {{1, a}, {1, a}, {2, a01}, {3, a02}, {3, a02}, {3, a02}};
    for (size_t i = 0; i < items.size(); ++i)
        table.AppendRow(
            {QString::number(i), items[i].first, items[i].second, QString(QStringLiteral("Item ") + items[i].second)});
    TReport report(definition, table);
    report.SetVariable(QStringLiteral("mostrarlinha"), showLine);
    report.SetVariable(QStringLiteral("negritar"), zebra);
    const TReportDocument document = report.Prepare();

    // Every element of a row shares the row's top.
    std::map<qint64, RowLook> byTop;
    std::map<qint64, int> rowAtTop;
    // Reading one page is enough: six rows of height 5 take 30 in all.
    for (const TPageItem &item : document.pages.at(0).items) {
        // Rounding to tenths gives a whole-number key, so tiny floating-point differences cannot
        // split a row. Rows 5 apart get keys 50 apart.
        const qint64 top = std::llround(item.rect.top() * 10);
        RowLook &look = byTop[top];
        if (item.kind == TElementKind::Line)
            look.line = true;
        else if (item.kind == TElementKind::Box)
            look.shaded = true;
        else if (item.rect.left() > 15) {
            look.description = true;
            look.bold = item.font.bold;
        } else
            rowAtTop[top] = item.text.toInt();
    }
    std::vector<RowLook> rows(items.size());
    // Looks are copied by printed index, not by position, and at() throws if a printed index falls
    // outside the table.
    for (const auto &[top, row] : rowAtTop)
        rows.at(static_cast<size_t>(row)) = byTop[top];
    return rows;
}

TEST(RowScript, LineOffPrintsEveryDescriptionWithoutShading)
{
    // The script returns before it reaches the shading toggle, so asking for shading must make no
    // difference while the line is off.
    for (const bool zebra : {false, true}) {
        const std::vector<RowLook> rows = PrintRows(false, zebra);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(rows[i].description) << i;
            EXPECT_FALSE(rows[i].line) << i;
            EXPECT_FALSE(rows[i].shaded) << i;
        }
    }
}

TEST(RowScript, LineOnShowsDescriptionOncePerItemAndShadingAlternates)
{
    // Follows the items 1, 1, 2, 3, 3, 3 of PrintRows and has to change together with them.
    const std::vector<bool> firstOfItem = {true, false, true, true, false, false};
    for (const bool zebra : {false, true}) {
        const std::vector<RowLook> rows = PrintRows(true, zebra);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].description, firstOfItem[i]) << i;
            EXPECT_EQ(rows[i].line, firstOfItem[i]) << i;
            EXPECT_EQ(rows[i].shaded, zebra && i % 2 == 0) << i;
        }
    }
}

TEST(RowScript, GroupRowsPrintInBold)
{
    const std::vector<RowLook> rows = PrintRows(false, false);
    // The first two rows carry the code "A", the others "A.01" or "A.02".
    const std::vector<bool> bold = {true, true, false, false, false, false};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].bold, bold[i]) << i;
}

TEST(RowScript, UnknownElementIsAnError)
{
    TReportDefinition definition;
    definition.detail.height = 5;
    definition.detail.Add(FieldElement(QRectF(0, 0, 10, 5), QStringLiteral("n")));
    definition.beforeDetail = [](TRowScriptContext &context) { context.Element(QStringLiteral("nada")); };
    TReportTable table({QStringLiteral("n")});
    // Without a row the script would not be called for the detail band, and the missing name would
    // go unnoticed.
    table.AppendRow({1});
    EXPECT_THROW(TReport(definition, table).Prepare(), Error);
}

}  // namespace
}  // namespace vela
