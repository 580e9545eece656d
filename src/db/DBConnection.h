#pragma once
// The process-wide registry of named database connections and the connection object.
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace vela {

enum class TZNDataDriver { ddAccess, ddPostgreSQL, ddMSSQL, ddFirebird, ddMySQL, ddOracle, ddDB2, ddSQLite };

QString ProviderName(TZNDataDriver driver);

struct TZNServerBaseStruct {
    QString FHost;
    int FPort = 0;
    QString FUsername;
    QString FPassword;
};

struct TZNDatabaseServerStruct : TZNServerBaseStruct {
    TZNDataDriver FDatabaseProvider = TZNDataDriver::ddFirebird;
    QString FDatabaseName;
    QMap<QString, QString> FParam;
};

// One database connection: its settings and the Qt SQL connection behind them. Firebird
// data files are opened embedded (no host) or on a server ("host" or "host/port").
class TZNConnection {
public:
    explicit TZNConnection(const QString &id);
    ~TZNConnection();
    TZNConnection(const TZNConnection &) = delete;
    TZNConnection &operator=(const TZNConnection &) = delete;

    QString ProviderName;
    QString Server;
    QString Database;
    int Port = 0;
    QString Username;
    QString Password;
    QStringList SpecificOptions;

    // Raises DatabaseError with the engine's message when the file cannot be opened.
    void Connect();
    void Disconnect();
    bool Connected() const;
    QStringList GetTableNames() const;
    QSqlDatabase Database_() const;
    const QString &ConnectionName() const { return FConnectionName; }

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return FInTransaction; }

    // Copies every setting of another connection (the upgrade's own attachment).
    void AssignSettings(const TZNConnection &other);

private:
    QString FConnectionName;
    bool FInTransaction = false;
};

// Runs a block in one transaction on a connection; rolls back unless committed.
class TZNTransaction {
public:
    explicit TZNTransaction(TZNConnection &connection);
    ~TZNTransaction();
    TZNTransaction(const TZNTransaction &) = delete;
    TZNTransaction &operator=(const TZNTransaction &) = delete;
    void Commit();

private:
    TZNConnection &FConnection;
    bool FDone = false;
};

class TZNDBConnection {
public:
    // While alive, the default connection of the thread that made it is `connection`: a
    // worker thread runs the engines on a connection of its own (a connection belongs to
    // the thread that opened it), and every query that asks for the default gets it.
    class TConexaoDaThread {
    public:
        explicit TConexaoDaThread(TZNConnection &connection);
        ~TConexaoDaThread();
        TConexaoDaThread(const TConexaoDaThread &) = delete;
        TConexaoDaThread &operator=(const TConexaoDaThread &) = delete;

    private:
        TZNConnection *FAnterior;
    };

    static TZNDBConnection &GetInstance();
    static void ReleaseInstance();

    void AddConnection(const TZNDatabaseServerStruct &server);
    void AddConnection(const QString &id, const TZNDatabaseServerStruct &server);
    // The default connection: the thread's own when one is set (TConexaoDaThread).
    TZNConnection *GetConnection() const;
    TZNConnection *GetConnection(const QString &id) const;
    int GetConnectionCount() const { return static_cast<int>(FUniConnectionList.size()); }
    bool DeleteConnection(const QString &id);

private:
    TZNDBConnection();
    std::map<QString, std::unique_ptr<TZNConnection>> FUniConnectionList;
};

// Points the embedded engine's lock files at a per-user folder (unless FIREBIRD_LOCK
// is set already), so that another user's earlier run cannot lock us out.
void PrepareEmbeddedEngineEnvironment();

}  // namespace vela
