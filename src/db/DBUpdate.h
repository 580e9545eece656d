#pragma once
// Reads and writes the data file's identity table (DBINFO) and runs upgrade statements,
// on an attachment of its own to the same file.
#include "db/DBConnection.h"
#include "framework/AlertList.h"

#include <functional>
#include <memory>

namespace vela {

class TZNDBUpdate {
public:
    // Copies the settings of `source` into a new connection and connects it.
    explicit TZNDBUpdate(const TZNConnection &source);
    ~TZNDBUpdate();

    QString GetDBVersion();
    QString GetAppKey();
    // The key as stored, for the ownership check: changes nothing (no DBINFO table reads as no
    // key) and raises when the file cannot be read.
    QString LerAppKey();
    bool ExistTableDBInfo();
    void CreateTableDBInfo();
    bool UpdateDBVersion(const QString &version);
    void UpdateAPPKey(const QString &key);
    // Runs the statements in one transaction; a failure shows the error window, rolls
    // back and (unless errors are ignored) raises.
    void ExecuteScript(const QStringList &statements);
    // Runs one statement; the flag stays set for later calls.
    bool ExecuteCommand(const QString &sql, bool ignoreErrors);
    TZNAlertList &GetAlertList() { return FAlertList; }
    TZNConnection &Connection() { return *FDBConnection; }

    // The framework's error window ("Ocorreu um Problema"); the desktop program shows a
    // window, the command line prints. Default: nothing is shown.
    using ErrorWindow = std::function<void(const QString &title, const QString &text)>;
    static void SetErrorWindow(ErrorWindow window);
    static void ShowErrorWindow(const QString &text);

private:
    QVariant ReadDBInfo(const QString &column);

    std::unique_ptr<TZNConnection> FDBConnection;
    TZNAlertList FAlertList;
    bool FErrorIgnore = false;
};

}  // namespace vela
