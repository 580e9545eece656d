/*
 * Keeps the identity data of a data file (version and application key) in DBINFO and runs SQL on a
 * connection made only for this object. The constructor copies the source's settings and connects;
 * the destructor disconnects. GetDBVersion and GetAppKey try to create the table when it is
 * absent, and UpdateDBVersion also adds the row when there is none. ExecuteScript wraps its
 * statements in one transaction, reports a failure to the handler set for the process, then raises
 * or returns according to the ignore flag.
 */
#include "db/DBUpdate.h"

#include "db/ZNData.h"
#include "framework/Errors.h"

namespace vela {
namespace {

TZNDBUpdate::ErrorWindow &ErrorWindowHandler()
{
    static TZNDBUpdate::ErrorWindow handler;
    return handler;
}

const QString kScriptError = QStringLiteral("Erro ao tentar executar o script.");

}  // namespace

void TZNDBUpdate::SetErrorWindow(ErrorWindow window) { ErrorWindowHandler() = std::move(window); }

void TZNDBUpdate::ShowErrorWindow(const QString &text)
{
    if (ErrorWindowHandler())
        ErrorWindowHandler()(QStringLiteral("Ocorreu um Problema"), text);
}

TZNDBUpdate::TZNDBUpdate(const TZNConnection &source)
    : FDBConnection(std::make_unique<TZNConnection>(QStringLiteral("dbupdate")))
{
    // A separate attachment means that commits and rollbacks here do not touch a transaction open
    // on the source.
    FDBConnection->AssignSettings(source);
    FDBConnection->Connect();
}

TZNDBUpdate::~TZNDBUpdate() { FDBConnection->Disconnect(); }

bool TZNDBUpdate::ExistTableDBInfo()
{
    // The query serves as a probe: any DatabaseError counts as a missing table.
    try {
        ZNData::CreateQuery(QStringLiteral("SELECT DBInfoID FROM DBInfo"), FDBConnection.get(), true);
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

void TZNDBUpdate::CreateTableDBInfo()
{
    ExecuteScript({QStringLiteral("CREATE TABLE DBINFO ( DBINFOID INTEGER NOT NULL, APPKEY VARCHAR(10),VERSION "
                                  "VARCHAR(10), DTLASTBACKUP DATE)")});
    // A second script, because Firebird applies the new table at commit and the constraint needs
    // it in place.
    ExecuteScript({QStringLiteral("ALTER TABLE DBINFO ADD CONSTRAINT PK_DBINFO PRIMARY KEY (DBINFOID)")});
}

QVariant TZNDBUpdate::ReadDBInfo(const QString &column)
{
    try {
        if (!ExistTableDBInfo())
            CreateTableDBInfo();
        auto query = ZNData::CreateQuery(QStringLiteral("SELECT * FROM DBINFO"), FDBConnection.get(), true);
        if (!query->Next())
            return QString();
        return query->Value(column);
    } catch (const std::exception &) {
        // A failure and a missing row both read as an empty string; callers cannot tell them
        // apart.
        return QString();
    }
}

QString TZNDBUpdate::GetDBVersion() { return ReadDBInfo(QStringLiteral("VERSION")).toString().trimmed(); }

QString TZNDBUpdate::GetAppKey() { return ReadDBInfo(QStringLiteral("APPKEY")).toString(); }

QString TZNDBUpdate::LerAppKey()
{
    const QVariant tabelas =
        ZNData::Scalar(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = \"DBINFO\""), {},
                       FDBConnection.get());
    if (tabelas.toInt() == 0)
        return {};
    auto query = ZNData::CreateQuery(QStringLiteral("SELECT APPKEY FROM DBINFO"), FDBConnection.get(), true);
    return query->Next() ? query->Value(0).toString() : QString();
}

bool TZNDBUpdate::UpdateDBVersion(const QString &version)
{
    if (!ExistTableDBInfo()) {
        try {
            CreateTableDBInfo();
        } catch (const std::exception &) {
        }
        // The second probe decides, not the error swallowed above.
        if (!ExistTableDBInfo()) {
            FAlertList.AddWarning(QStringLiteral("Erro ao tentar criar a tabela DBInfo"));
            return false;
        }
    }
    bool hasRow = false;
    try {
        auto query = ZNData::CreateQuery(QStringLiteral("SELECT * FROM DBINFO"), FDBConnection.get(), true);
        hasRow = query->Next();
    } catch (const DatabaseError &) {
        hasRow = false;
    }
    // The UPDATE has no condition and sets each row; the INSERT gives the row id 1, the id
    // ReadDataFileInfo looks for.
    if (hasRow)
        ZNData::Execute(QStringLiteral("UPDATE DBInfo SET Version = :pversion"),
                        {{QStringLiteral("pversion"), version}}, FDBConnection.get());
    else
        ZNData::Execute(QStringLiteral("INSERT INTO DBINFO(DBInfoId, Version) VALUES(1, :pversion)"),
                        {{QStringLiteral("pversion"), version}}, FDBConnection.get());
    return true;
}

void TZNDBUpdate::UpdateAPPKey(const QString &key)
{
    ZNData::Execute(QStringLiteral("UPDATE DBInfo SET APPKEY = :pappkey"), {{QStringLiteral("pappkey"), key}},
                    FDBConnection.get());
}

void TZNDBUpdate::ExecuteScript(const QStringList &statements)
{
    // Work left uncommitted on this connection is discarded before the script starts.
    if (FDBConnection->InTransaction())
        FDBConnection->Rollback();
    TZNTransaction transaction(*FDBConnection);
    for (const QString &statement : statements) {
        try {
            ZNData::Execute(statement, {}, FDBConnection.get());
        } catch (const DatabaseError &error) {
            const QString detail =
                kScriptError + kLineBreak + kLineBreak + error.className() + kLineBreak + error.message();
            ShowErrorWindow(detail + kLineBreak + kLineBreak + statement);
            // Clears the transaction flag, so the destructor of the local transaction does not
            // roll back again. With errors ignored, the script stops here and the statements after
            // this one are not tried.
            FDBConnection->Rollback();
            if (!FErrorIgnore)
                throw DatabaseError(detail + kLineBreak + statements.join(kLineBreak));
            return;
        }
    }
    transaction.Commit();
}

bool TZNDBUpdate::ExecuteCommand(const QString &sql, bool ignoreErrors)
{
    // The flag also governs later ExecuteScript calls. A swallowed failure still returns true.
    FErrorIgnore = ignoreErrors;
    try {
        ZNData::Execute(sql, {}, FDBConnection.get());
    } catch (const DatabaseError &error) {
        if (!FErrorIgnore)
            throw DatabaseError(QStringLiteral("Erro ao tentar executar o Comando SQL ") + kLineBreak + kLineBreak +
                                error.className() + kLineBreak + error.message());
    }
    return true;
}

}  // namespace vela
