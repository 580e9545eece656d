// The report's data table: filled from a query of the data file or from lists, sorted by
// several columns in either direction.
#include "common/TestSupport.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "reports/ReportTable.h"

#include <gtest/gtest.h>

namespace vela {
namespace {

class ReportTableQuery : public test::DataFileTest {};

TEST_F(ReportTableQuery, QueryRowsBecomeTableRowsWithFieldNamesAsColumns)
{
    OpenFreshDataFile();
    TZNQuery query;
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

TEST(ReportTable, ARowTakenFromAnotherTableIsSharedUntilOneOfThemChangesIt)
{
    TReportTable grade({QStringLiteral("a"), QStringLiteral("b")});
    grade.AppendRow({QStringLiteral("x"), 1});
    grade.AppendRow({QStringLiteral("y")});  // short rows are completed with nulls
    ASSERT_EQ(grade.Row(1).size(), 2);
    TReportTable copia(grade.Columns());
    for (int row = 0; row < grade.RowCount(); ++row)
        copia.AppendRow(grade.Row(row));
    // A quarter's rows take hundreds of MB: the report's table holds the grid's rows, not copies.
    EXPECT_EQ(copia.Row(0).constData(), grade.Row(0).constData());
    copia.SetValue(0, QStringLiteral("a"), QStringLiteral("z"));
    EXPECT_EQ(grade.Value(0, QStringLiteral("a")).toString(), QStringLiteral("x"));
    EXPECT_EQ(copia.Value(0, QStringLiteral("a")).toString(), QStringLiteral("z"));
}

TEST(ReportTable, ListsFillByNameOrByPosition)
{
    TReportTable table({QStringLiteral("grupo"), QStringLiteral("item"), QStringLiteral("valor")});
    table.Append({{QStringLiteral("GRUPO"), QStringLiteral("A")}, {QStringLiteral("valor"), 10}});
    table.AppendRow({QStringLiteral("B"), QStringLiteral("Exames")});
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_TRUE(table.Value(0, QStringLiteral("item")).isNull());
    EXPECT_EQ(table.Value(0, QStringLiteral("valor")).toInt(), 10);
    EXPECT_TRUE(table.Value(1, QStringLiteral("valor")).isNull());
    EXPECT_THROW(table.Append({{QStringLiteral("outro"), 1}}), Error);
    EXPECT_THROW(table.Value(0, QStringLiteral("outro")), Error);
    EXPECT_EQ(table.RowCount(), 2);
}

TEST(ReportTable, ColumnNamesMatchTheFirstColumnOfThatNameInAnyCase)
{
    // Two columns whose names differ only in case: every spelling finds the first one.
    const TReportTable table({QStringLiteral("Valor"), QStringLiteral("valor"), QStringLiteral("item"),
                              QStringLiteral("item"), QStringLiteral(" uf ")});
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
    TReportTable table({QStringLiteral("uf"), QStringLiteral("descricao"), QStringLiteral("n")});
    const QStringList ufs = {QStringLiteral("MG"), QStringLiteral("SP"), QStringLiteral("MG"),
                             QStringLiteral("AC"), QStringLiteral("SP"), QStringLiteral("SP")};
    const QStringList items = {QStringLiteral("Consultas"), QStringLiteral("Exames"),    QStringLiteral("Alta"),
                               QStringLiteral("Terapias"),  QStringLiteral("Consultas"), QStringLiteral("Consultas")};
    for (int i = 0; i < ufs.size(); ++i)
        table.AppendRow({ufs[i], items[i], i});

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

}  // namespace
}  // namespace vela
