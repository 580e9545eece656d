// The report's data table: filled from a query of the data file or from lists, sorted by
// several columns in either direction.
#include "common/TestSupport.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "reports/ReportTable.h"

#include <QDate>
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>

namespace vela {
namespace {

// Checks a report table's filling, cell sharing and sorting. Only the query test uses the data
// file fixture and opens a fresh data file first; the others build their tables in memory. Sorting
// is checked twice: against an order written out by hand, and against a reference that sorts plain
// row lists with QVariant::compare. For the second check the lists and the table are filled side
// by side, so a row index means the same row in both.
class ReportTableQuery : public test::DataFileTest {};

TEST_F(ReportTableQuery, QueryRowsBecomeTableRowsWithFieldNamesAsColumns)
{
    OpenFreshDataFile();
    TZNQuery query;
    // ORDER BY fixes which state lands in which row; the checks below read rows 0 and 1 by
    // position.
    query.SetSQL(QStringLiteral("SELECT id_uf, descricao FROM tb_uf WHERE id_uf IN (\"AP\", \"SP\") ORDER BY id_uf"));
    query.Open();
    const TReportTable table = TReportTable::FromQuery(query);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Columns().size(), 2);
    // Column names are matched ignoring case, whatever case the driver reports.
    EXPECT_EQ(table.Value(0, QStringLiteral("Id_Uf")).toString(), QStringLiteral("AP"));
    EXPECT_EQ(table.Value(0, QStringLiteral("descricao")).toString(), QStringLiteral("Amapá"));
    EXPECT_EQ(table.Value(1, QStringLiteral("ID_UF")).toString(), QStringLiteral("SP"));
}

TEST(ReportTable, RowsTakenFromAnotherTableShareItsCellsUntilOneOfThemChangesThem)
{
    TReportTable grade({QStringLiteral("a"), QStringLiteral("b")});
    grade.AppendRow({QStringLiteral("x"), 1});
    grade.AppendRow({QStringLiteral("y")});  // short rows are completed with nulls
    // Values past the last column are dropped: three values for two columns leave {w, 3}, as the
    // check of Row(2) shows.
    grade.AppendRow({QStringLiteral("w"), 3, QStringLiteral("dropped")});
    ASSERT_EQ(grade.Row(1).size(), 2);
    EXPECT_FALSE(grade.At(1, 1).isValid());
    EXPECT_EQ(grade.Row(2), (QVariantList{QStringLiteral("w"), 3}));

    // A quarter's rows take hundreds of MB: the report's table reads the grid's cells.
    TReportTable copia = grade.Rows({2, 0});
    ASSERT_EQ(copia.RowCount(), 2);
    EXPECT_EQ(copia.Value(0, QStringLiteral("a")).toString(), QStringLiteral("w"));
    EXPECT_EQ(copia.Value(1, QStringLiteral("b")).toInt(), 1);
    // Compares buffer addresses, not text. QString shares its characters implicitly, so equal
    // addresses mean that taking the rows did not duplicate them. Row 1 of the copy is row 0 of
    // the grid, because the rows were asked for as {2, 0}.
    EXPECT_EQ(copia.Value(1, QStringLiteral("a")).toString().constData(),
              grade.Value(0, QStringLiteral("a")).toString().constData());

    // Writing through the copy must separate it first: the grid keeps "x" in its row 0, the copy
    // shows "z" in its row 1, and the copy's other row stays "w".
    copia.SetValue(1, QStringLiteral("a"), QStringLiteral("z"));
    EXPECT_EQ(grade.Value(0, QStringLiteral("a")).toString(), QStringLiteral("x"));
    EXPECT_EQ(copia.Value(1, QStringLiteral("a")).toString(), QStringLiteral("z"));
    EXPECT_EQ(copia.Value(0, QStringLiteral("a")).toString(), QStringLiteral("w"));

    // Sorting or growing a copy leaves the table it came from as it was, and the other way round.
    TReportTable ordenada = grade;
    ordenada.Sort({QStringLiteral("a")});
    // Appending after a sort does not sort again: "v" would come before "w", yet it is expected
    // last.
    ordenada.AppendRow({QStringLiteral("v"), 9});
    // A write in the source this time. The sorted copy must still give "w3" below, not "w30".
    grade.SetValue(2, QStringLiteral("b"), 30);
    EXPECT_EQ(grade.RowCount(), 3);
    EXPECT_EQ(grade.Row(0), (QVariantList{QStringLiteral("x"), 1}));
    EXPECT_EQ(grade.Row(2), (QVariantList{QStringLiteral("w"), 30}));
    QStringList order;
    // Joins both cells of each row. The short row's second cell is null and turns into an empty
    // string, so that row reads just "y".
    for (int row = 0; row < ordenada.RowCount(); ++row)
        order << ordenada.Value(row, QStringLiteral("a")).toString() +
                     ordenada.Value(row, QStringLiteral("b")).toString();
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("w3"), QStringLiteral("x1"), QStringLiteral("y"), QStringLiteral("v9")}));

    // A table moved from is left empty.
    TReportTable movida = std::move(ordenada);
    EXPECT_EQ(movida.RowCount(), 4);
    EXPECT_EQ(ordenada.RowCount(), 0);  // NOLINT(bugprone-use-after-move): what a move leaves is part of the contract
    EXPECT_THROW(ordenada.At(0, 0), std::out_of_range);

    // With three rows, index 3 is the first one out of range. Rows must check each index it is
    // given, since in {0, 3} only the second is bad.
    EXPECT_THROW(grade.Row(3), std::out_of_range);
    EXPECT_THROW(grade.Value(-1, QStringLiteral("a")), std::out_of_range);
    EXPECT_THROW(grade.Rows({0, 3}), std::out_of_range);
    EXPECT_THROW(grade.SetValue(3, QStringLiteral("a"), 1), std::out_of_range);
}

