/*
 * Keeps report rows as columns of cells that several tables can share. A row number given by a
 * caller is a position in the table as shown; Stored turns it into a position in the columns,
 * through FOrder when FOrdered is set. Rows and Sort only build such an order and leave the cells
 * alone, while the appending and setting methods go through OwnColumns, which gives the table
 * private cells first. FRowCount counts the shown rows, which can be fewer than the stored ones.
 */
#include "reports/ReportTable.h"

#include "db/ZNData.h"
#include "framework/Errors.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace vela {

TReportTable::TReportTable(QStringList columns)
    : FColumns(std::move(columns)), FCells(std::make_shared<TColumns>(static_cast<size_t>(FColumns.size())))
{
    // A name found here gives what the case-insensitive search gives: the first column it matches.
    for (int i = 0; i < FColumns.size(); ++i) {
        // With columns "Id" and "ID", the second name finds column 0, so it stays out of the index
        // and both spellings keep giving column 0.
        if (ColumnIndex(FColumns.at(i)) == i)
            FExactIndex.insert(FColumns.at(i), i);
    }
}

// FOrdered and FRowCount are reset along with the lists: moving FCells leaves the source with a
// null pointer, and a row count kept there would let Stored accept rows that have no cells.
TReportTable::TReportTable(TReportTable &&other) noexcept
    : FColumns(std::exchange(other.FColumns, {})),
      FExactIndex(std::exchange(other.FExactIndex, {})),
      FCells(std::move(other.FCells)),
      FOrder(std::exchange(other.FOrder, {})),
      FOrdered(std::exchange(other.FOrdered, false)),
      FRowCount(std::exchange(other.FRowCount, 0))
{
}

TReportTable &TReportTable::operator=(TReportTable &&other) noexcept
{
    if (this != &other) {
        FColumns = std::exchange(other.FColumns, {});
        FExactIndex = std::exchange(other.FExactIndex, {});
        FCells = std::move(other.FCells);
        FOrder = std::exchange(other.FOrder, {});
        FOrdered = std::exchange(other.FOrdered, false);
        FRowCount = std::exchange(other.FRowCount, 0);
    }
    return *this;
}

// The query must already be executed. Reading starts with next(), so a row the query already
// stands on is not taken.
TReportTable TReportTable::FromQuery(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    TReportTable table(columns);
    // The new table is the only owner of its cells and has no order, so this reference stays good
    // for the whole loop and shown and stored rows are the same.
    TColumns &cells = table.OwnColumns();
    while (query.next()) {
        for (int i = 0; i < record.count(); ++i)
            cells[static_cast<size_t>(i)].Append(query.value(i));
        ++table.FRowCount;
    }
    return table;
}

TReportTable TReportTable::FromQuery(TZNQuery &query) { return FromQuery(query.Raw()); }

