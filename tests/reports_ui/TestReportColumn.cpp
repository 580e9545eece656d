// A report table's column keeps its cells by type and gives each back as the QVariant it was
// given: the same type, the same value, a typed null as a typed null, an empty cell empty.
#include "reports/ReportColumn.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>

namespace vela {
namespace {

::testing::AssertionResult Same(const QVariant &expected, const QVariant &actual)
{
    if (expected.isValid() != actual.isValid() || expected.metaType() != actual.metaType() ||
        expected.isNull() != actual.isNull() || (!expected.isNull() && expected != actual) ||
        // QString() and "" compare equal, and a few callers tell them apart.
        (expected.metaType().id() == QMetaType::QString && expected.toString().isNull() != actual.toString().isNull()))
        return ::testing::AssertionFailure()
               << "expected " << expected.metaType().name() << " " << qPrintable(expected.toString())
               << (expected.isNull() ? " (null)" : "") << ", got " << actual.metaType().name() << " "
               << qPrintable(actual.toString()) << (actual.isNull() ? " (null)" : "");
    return ::testing::AssertionSuccess();
}

// Each case: two values of one type, as a column of that type holds them.
struct TCase {
    const char *name;
    QVariant first, second;
};

std::vector<TCase> Cases()
{
    constexpr qint64 kCentsBeyondDouble = 9007199254740993LL;  // 2^53 + 1: a double would lose the last cent
    return {
        {"int", 0, std::numeric_limits<int>::min()},
        {"int64 cents", QVariant::fromValue<qlonglong>(kCentsBeyondDouble),
         QVariant::fromValue<qlonglong>(std::numeric_limits<qlonglong>::min())},
        {"uint", QVariant::fromValue<uint>(std::numeric_limits<uint>::max()), QVariant::fromValue<uint>(7)},
        {"bool", true, false},
        {"double", 1e300, -0.25},
        {"date", QDate(2014, 12, 31), QDate()},
        {"text", QStringLiteral("Consultas médicas"), QString()},
        {"empty text", QStringLiteral(""), QStringLiteral("SP")},
        {"bytes", QByteArray("abc"), QByteArray()},
        {"date and time", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), QDateTime()},
    };
}

TEST(ReportColumn, EveryTypeOfCellReadsBackAsItWasGiven)
{
    for (const TCase &c : Cases()) {
        SCOPED_TRACE(c.name);
        const QVariant typedNull(c.first.metaType());
        ASSERT_TRUE(typedNull.isNull());
        // Empty cells before the first value, a typed null among values, and cells changed afterwards.
        const std::vector<QVariant> cells{QVariant(), c.first, typedNull, c.second, QVariant(), c.first};
        TReportColumn column;
        for (const QVariant &cell : cells)
            column.Append(cell);
        ASSERT_EQ(column.Size(), static_cast<int>(cells.size()));
        for (int row = 0; row < column.Size(); ++row)
            EXPECT_TRUE(Same(cells[static_cast<size_t>(row)], column.Value(row))) << "row " << row;

        column.Set(0, c.second);
        column.Set(1, QVariant());
        column.Set(3, typedNull);
        column.Set(4, c.first);
        const std::vector<QVariant> changed{c.second, QVariant(), typedNull, typedNull, c.first, c.first};
        for (int row = 0; row < column.Size(); ++row)
            EXPECT_TRUE(Same(changed[static_cast<size_t>(row)], column.Value(row))) << "changed row " << row;
        EXPECT_THROW(column.Value(column.Size()), std::out_of_range);
        EXPECT_THROW(column.Set(-1, c.first), std::out_of_range);
    }
}

TEST(ReportColumn, ACellOfAnotherTypeKeepsEveryCellAsItWas)
{
    // Every case's values in one column: each new type finds the column holding another.
    std::vector<QVariant> cells;
    TReportColumn column;
    for (const TCase &c : Cases()) {
        for (const QVariant &cell : {c.first, QVariant(c.first.metaType()), c.second}) {
            cells.push_back(cell);
            column.Append(cell);
        }
    }
    for (int row = 0; row < column.Size(); ++row)
        EXPECT_TRUE(Same(cells[static_cast<size_t>(row)], column.Value(row))) << "row " << row;

    // Texts are known by the address of their characters, and a text can start where another does.
    const QString whole = QStringLiteral("Consultas médicas");
    const QString start = QString::fromRawData(whole.constData(), 9);
    TReportColumn texts;
    for (const QString &text : {whole, start, QString(whole), start})
        texts.Append(text);
    for (int row = 0; row < texts.Size(); ++row)
        EXPECT_EQ(texts.Value(row).toString(), row % 2 ? QStringLiteral("Consultas") : whole) << "row " << row;

    // The same when a cell is changed to another type.
    TReportColumn numbers;
    for (int value : {1, 2, 3})
        numbers.Append(value);
    numbers.Set(1, QStringLiteral("dois"));
    EXPECT_TRUE(Same(1, numbers.Value(0)));
    EXPECT_TRUE(Same(QStringLiteral("dois"), numbers.Value(1)));
    EXPECT_TRUE(Same(3, numbers.Value(2)));
}

}  // namespace
}  // namespace vela