TEST(ReportTable, ListsFillByNameOrByPosition)
{
    TReportTable table({QStringLiteral("grupo"), QStringLiteral("item"), QStringLiteral("valor")});
    // Filling by name ignores case, so "GRUPO" goes to "grupo"; "item" is not mentioned and stays
    // null.
    table.Append({{QStringLiteral("GRUPO"), QStringLiteral("A")}, {QStringLiteral("valor"), 10}});
    table.AppendRow({QStringLiteral("B"), QStringLiteral("Exames")});
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_TRUE(table.Value(0, QStringLiteral("item")).isNull());
    EXPECT_EQ(table.Value(0, QStringLiteral("valor")).toInt(), 10);
    EXPECT_TRUE(table.Value(1, QStringLiteral("valor")).isNull());
    // An unknown column name raises Error, while a bad row index raises std::out_of_range. The
    // refused Append must not leave a partly filled row behind, hence the row count checked again
    // at the end.
    EXPECT_THROW(table.Append({{QStringLiteral("outro"), 1}}), Error);
    EXPECT_THROW(table.Value(0, QStringLiteral("outro")), Error);
    EXPECT_EQ(table.RowCount(), 2);
}

TEST(ReportTable, ColumnNamesMatchTheFirstColumnOfThatNameInAnyCase)
{
    // Two columns whose names differ only in case: every spelling finds the first one.
    const TReportTable table({QStringLiteral("Valor"), QStringLiteral("valor"), QStringLiteral("item"),
                              QStringLiteral("item"), QStringLiteral(" uf ")});
    // An index of -1 means not found. Blanks around the name asked for are ignored, so " valor "
    // finds column 0, but those in a column's own name are not: the column " uf " is found neither
    // by "uf" nor by " uf ".
    const struct {
        const char *name;
        int index;
    } cases[] = {{"Valor", 0}, {"valor", 0}, {"VALOR", 0}, {" valor ", 0}, {"item", 2},
                 {"ITEM", 2},  {"uf", -1},   {" uf ", -1}, {"nada", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(table.ColumnIndex(QString::fromLatin1(c.name)), c.index) << c.name;
}

TEST(ReportTable, SortsByColumnsInEitherDirectionKeepingTies)
{
    // Column n holds the insertion position, which makes the order of tied rows visible.
    TReportTable table({QStringLiteral("uf"), QStringLiteral("descricao"), QStringLiteral("n")});
    const QStringList ufs = {QStringLiteral("MG"), QStringLiteral("SP"), QStringLiteral("MG"),
                             QStringLiteral("AC"), QStringLiteral("SP"), QStringLiteral("SP")};
    const QStringList items = {QStringLiteral("Consultas"), QStringLiteral("Exames"),    QStringLiteral("Alta"),
                               QStringLiteral("Terapias"),  QStringLiteral("Consultas"), QStringLiteral("Consultas")};
    for (int i = 0; i < ufs.size(); ++i)
        table.AppendRow({ufs[i], items[i], i});

    // The direction belongs to its own key: uf descends while descricao ascends. SP has rows 1, 4
    // and 5; the two "Consultas" (4 and 5) tie on both keys and keep their insertion order, then
    // comes "Exames" (1).
    table.Sort({QStringLiteral("uf desc"), QStringLiteral("descricao")});
    QStringList order;
    for (int row = 0; row < table.RowCount(); ++row)
        order << table.Value(row, QStringLiteral("uf")).toString() + QLatin1Char('/') +
                     table.Value(row, QStringLiteral("descricao")).toString() + QLatin1Char('/') +
                     table.Value(row, QStringLiteral("n")).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("SP/Consultas/4"), QStringLiteral("SP/Consultas/5"),
                                  QStringLiteral("SP/Exames/1"), QStringLiteral("MG/Alta/2"),
                                  QStringLiteral("MG/Consultas/0"), QStringLiteral("AC/Terapias/3")}));
    EXPECT_THROW(table.Sort({QStringLiteral("inexistente desc")}), Error);
}

