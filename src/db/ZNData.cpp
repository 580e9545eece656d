/*
 * Runs SQL statements with named parameters on a given connection or the default one. A TZNQuery
 * takes its text in SetSQL, is prepared at the first Bind or Open, and after Open is read row by
 * row with Next and Value. The ZNData functions wrap that sequence for single statements, next ids
 * and single values, and TZNGenerator builds ids on top of them. Failures while preparing or
 * running become DatabaseError, and whole numbers too wide for a column are refused before they
 * are bound.
 */
#include "db/ZNData.h"

#include "db/Faixas.h"
#include "framework/Errors.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

namespace vela {
namespace {

TZNConnection &DefaultConnection()
{
    TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection();
    return *connection;
}

QString EngineMessage(const QSqlError &error)
{
    // The engine's own text is preferred, because MensagemTruncamento searches it; the general
    // text serves only when the engine gave none.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// The engine's "string right truncation / expected length N, actual M" names no column: the
// value of M characters among those bound is named instead, with the length the field takes.
QString MensagemTruncamento(const QString &engine, const QSqlQuery &query, const QString &sql)
{
    static const QRegularExpression lengths(QStringLiteral("expected length (\\d+), actual (\\d+)"));
    const QRegularExpressionMatch match = lengths.match(engine);
    if (!engine.contains(QLatin1String("string right truncation")) || !match.hasMatch())
        return engine;
    const qsizetype atual = match.captured(2).toLongLong();
    static const QRegularExpression placeholder(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    for (auto it = placeholder.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        const QVariant value = query.boundValue(QLatin1Char(':') + name);
        // With "expected length 10, actual 12", the first placeholder in statement order bound to
        // a text of 12 characters is the one named.
        if (value.metaType().id() != QMetaType::QString || value.toString().size() != atual)
            continue;
        QString campo = name;
        // Drops the parameter prefix to show the field: "pNOME" becomes "NOME" and "pid_plano"
        // becomes "plano".
        campo.remove(QRegularExpression(QStringLiteral("^p(id_)?")));
        return QStringLiteral("O valor \"") + value.toString() + QStringLiteral("\" informado para ") + campo +
               QStringLiteral(" tem ") + match.captured(2) + QStringLiteral(" caracteres; o campo aceita no máximo ") +
               match.captured(1) + QLatin1Char('.');
    }
    // No bound text has that length, for instance when the value was a literal in the statement,
    // so the message gives the lengths alone.
    return QStringLiteral("Um valor informado tem ") + match.captured(2) +
           QStringLiteral(" caracteres; o campo aceita no máximo ") + match.captured(1) + QLatin1Char('.');
}

}  // namespace

// The connection is chosen here and only its pointer is kept, so it must outlive the query.
TZNQuery::TZNQuery(TZNConnection *connection) : FConnection(connection ? connection : &DefaultConnection()) {}

TZNQuery::~TZNQuery() = default;

// Replaces the statement and everything tied to the old one: its result, its column positions and
// its bound values, which go with the old QSqlQuery. Nothing is sent to the engine yet, so an
// error in the SQL shows at the first Bind or Open.
void TZNQuery::SetSQL(const QString &sql)
{
    Close();
    FColumns.clear();
    FSQL = ZNData::ApplyQuoteRule(sql);
    FQuery = std::make_unique<QSqlQuery>(FConnection->Database_());
    // Must be set before the statement runs; rows are then not cached for going back, which suits
    // Next.
    FQuery->setForwardOnly(true);
    FPrepared = false;
}

void TZNQuery::Prepare()
{
    if (!FQuery)
        throw DatabaseError(QStringLiteral("Consulta sem comando SQL."));
    // Each Bind comes through here, and preparing again would discard the values bound so far.
    if (FPrepared)
        return;
    if (!FQuery->prepare(FSQL))
        throw DatabaseError(EngineMessage(FQuery->lastError()));
    FPrepared = true;
}

void TZNQuery::Bind(const QString &name, const QVariant &value)
{
    // Every whole-number column of the data file is INTEGER, and the driver cuts a wider
    // value to 32 bits without a word: such a value never reaches it.
    const int type = value.metaType().id();
    // Narrower integer types cannot exceed 32 bits, so only the 64-bit ones are checked:
    // 3000000000 is refused, 42 passes, and a null goes on as null.
    if ((type == QMetaType::LongLong || type == QMetaType::ULongLong) && !value.isNull()) {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (!ok || !CabeEmInteiro(number))
            throw ValorForaDaFaixaError(MensagemInteiroForaDaFaixa(name, value.toString()));
    }
    Prepare();
    // The colon is optional for callers: "pNOME" and ":pNOME" reach the same parameter.
    FQuery->bindValue(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, value);
}

void TZNQuery::Bind(const QVariantMap &params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        Bind(it.key(), it.value());
}

void TZNQuery::BindNull(const QString &name) { Bind(name, QVariant()); }

// The amount travels as decimal text, so no binary floating-point value comes between the cents
// and the column. The range check goes first and reports the parameter by name.
void TZNQuery::BindCents(const QString &name, Cents value)
{
    ConferirCentavos(value, name);
    Bind(name, CentsToDecimalText(value));
}

// Runs the prepared statement with the values bound so far. Column positions are cleared because
// they belong to the previous result, and Value rebuilds them on demand.
void TZNQuery::Open()
{
    Prepare();
    FColumns.clear();
    if (!FQuery->exec())
        throw DatabaseError(MensagemTruncamento(EngineMessage(FQuery->lastError()), *FQuery, FSQL));
}

bool TZNQuery::Next() { return FQuery && FQuery->next(); }

// Takes the same path as Open, so data-changing statements get the same truncation message.
void TZNQuery::ExecSQL() { Open(); }

// Ends the result but keeps the statement prepared, so Open can run it again with new values.
void TZNQuery::Close()
{
    if (FQuery)
        FQuery->finish();
}

bool TZNQuery::IsActive() const { return FQuery && FQuery->isActive(); }

int TZNQuery::RowsAffected() const { return FQuery ? FQuery->numRowsAffected() : 0; }

QVariant TZNQuery::Value(const QString &field) const
{
    // Filled at the first lookup after Open. Keys are upper case, so "Nome" finds NOME; when two
    // columns share a name, as in "select a.ID, b.ID", the later one replaces the earlier.
    if (FColumns.isEmpty()) {
        const QSqlRecord record = FQuery->record();
        for (int i = 0; i < record.count(); ++i)
            FColumns.insert(record.fieldName(i).toUpper(), i);
    }
    const auto found = FColumns.constFind(field.trimmed().toUpper());
    if (found == FColumns.cend())
        throw DatabaseError(QStringLiteral("Campo não encontrado: ") + field);
    return FQuery->value(found.value());
}

QVariant TZNQuery::Value(int index) const { return FQuery->value(index); }

QString TZNQuery::AsString(const QString &field) const { return Value(field).toString(); }

// A null column reads as 0 here; IsNull tells it from a stored 0.
qint64 TZNQuery::AsInteger(const QString &field) const { return Value(field).toLongLong(); }

Cents TZNQuery::AsCents(const QString &field) const { return CentsFromVariant(Value(field)); }

bool TZNQuery::IsNull(const QString &field) const { return Value(field).isNull(); }

namespace ZNData {

// Every double quote changes, wherever it stands: a quoted identifier would turn into a text
// literal, and a text containing quotes has to be bound rather than written into the statement.
QString ApplyQuoteRule(const QString &sql)
{
    QString text = sql;
    return text.replace(QLatin1Char('"'), QLatin1Char('\''));
}

std::unique_ptr<TZNQuery> CreateQuery(TZNConnection *connection) { return std::make_unique<TZNQuery>(connection); }

std::unique_ptr<TZNQuery> CreateQuery(const QString &sql, TZNConnection *connection, bool open)
{
    auto query = std::make_unique<TZNQuery>(connection);
    PrepareQuery(*query, sql, open);
    return query;
}

std::unique_ptr<TZNQuery> CreateQuery(const QStringList &sql, TZNConnection *connection, bool open)
{
    return CreateQuery(sql.join(QLatin1Char('\n')), connection, open);
}

void PrepareQuery(TZNQuery &query, const QString &sql, bool open)
{
    query.SetSQL(sql);
    if (open)
        query.Open();
}

void CloseAndFree(std::unique_ptr<TZNQuery> &query)
{
    if (query)
        query->Close();
    query.reset();
}

// Table and field names cannot be bound and are joined into the text, so they must come from the
// code. The id is not reserved: until the caller inserts its row, another connection can obtain
// the same number.
qint64 GetNextId(const QString &table, const QString &field, TZNConnection *connection, bool enterprise)
{
    QString sql = QStringLiteral("select max(") + field + QStringLiteral(") as id_max from ") + table;
    if (enterprise)
        sql += QStringLiteral(" WHERE EmpresaID = 1");
    auto query = CreateQuery(sql, connection, true);
    if (!query->Next())
        return 1;
    // On an empty table max still returns one row, holding null, which reads as 0 and gives 1; a
    // largest id of 41 gives 42.
    return query->Value(0).toLongLong() + 1;
}

bool ExistTable(TZNConnection &connection, const QString &name)
{
    const QString wanted = name.trimmed();
    const QStringList tables = connection.GetTableNames();
    for (const QString &table : tables) {
        if (table.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList GetListUF()
{
    return {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
            QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
            QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
            QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
            QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
            QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
            QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};
}

int Execute(const QString &sql, const QVariantMap &params, TZNConnection *connection)
{
    auto query = CreateQuery(sql, connection);
    query->Bind(params);
    query->ExecSQL();
    // The driver only counts rows of data-changing statements.
    static const QRegularExpression dataChange(QStringLiteral("^\\s*(insert|update|delete|merge|update or insert)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Other statements, such as "create table", report 0. The pattern looks at the start of the
    // text, after blanks only.
    return dataChange.match(sql).hasMatch() ? query->RowsAffected() : 0;
}

QVariant Scalar(const QString &sql, const QVariantMap &params, TZNConnection *connection)
{
    auto query = CreateQuery(sql, connection);
    query->Bind(params);
    query->Open();
    return query->Next() ? query->Value(0) : QVariant();
}

}  // namespace ZNData

TZNGenerator::TZNGenerator() : FConnection(&DefaultConnection()) {}

TZNGenerator::TZNGenerator(TZNConnection *connection) : FConnection(connection ? connection : &DefaultConnection()) {}

qint64 TZNGenerator::SYSSequence(const QString &table, const QString &field) const
{
    return ZNData::GetNextId(table, field, nullptr, false);
}

// The field name is derived from the table's: "PLANO" gives "PLANOID".
qint64 TZNGenerator::SYSSequence(const QString &table) const
{
    return SYSSequence(table, table + QStringLiteral("ID"));
}

qint64 TZNGenerator::Increment(const QString &table, const QString &field) const
{
    auto query = ZNData::CreateQuery(QStringLiteral("Select Max(") + field.toUpper() +
                                         QStringLiteral(") as MaxID From ") + table.toUpper(),
                                     FConnection, true);
    if (!query->Next())
        return 1;
    return query->Value(0).toLongLong() + 1;
}

// Gives 38 characters: 32 hexadecimal digits in upper case, four hyphens and the two braces.
QString TZNGenerator::Guid() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

}  // namespace vela
