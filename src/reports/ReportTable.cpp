#include "reports/ReportTable.h"

#include "db/ZNData.h"
#include "framework/Errors.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace vela {

TReportTable::TReportTable(QStringList columns) : FColumns(std::move(columns))
{
    // A name found here gives what the case-insensitive search gives: the first column it matches.
    for (int i = 0; i < FColumns.size(); ++i) {
        if (ColumnIndex(FColumns.at(i)) == i)
            FExactIndex.insert(FColumns.at(i), i);
    }
}

TReportTable TReportTable::FromQuery(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    TReportTable table(columns);
    while (query.next()) {
        QVariantList cells;
        for (int i = 0; i < record.count(); ++i)
            cells << query.value(i);
        table.FRows.push_back(std::move(cells));
    }
    return table;
}

TReportTable TReportTable::FromQuery(TZNQuery &query) { return FromQuery(query.Raw()); }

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

void TReportTable::Append(const QVariantMap &cells)
{
    QVariantList row(FColumns.size());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        row[RequireColumn(it.key())] = it.value();
    FRows.push_back(std::move(row));
}

void TReportTable::AppendRow(const QVariantList &cells) { AppendRow(QVariantList(cells)); }

void TReportTable::AppendRow(QVariantList &&cells)
{
    // Resizing a shared list would copy it even to its own length.
    if (cells.size() != FColumns.size())
        cells.resize(FColumns.size());
    FRows.push_back(std::move(cells));
}

const QVariant &TReportTable::Cell(int row, const QString &column) const
{
    return FRows.at(static_cast<size_t>(row)).at(RequireColumn(column));
}

void TReportTable::SetValue(int row, const QString &column, const QVariant &value)
{
    FRows.at(static_cast<size_t>(row))[RequireColumn(column)] = value;
}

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
    std::stable_sort(FRows.begin(), FRows.end(), [&keys](const QVariantList &a, const QVariantList &b) {
        for (const Key &key : keys) {
            const auto order = QVariant::compare(a.at(key.column), b.at(key.column));
            if (order == QPartialOrdering::Equivalent || order == QPartialOrdering::Unordered)
                continue;
            const bool less = order == QPartialOrdering::Less;
            return key.descending ? !less : less;
        }
        return false;
    });
}

}  // namespace vela
