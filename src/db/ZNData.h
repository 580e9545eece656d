#pragma once
// Query helper: statements on the default (or a given) connection, with named ":p"
// parameters. SQL literals in our code are written in double quotes; every double quote
// of a statement text becomes a single quote before it reaches the engine.
#include "db/DBConnection.h"
#include "db/Money.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace vela {

class TZNQuery {
public:
    explicit TZNQuery(TZNConnection *connection = nullptr);
    ~TZNQuery();
    TZNQuery(const TZNQuery &) = delete;
    TZNQuery &operator=(const TZNQuery &) = delete;

    // Sets (and prepares) the statement; the double-quote rule applies.
    void SetSQL(const QString &sql);
    const QString &SQL() const { return FSQL; }
    void Bind(const QString &name, const QVariant &value);
    // Binds every parameter of the map, as TChaveRegistro::Parametros() gives a registration's.
    void Bind(const QVariantMap &params);
    void BindNull(const QString &name);
    void BindCents(const QString &name, Cents value);
    // Runs a SELECT; rows are read forward with Next().
    void Open();
    bool Next();
    // Runs any other statement.
    void ExecSQL();
    void Close();
    bool IsActive() const;
    int RowsAffected() const;

    QVariant Value(const QString &field) const;
    QVariant Value(int index) const;
    QString AsString(const QString &field) const;
    qint64 AsInteger(const QString &field) const;
    Cents AsCents(const QString &field) const;
    bool IsNull(const QString &field) const;

    TZNConnection &Connection() const { return *FConnection; }
    QSqlQuery &Raw() { return *FQuery; }

private:
    void Prepare();

    TZNConnection *FConnection;
    std::unique_ptr<QSqlQuery> FQuery;
    QString FSQL;
    bool FPrepared = false;
    // Column positions of the open result: the driver builds its record description from
    // the catalogue on every call, far too slow for a lookup per value.
    mutable QHash<QString, int> FColumns;
};

namespace ZNData {

// The statement text as it reaches the engine: double quotes become single quotes.
QString ApplyQuoteRule(const QString &sql);
std::unique_ptr<TZNQuery> CreateQuery(TZNConnection *connection = nullptr);
std::unique_ptr<TZNQuery> CreateQuery(const QString &sql, TZNConnection *connection = nullptr, bool open = false);
std::unique_ptr<TZNQuery> CreateQuery(const QStringList &sql, TZNConnection *connection = nullptr, bool open = false);
void PrepareQuery(TZNQuery &query, const QString &sql, bool open = false);
void CloseAndFree(std::unique_ptr<TZNQuery> &query);
// Largest value of the column plus one; 1 for an empty table.
qint64 GetNextId(const QString &table, const QString &field, TZNConnection *connection = nullptr,
                 bool enterprise = false);
bool ExistTable(TZNConnection &connection, const QString &name);
// The 27 federative units, without the national "NC".
QStringList GetListUF();
// Runs one statement, with optional bound values, and returns the rows it changed.
int Execute(const QString &sql, const QVariantMap &params = {}, TZNConnection *connection = nullptr);
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant Scalar(const QString &sql, const QVariantMap &params = {}, TZNConnection *connection = nullptr);

}  // namespace ZNData

class TZNGenerator {
public:
    TZNGenerator();
    explicit TZNGenerator(TZNConnection *connection);
    qint64 SYSSequence(const QString &table, const QString &field) const;
    qint64 SYSSequence(const QString &table) const;
    qint64 Increment(const QString &table, const QString &field) const;
    static QString Guid();

private:
    TZNConnection *FConnection;
};

}  // namespace vela
