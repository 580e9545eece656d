#pragma once
// Direct use of the Firebird client API for what the Qt SQL driver cannot do:
// creating a database file and running a DDL script on it.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vela::db {

class FirebirdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates a new database file: page size 4096, SQL dialect 3, default character set UTF8.
// Fails when the file already exists.
void CreateFirebirdDatabase(const QString &path, const QString &user, const QString &password);

// Runs each statement on the file in a transaction of its own (Firebird applies metadata
// changes at commit, so a table must be committed before rows go into it).
void ExecuteFirebirdStatements(const QString &path, const QString &user, const QString &password,
                               const QStringList &statements);

// Splits an SQL file into statements: ";" at the end of a line ends one; "--" lines are
// comments.
QStringList SplitSqlScript(const QString &text);

}  // namespace vela::db
