/*
 * Opens Firebird data files through the QIBASE driver of Qt SQL and keeps the connections by name
 * in one registry for the process. Settings arrive through AddConnection, the caller fetches the
 * object with GetConnection and opens it with Connect, and TZNTransaction then brackets a unit of
 * work. A connection object holds the name of its Qt connection and looks the handle up on each
 * use. A thread can put its own connection in place of the default one.
 */
#include "db/DBConnection.h"

#include "db/ArquivoComum.h"

#include "framework/Errors.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <atomic>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vela {
namespace {

// Borrowed, not owned: the connection must outlive the TConexaoDaThread guard that set it. Null
// means the thread uses the registry's default.
thread_local TZNConnection *tConexaoDaThread = nullptr;

std::unique_ptr<TZNDBConnection> &Registry()
{
    static std::unique_ptr<TZNDBConnection> registry;
    return registry;
}

QString EngineMessage(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

}  // namespace

QString ProviderName(TZNDataDriver driver)
{
    switch (driver) {
    case TZNDataDriver::ddAccess:
        return QStringLiteral("Access");
    case TZNDataDriver::ddPostgreSQL:
        return QStringLiteral("PostgreSQL");
    case TZNDataDriver::ddMSSQL:
        return QStringLiteral("SQL Server");
    case TZNDataDriver::ddFirebird:
        return QStringLiteral("InterBase");
    case TZNDataDriver::ddMySQL:
        return QStringLiteral("MySQL");
    case TZNDataDriver::ddOracle:
        return QStringLiteral("Oracle");
    case TZNDataDriver::ddDB2:
        return QStringLiteral("DB2");
    case TZNDataDriver::ddSQLite:
        return QStringLiteral("SQLite");
    }
    return {};
}

void PrepareEmbeddedEngineEnvironment()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    // The user id keeps users apart: with TMPDIR unset, user 1000 gets /tmp/vela-firebird-1000.
    // The variable holds for the whole process, so later calls return at the check above.
    const QString folder = QDir::tempPath() + QStringLiteral("/vela-firebird-") + QString::number(getuid());
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

namespace {

// Set once the embedded engine has attached a file in this process: its lock table is mapped.
std::atomic<bool> gMotorIniciado{false};

// The embedded engine is not started when the folder of its lock files has no room for them.
void ExigirEspacoParaTravas()
{
    if (gMotorIniciado)
        return;
    // The embedded engine maps its lock table (about a megabyte) from a file in this folder; on a
    // full disk the first touch of a page kills the process (SIGBUS) instead of failing a call.
    constexpr qint64 kEspacoMinimo = 2 * 1024 * 1024;
    // Connect prepares the environment before this check, so the variable is expected to name the
    // folder. If the folder cannot be examined, there is no verdict and the open goes on.
    const QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    struct statvfs disco {};
    if (folder.isEmpty() || ::statvfs(QFile::encodeName(folder).constData(), &disco) != 0)
        return;
    // Free space for ordinary users is blocks times fragment size, widened to 64 bits before
    // multiplying. With 4096-byte fragments, 512 free give 2097152 bytes and pass; 511 give
    // 2093056 and raise.
    if (qint64(disco.f_bavail) * qint64(disco.f_frsize) >= kEspacoMinimo)
        return;
    throw DatabaseError(
        QStringLiteral("Não há espaço livre na pasta \"") + folder +
        QStringLiteral("\", onde o banco de dados guarda seus arquivos de controle (são precisos "
                       "2 MiB). Libere espaço nessa pasta ou indique outra pasta temporária em TMPDIR."));
}

}  // namespace

TZNConnection::TZNConnection(const QString &id)
{
    static QAtomicInt serial;
    // The serial keeps names unique even for equal ids, since Qt replaces a connection added under
    // a name in use. If the first object made has the id default, it becomes vela-default-0.
    FConnectionName = QStringLiteral("vela-") + id + QLatin1Char('-') + QString::number(serial.fetchAndAddRelaxed(1));
}

TZNConnection::~TZNConnection()
{
    // Disconnect's local handle is gone by the time removeDatabase runs; Qt requires that no
    // handle to the connection is left.
    Disconnect();
    if (QSqlDatabase::contains(FConnectionName))
        QSqlDatabase::removeDatabase(FConnectionName);
}

void TZNConnection::AssignSettings(const TZNConnection &other)
{
    ProviderName = other.ProviderName;
    Server = other.Server;
    Database = other.Database;
    Port = other.Port;
    Username = other.Username;
    Password = other.Password;
    SpecificOptions = other.SpecificOptions;
}

QSqlDatabase TZNConnection::Database_() const { return QSqlDatabase::database(FConnectionName, false); }

void TZNConnection::Connect()
{
    // An open connection keeps the settings it was opened with: changed ones count only after
    // Disconnect and a new Connect.
    if (Connected())
        return;
    // The engine would wait for ever on a named pipe.
    if (Server.isEmpty())
        ExigirArquivoComum(Database);
    PrepareEmbeddedEngineEnvironment();
    if (Server.isEmpty())
        ExigirEspacoParaTravas();
    if (!QSqlDatabase::contains(FConnectionName))
        QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), FConnectionName);
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    if (!db.isValid())
        throw DatabaseError(QStringLiteral("O driver QIBASE do Qt SQL não está instalado."));
    db.setDatabaseName(Database);
    db.setHostName(Server);
    if (Port > 0)
        db.setPort(Port);
    db.setUserName(Username);
    db.setPassword(Password);
    // Text is exchanged as Unicode; the dialect is 3.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        const QString message = EngineMessage(db.lastError());
        throw DatabaseError(message);
    }
    // Set only after an embedded open succeeds: a server connection does not map the embedded lock
    // table, so a later embedded open must still check the space.
    if (Server.isEmpty())
        gMotorIniciado = true;
}

