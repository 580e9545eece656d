/*
 * Reads a table's definition from the Firebird system tables and returns it as plain lists and
 * maps that a test can compare. Columns become one text each, while primary keys, foreign keys and
 * other indexes are first found by index name and then turned into column lists by IndexColumns.
 * Each query runs on the caller's connection. Table names are matched as stored in the catalog, so
 * the caller must pass them in that case.
 */
#include "db/SchemaCatalog.h"

#include "db/ZNData.h"

namespace vela::test {
namespace {

QString TypeText(int type, int subType, int length, int precision, int scale)
{
    // Scale is stored as a negative count of decimals: type 16 with precision 15 and scale -2
    // gives DECIMAL(15,2), and with scale 0 gives BIGINT. Types not listed keep their number, such
    // as TYPE7, so they still show up in a comparison.
    switch (type) {
    case 8:
        return scale < 0 ? QStringLiteral("DECIMAL(%1,%2)").arg(precision).arg(-scale) : QStringLiteral("INTEGER");
    case 16:
        return scale < 0 ? QStringLiteral("DECIMAL(%1,%2)").arg(precision).arg(-scale) : QStringLiteral("BIGINT");
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(length);
    case 12:
        return QStringLiteral("DATE");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 261:
        return QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
    default:
        return QStringLiteral("TYPE%1").arg(type);
    }
}

QStringList IndexColumns(TZNConnection &connection, const QString &index)
{
    QStringList columns;
    // Ordering by position keeps the columns in key order, which matters for a compound key. TRIM
    // removes the padding of the catalog's fixed-length names.
    auto query = ZNData::CreateQuery(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS "
                                                    "WHERE RDB$INDEX_NAME = :pindex ORDER BY RDB$FIELD_POSITION"),
                                     &connection);
    query->Bind(QStringLiteral("pindex"), index);
    query->Open();
    while (query->Next())
        columns << query->Value(0).toString();
    return columns;
}

}  // namespace

QStringList DescribeColumns(TZNConnection &connection, const QString &table)
{
    QStringList columns;
    // The type is held by the column's domain, found through RDB$FIELD_SOURCE, while the order and
    // the null flag come from the table's own row.
    auto query = ZNData::CreateQuery(
        QStringLiteral(
            "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, "
            "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, RF.RDB$NULL_FLAG "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME = :ptable ORDER BY RF.RDB$FIELD_POSITION"),
        &connection);
    query->Bind(QStringLiteral("ptable"), table);
    query->Open();
    while (query->Next()) {
        QString text = query->Value(0).toString() + QLatin1Char(' ') +
                       TypeText(query->Value(1).toInt(), query->Value(2).toInt(), query->Value(3).toInt(),
                                query->Value(4).toInt(), query->Value(5).toInt());
        // The flag is null for a column that accepts nulls, and toInt turns that into 0. A result
        // reads like "NOME VARCHAR(40) NN".
        if (query->Value(6).toInt() == 1)
            text += QStringLiteral(" NN");
        columns << text;
    }
    return columns;
}

QStringList PrimaryKeyColumns(TZNConnection &connection, const QString &table)
{
    // Double quotes delimit a string only in SQL dialect 1; dialect 3 would read "PRIMARY KEY" as
    // an identifier.
    const QVariant index =
        ZNData::Scalar(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                      "WHERE RDB$RELATION_NAME = :ptable AND RDB$CONSTRAINT_TYPE = \"PRIMARY KEY\""),
                       {{QStringLiteral("ptable"), table}}, &connection);
    // No such constraint means an invalid value, and so an empty list.
    return index.isValid() ? IndexColumns(connection, index.toString()) : QStringList();
}

QMap<QString, ForeignKey> ForeignKeys(TZNConnection &connection, const QString &table)
{
    QMap<QString, ForeignKey> keys;
    // The table referred to is reached through the unique or primary key constraint that the
    // foreign key names, hence the second join to RDB$RELATION_CONSTRAINTS.
    auto query = ZNData::CreateQuery(
        QStringLiteral("SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$INDEX_NAME), TRIM(TARGET.RDB$RELATION_NAME), "
                       "TRIM(REF.RDB$UPDATE_RULE), TRIM(REF.RDB$DELETE_RULE) "
                       "FROM RDB$RELATION_CONSTRAINTS RC "
                       "JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                       "JOIN RDB$RELATION_CONSTRAINTS TARGET ON TARGET.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
                       "WHERE RC.RDB$RELATION_NAME = :ptable AND RC.RDB$CONSTRAINT_TYPE = \"FOREIGN KEY\""),
        &connection);
    query->Bind(QStringLiteral("ptable"), table);
    query->Open();
    while (query->Next()) {
        // Keyed by constraint name. The values fill ForeignKey by position: own columns, target
        // table, update rule, delete rule.
        keys.insert(query->Value(0).toString(),
                    {IndexColumns(connection, query->Value(1).toString()), query->Value(2).toString(),
                     query->Value(3).toString(), query->Value(4).toString()});
    }
    return keys;
}

QMap<QString, QStringList> NamedIndexes(TZNConnection &connection, const QString &table)
{
    QMap<QString, QStringList> indexes;
    // Indexes that back a constraint are left out, since the primary and foreign keys are
    // described by the functions above.
    auto query = ZNData::CreateQuery(
        QStringLiteral(
            "SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I WHERE I.RDB$RELATION_NAME = :ptable AND "
            "NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)"),
        &connection);
    query->Bind(QStringLiteral("ptable"), table);
    query->Open();
    // Names are gathered first, so the column queries start once this one has been read to the
    // end.
    QStringList names;
    while (query->Next())
        names << query->Value(0).toString();
    for (const QString &name : names)
        indexes.insert(name, IndexColumns(connection, name));
    return indexes;
}

qint64 RowCount(TZNConnection &connection, const QString &table)
{
    // A table name cannot be a bound parameter, so it is joined into the SQL text and must be a
    // valid identifier.
    return ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, &connection).toLongLong();
}

}  // namespace vela::test
