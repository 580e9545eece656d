#pragma once
// Reads a data file's structure from the engine's system tables, in a form the tests
// can compare with the documented schema: "NAME TYPE[ NN]" per column, key columns,
// foreign keys with their rules and named indexes.
#include "db/DBConnection.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace vela::test {

struct ForeignKey {
    QStringList columns;
    QString referencedTable;
    QString updateRule;
    QString deleteRule;
};

QStringList DescribeColumns(TZNConnection &connection, const QString &table);
QStringList PrimaryKeyColumns(TZNConnection &connection, const QString &table);
QMap<QString, ForeignKey> ForeignKeys(TZNConnection &connection, const QString &table);
// Index name -> columns, for indexes that do not back a constraint.
QMap<QString, QStringList> NamedIndexes(TZNConnection &connection, const QString &table);
qint64 RowCount(TZNConnection &connection, const QString &table);

}  // namespace vela::test
