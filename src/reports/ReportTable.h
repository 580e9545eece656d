#pragma once
// In-memory table that feeds a report: named columns and rows of cells, filled from a query
// or from lists built in code. The cells are kept by column (see TReportColumn) and read as
// QVariant. Copies, and the tables Rows() and Sort() give, share the cells until one of them
// changes its own.
#include "reports/ReportColumn.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <vector>

class QSqlQuery;

namespace vela {

class TZNQuery;

class TReportTable {
public:
    TReportTable() = default;
    explicit TReportTable(QStringList columns);
    TReportTable(const TReportTable &) = default;
    TReportTable &operator=(const TReportTable &) = default;
    // The table moved from is left empty, without columns.
    TReportTable(TReportTable &&other) noexcept;
    TReportTable &operator=(TReportTable &&other) noexcept;

    // Every remaining row of a query, with the query's field names as columns.
    static TReportTable FromQuery(QSqlQuery &query);
    static TReportTable FromQuery(TZNQuery &query);  // opened with Open()

    const QStringList &Columns() const { return FColumns; }
    int ColumnIndex(const QString &name) const;  // case-insensitive; -1 when absent
    bool HasColumn(const QString &name) const { return ColumnIndex(name) >= 0; }

    // Appends a row; cells missing from the map stay null. Unknown names are refused.
    void Append(const QVariantMap &cells);
    // In column order; missing cells stay null, cells past the last column are dropped.
    void AppendRow(const QVariantList &cells);
    void Clear();

    int RowCount() const { return FRowCount; }
    bool IsEmpty() const { return FRowCount == 0; }
    // Raises vela::Error for an unknown column and std::out_of_range for a row past the end.
    QVariant Value(int row, const QString &column) const { return Cell(row, column); }
    QVariant Cell(int row, const QString &column) const;
    // By column index (from ColumnIndex), for loops over many rows.
    QVariant At(int row, int column) const;
    QVariantList Row(int row) const;
    void SetValue(int row, const QString &column, const QVariant &value);

    // The given rows, in the order given, as a table of the same columns sharing these cells.
    TReportTable Rows(const std::vector<int> &rows) const;

    // Stable sort by the named columns; a name followed by " desc" sorts descending.
    void Sort(const QStringList &orderBy);

private:
    using TColumns = std::vector<TReportColumn>;

    int RequireColumn(const QString &name) const;
    int Stored(int row) const;
    // The columns to change: this table's own, copied first when another table shares them.
    TColumns &OwnColumns();

    QStringList FColumns;
    QHash<QString, int> FExactIndex;  // each column under its name as given, for the usual exact spelling
    std::shared_ptr<TColumns> FCells;
    // The stored row of each of this table's rows, when they are not the stored rows in order.
    std::vector<int> FOrder;
    bool FOrdered = false;
    int FRowCount = 0;
};

}  // namespace vela