// The order QVariant::compare gives, stable: what the table sorted by before it kept its cells by column.
std::vector<int> ReferenceOrder(const std::vector<QVariantList> &rows, const std::vector<std::pair<int, bool>> &keys)
{
    // Only indices are moved; the result lists, for each sorted position, the row that belongs
    // there.
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const auto &[column, descending] : keys) {
            const auto ordering = QVariant::compare(rows[a].at(column), rows[b].at(column));
            // Values that are equal, or that QVariant cannot order, leave the decision to the next
            // key.
            if (ordering == QPartialOrdering::Equivalent || ordering == QPartialOrdering::Unordered)
                continue;
            // Only Less and Greater get this far, so "not Less" means Greater. Ties never reach
            // this line, which is why a descending key does not reverse them.
            return descending ? ordering != QPartialOrdering::Less : ordering == QPartialOrdering::Less;
        }
        return false;
    });
    return order;
}

TEST(ReportTable, SortGivesTheOrderOfComparingTheCellsForEveryTypeOfColumn)
{
    const QStringList columns{QStringLiteral("id"), QStringLiteral("texto"), QStringLiteral("centavos"),
                              QStringLiteral("data"), QStringLiteral("misto")};
    // Holds a repeated text, a pair differing only in case, an accented initial, and both a null
    // and an empty string.
    const QStringList textos{
        QStringLiteral("Exames"), QStringLiteral("exames"), QStringLiteral("Álcool"), QString(),
        QStringLiteral(""),       QStringLiteral("Alta"),   QStringLiteral("Zebra"),  QStringLiteral("Exames")};
    constexpr qint64 kBig = 9007199254740992LL;  // 2^53: neighbours a double cannot tell apart
    const std::vector<QVariant> mistos{
        1, QVariant(QMetaType::fromType<int>()), QVariant(), 2, QStringLiteral("1"), QVariant::fromValue<qlonglong>(1)};
    std::vector<QVariantList> rows;
    TReportTable table(columns);
    for (int i = 0; i < 60; ++i) {
        // The different strides mix values and ties across the columns. Row 1 gets text 7
        // ("Exames"), -100, 3 January 2014 and the null int; row 6 gets 2^53 + 1.
        const QVariantList row{i, textos.at((i * 7) % textos.size()),
                               QVariant::fromValue<qlonglong>(i % 3 == 0 ? kBig + (i % 5) : -(i % 4) * 100),
                               QDate(2014, 1, 1).addDays((i * 11) % 9), mistos[static_cast<size_t>(i % mistos.size())]};
        rows.push_back(row);
        table.AppendRow(row);
    }
    // The keys repeat orderBy as column positions (texto is 1, misto is 4) with true for
    // descending; the two must be changed together.
    const struct {
        QStringList orderBy;
        std::vector<std::pair<int, bool>> keys;
    } cases[] = {
        {{QStringLiteral("texto")}, {{1, false}}},
        {{QStringLiteral("texto desc"), QStringLiteral("centavos")}, {{1, true}, {2, false}}},
        {{QStringLiteral("centavos desc")}, {{2, true}}},
        {{QStringLiteral("data desc"), QStringLiteral("texto")}, {{3, true}, {1, false}}},
        {{QStringLiteral("misto"), QStringLiteral("centavos desc")}, {{4, false}, {2, true}}},
        {{QStringLiteral("misto desc"), QStringLiteral("texto desc")}, {{4, true}, {1, true}}},
    };
    // The id cell is the insertion index, so the ids read from top to bottom compare directly with
    // ReferenceOrder's result.
    const auto ids = [](const TReportTable &sorted) {
        std::vector<int> result;
        for (int row = 0; row < sorted.RowCount(); ++row)
            result.push_back(sorted.Value(row, QStringLiteral("id")).toInt());
        return result;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.orderBy.join(QLatin1Char(','))));
        // A fresh copy for each case, so that ties fall back to insertion order and not to the
        // order left by the case before.
        TReportTable sorted = table;
        sorted.Sort(c.orderBy);
        EXPECT_EQ(ids(sorted), ReferenceOrder(rows, c.keys));

        // The same on some rows of another table, taken in another order, and sorted again.
        std::vector<int> some;
        std::vector<QVariantList> someRows;
        // Takes rows 59, 56, 53 and so on down to 2: twenty rows in reverse order.
        for (int row = static_cast<int>(rows.size()) - 1; row >= 0; row -= 3) {
            some.push_back(row);
            someRows.push_back(rows[static_cast<size_t>(row)]);
        }
        TReportTable view = table.Rows(some);
        // Sorting by date first changes the order in which ties of the next sort must stay, so the
        // reference rows go through the same two steps.
        view.Sort({QStringLiteral("data")});
        std::vector<QVariantList> byDate;
        for (int index : ReferenceOrder(someRows, {{3, false}}))
            byDate.push_back(someRows[static_cast<size_t>(index)]);
        view.Sort(c.orderBy);
        std::vector<int> expected;
        // These indices are positions in byDate, not ids, so the id is read from column 0 of the
        // row found.
        for (int index : ReferenceOrder(byDate, c.keys))
            expected.push_back(byDate[static_cast<size_t>(index)].at(0).toInt());
        EXPECT_EQ(ids(view), expected);
    }
}

}  // namespace
}  // namespace vela