// The exact spelling is tried first, then the trimmed name without regard to case: " ID_UF " finds
// "id_uf". Only the wanted name is trimmed, not the column names.
int TReportTable::ColumnIndex(const QString &name) const
{
    const auto exact = FExactIndex.constFind(name);
    if (exact != FExactIndex.cend())
        return exact.value();
    const QString wanted = name.trimmed();
    for (int i = 0; i < FColumns.size(); ++i) {
        if (FColumns.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TReportTable::RequireColumn(const QString &name) const
{
    const int index = ColumnIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Campo não encontrado: ") + name);
    return index;
}

// The limit is the number of shown rows, not of stored ones. With FOrder {4, 1}, row 0 gives 4,
// row 1 gives 1 and row 2 throws.
int TReportTable::Stored(int row) const
{
    if (row < 0 || row >= FRowCount)
        throw std::out_of_range("report table row");
    return FOrdered ? FOrder[static_cast<size_t>(row)] : row;
}

// Must be called before every change of cells. A default-built or moved-from table has null cells
// and gets empty columns here; a sole owner keeps its cells and its order; a sharer copies its
// shown rows and drops the order, so stored row numbers taken before the call may no longer hold.
TReportTable::TColumns &TReportTable::OwnColumns()
{
    if (!FCells) {
        FCells = std::make_shared<TColumns>(static_cast<size_t>(FColumns.size()));
    } else if (FCells.use_count() > 1) {
        // Only the rows this table shows, in its order.
        auto own = std::make_shared<TColumns>(FCells->size());
        for (size_t column = 0; column < own->size(); ++column) {
            for (int row = 0; row < FRowCount; ++row)
                (*own)[column].Append((*FCells)[column].Value(Stored(row)));
        }
        // Replaced only after the loop, because Stored still needs the old order to read the old
        // cells.
        FCells = std::move(own);
        FOrder = {};
        FOrdered = false;
    }
    return *FCells;
}

// Names are resolved before anything is stored, so an unknown one throws and leaves the table as
// it was.
void TReportTable::Append(const QVariantMap &cells)
{
    QVariantList row(FColumns.size());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        row[RequireColumn(it.key())] = it.value();
    AppendRow(row);
}

void TReportTable::AppendRow(const QVariantList &cells)
{
    TColumns &columns = OwnColumns();
    // The new cell's place is the column's size, not FRowCount: a table showing 2 of 10 stored
    // rows, once sole owner, puts the new row at 10 and adds 10 to FOrder. It is read before the
    // columns grow.
    const int stored = columns.empty() ? FRowCount : columns.front().Size();
    for (size_t column = 0; column < columns.size(); ++column) {
        const auto index = static_cast<qsizetype>(column);
        columns[column].Append(index < cells.size() ? cells.at(index) : QVariant());
    }
    if (FOrdered)
        FOrder.push_back(stored);
    ++FRowCount;
}

void TReportTable::Clear()
{
    // A new set of columns is made rather than the old one emptied, since other tables may still
    // show those cells.
    FCells = std::make_shared<TColumns>(static_cast<size_t>(FColumns.size()));
    FOrder = {};
    FOrdered = false;
    FRowCount = 0;
}

QVariant TReportTable::Cell(int row, const QString &column) const { return At(row, RequireColumn(column)); }

QVariant TReportTable::At(int row, int column) const
{
    const int stored = Stored(row);
    // A column of -1, as ColumnIndex gives for an unknown name, becomes a huge index here and at()
    // throws std::out_of_range.
    return FCells->at(static_cast<size_t>(column)).Value(stored);
}

QVariantList TReportTable::Row(int row) const
{
    const int stored = Stored(row);
    QVariantList cells;
    cells.reserve(static_cast<qsizetype>(FCells->size()));
    for (const TReportColumn &column : *FCells)
        cells << column.Value(stored);
    return cells;
}

void TReportTable::SetValue(int row, const QString &column, const QVariant &value)
{
    const int index = RequireColumn(column);
    Stored(row);  // a row past the end is refused before any copy
    TColumns &columns = OwnColumns();
    // The row is translated again because OwnColumns may have renumbered it: shown row 0 could be
    // stored row 4 before the copy and 0 after.
    columns[static_cast<size_t>(index)].Set(Stored(row), value);
}

// The numbers are shown rows of this table and are translated at once, so a selection made from a
// selection still points straight at the stored cells. A row out of range throws.
TReportTable TReportTable::Rows(const std::vector<int> &rows) const
{
    TReportTable table;
    table.FColumns = FColumns;
    table.FExactIndex = FExactIndex;
    table.FCells = FCells;
    table.FOrder.reserve(rows.size());
    for (int row : rows)
        table.FOrder.push_back(Stored(row));
    table.FOrdered = true;
    table.FRowCount = static_cast<int>(rows.size());
    return table;
}

// Only the order changes, so tables sharing the cells are not affected. Column names are resolved
// first, and an unknown one throws with the old order intact; rows equal in all keys keep their
// present sequence.
void TReportTable::Sort(const QStringList &orderBy)
{
    struct Key {
        int column;
        bool descending;
    };
    std::vector<Key> keys;
    for (const QString &entry : orderBy) {
        QString name = entry.trimmed();
        const bool descending = name.endsWith(QStringLiteral(" desc"), Qt::CaseInsensitive);
        if (descending)
            name.chop(5);
        keys.push_back({RequireColumn(name), descending});
    }
    // Each column gives a key per row when it can, which spares building two QVariants per comparison.
    std::vector<int> stored(static_cast<size_t>(FRowCount));
    for (int row = 0; row < FRowCount; ++row)
        stored[static_cast<size_t>(row)] = Stored(row);
    std::vector<std::vector<qint64>> sortKeys(keys.size());
    std::vector<bool> keyed(keys.size());
    for (size_t k = 0; k < keys.size(); ++k)
        keyed[k] = (*FCells)[static_cast<size_t>(keys[k].column)].SortKeys(stored, sortKeys[k]);
    std::vector<int> order(static_cast<size_t>(FRowCount));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            bool less = false;
            if (keyed[k]) {
                const qint64 x = sortKeys[k][static_cast<size_t>(a)], y = sortKeys[k][static_cast<size_t>(b)];
                if (x == y)
                    continue;
                less = x < y;
            } else {
                const TReportColumn &column = (*FCells)[static_cast<size_t>(keys[k].column)];
                const auto ordering = QVariant::compare(column.Value(stored[static_cast<size_t>(a)]),
                                                        column.Value(stored[static_cast<size_t>(b)]));
                if (ordering == QPartialOrdering::Equivalent || ordering == QPartialOrdering::Unordered)
                    continue;
                less = ordering == QPartialOrdering::Less;
            }
            // Equal values have already gone on to the next key, so !less means greater. Without
            // that, two equal rows would each claim to come first, which std::stable_sort does not
            // allow.
            return keys[k].descending ? !less : less;
        }
        return false;
    });
    FOrder.resize(order.size());
    // The sorted numbers are positions in the old sequence and must go through it: stored {4, 1,
    // 7} with order {2, 0, 1} gives FOrder {7, 4, 1}.
    for (size_t row = 0; row < order.size(); ++row)
        FOrder[row] = stored[static_cast<size_t>(order[row])];
    FOrdered = true;
}

}  // namespace vela
