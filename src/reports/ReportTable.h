#pragma once
// In-memory table that feeds a report: named columns and rows of QVariant cells, filled
// from a query or from lists built in code.
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

class QSqlQuery;

namespace vela {

class TZNQuery;

class TReportTable {
public:
    TReportTable() = default;
    explicit TReportTable(QStringList columns);

    // Every remaining row of a query, with the query's field names as columns.
    static TReportTable FromQuery(QSqlQuery &query);
    static TReportTable FromQuery(TZNQuery &query);  // opened with Open()

    const QStringList &Columns() const { return FColumns; }
    int ColumnIndex(const QString &name) const;  // case-insensitive; -1 when absent
    bool HasColumn(const QString &name) const { return ColumnIndex(name) >= 0; }

    // Appends a row; cells missing from the map stay null. Unknown names are refused.
    void Append(const QVariantMap &cells);
    // In column order. A row of the right length is kept as it is given: a row of another
    // table is then shared with it, not copied.
    void AppendRow(const QVariantList &cells);
    void AppendRow(QVariantList &&cells);
    void Clear() { FRows.clear(); }

    int RowCount() const { return static_cast<int>(FRows.size()); }
    bool IsEmpty() const { return FRows.empty(); }
    QVariant Value(int row, const QString &column) const { return Cell(row, column); }
    // The same without a copy; raises vela::Error for an unknown column.
    const QVariant &Cell(int row, const QString &column) const;
    // By column index (from ColumnIndex), for loops over many rows.
    const QVariant &At(int row, int column) const { return FRows.at(static_cast<size_t>(row)).at(column); }
    const QVariantList &Row(int row) const { return FRows.at(static_cast<size_t>(row)); }
    void SetValue(int row, const QString &column, const QVariant &value);

    // Stable sort by the named columns; a name followed by " desc" sorts descending.
    void Sort(const QStringList &orderBy);

private:
    int RequireColumn(const QString &name) const;

    QStringList FColumns;
    QHash<QString, int> FExactIndex;  // each column under its name as given, for the usual exact spelling
    std::vector<QVariantList> FRows;
};

}  // namespace vela