void TZNConnection::Disconnect()
{
    if (!QSqlDatabase::contains(FConnectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    if (FInTransaction)
        Rollback();
    if (db.isOpen())
        db.close();
}

bool TZNConnection::Connected() const
{
    return QSqlDatabase::contains(FConnectionName) && QSqlDatabase::database(FConnectionName, false).isOpen();
}

QStringList TZNConnection::GetTableNames() const { return Database_().tables(QSql::Tables); }

void TZNConnection::StartTransaction()
{
    QSqlDatabase db = Database_();
    if (!db.transaction())
        throw DatabaseError(EngineMessage(db.lastError()));
    FInTransaction = true;
}

void TZNConnection::Commit()
{
    QSqlDatabase db = Database_();
    FInTransaction = false;
    if (!db.commit())
        throw DatabaseError(EngineMessage(db.lastError()));
}

void TZNConnection::Rollback()
{
    QSqlDatabase db = Database_();
    FInTransaction = false;
    // The result is ignored so that this can run in destructors and error handlers without
    // raising.
    db.rollback();
}

TZNTransaction::TZNTransaction(TZNConnection &connection) : FConnection(connection) { FConnection.StartTransaction(); }

TZNTransaction::~TZNTransaction()
{
    // The block may have ended the transaction itself, as ExecuteScript does on an error; the
    // InTransaction test avoids a second rollback.
    if (!FDone && FConnection.InTransaction())
        FConnection.Rollback();
}

void TZNTransaction::Commit()
{
    FDone = true;
    FConnection.Commit();
}

TZNDBConnection &TZNDBConnection::GetInstance()
{
    auto &registry = Registry();
    if (!registry) {
        registry.reset(new TZNDBConnection());
        // Connections must go before the SQL driver plugins are unloaded.
        qAddPostRoutine(&TZNDBConnection::ReleaseInstance);
    }
    return *registry;
}

void TZNDBConnection::ReleaseInstance() { Registry().reset(); }

TZNDBConnection::TZNDBConnection()
{
    FUniConnectionList.emplace(QStringLiteral("default"), std::make_unique<TZNConnection>(QStringLiteral("default")));
}

void TZNDBConnection::AddConnection(const TZNDatabaseServerStruct &server)
{
    AddConnection(QStringLiteral("default"), server);
}

void TZNDBConnection::AddConnection(const QString &id, const TZNDatabaseServerStruct &server)
{
    const QString key = id.toLower();
    auto found = FUniConnectionList.find(key);
    if (found == FUniConnectionList.end())
        found = FUniConnectionList.emplace(key, std::make_unique<TZNConnection>(key)).first;
    // An existing entry is changed in place, so pointers handed out by GetConnection stay valid.
    TZNConnection &connection = *found->second;
    connection.ProviderName = vela::ProviderName(server.FDatabaseProvider);
    connection.Server = server.FHost;
    connection.Database = server.FDatabaseName;
    connection.Port = server.FPort;
    connection.Username = server.FUsername;
    connection.Password = server.FPassword;
    for (auto it = server.FParam.cbegin(); it != server.FParam.cend(); ++it)
        connection.SpecificOptions << it.key() + QLatin1Char('=') + it.value();
}

// Saving the previous pointer lets guards nest. They must end on the thread that made them, in
// reverse order, or the wrong pointer is restored.
TZNDBConnection::TConexaoDaThread::TConexaoDaThread(TZNConnection &connection) : FAnterior(tConexaoDaThread)
{
    tConexaoDaThread = &connection;
}

TZNDBConnection::TConexaoDaThread::~TConexaoDaThread() { tConexaoDaThread = FAnterior; }

TZNConnection *TZNDBConnection::GetConnection() const { return GetConnection(QStringLiteral("default")); }

TZNConnection *TZNDBConnection::GetConnection(const QString &id) const
{
    // The override applies to the default id only, in whatever case; other ids go to the registry,
    // and an unknown one yields null.
    if (tConexaoDaThread && id.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0)
        return tConexaoDaThread;
    const auto found = FUniConnectionList.find(id.toLower());
    return found == FUniConnectionList.end() ? nullptr : found->second.get();
}

// Erasing destroys the connection object, which rolls back and closes, so pointers obtained
// earlier become invalid.
bool TZNDBConnection::DeleteConnection(const QString &id) { return FUniConnectionList.erase(id.toLower()) > 0; }

}  // namespace vela
