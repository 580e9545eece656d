/*
 * Supplies the application's names, file extensions and dialog filters, and turns a data file's
 * path into a configured Firebird connection. AddConnection checks the engine folder, prepares the
 * environment, separates a server path from a local one and hands the finished settings to the
 * registry; it does not connect. The engine folder is one setting shared by the whole process,
 * while names and extensions belong to each object.
 */
#include "db/KRAppInfo.h"

#include "db/BancoServidor.h"
#include "db/CredencialServidor.h"
#include "db/DBConnection.h"
#include "framework/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef VELA_FIREBIRD_DIR
// Used when the build defines no folder; the environment variable of the same name takes
// precedence at run time.
#define VELA_FIREBIRD_DIR "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace vela {
namespace {

QString &EngineFolderSetting()
{
    // The environment is read once, on the first call. Returning a reference lets SetEngineFolder
    // replace the value for later callers.
    static QString folder = qEnvironmentVariable("VELA_FIREBIRD_DIR", QStringLiteral(VELA_FIREBIRD_DIR));
    return folder;
}

}  // namespace

TKRAppDBInfo::TKRAppDBInfo(TKRAppKey key)
    : FAppKey(key),
      FDBDefaultExtension(QStringLiteral("sipd")),
      FDBExtensionList{QStringLiteral("sipd")},
      FBKDefaultExtension(QStringLiteral("sipk")),
      FBKExtensionList{QStringLiteral("sipk")}
{
}

QString TKRAppDBInfo::EngineFolder() { return EngineFolderSetting(); }

void TKRAppDBInfo::SetEngineFolder(const QString &folder) { EngineFolderSetting() = folder; }

// Read again on each call, unlike the engine folder, so a change of the variable takes effect at
// once.
QString TKRAppDBInfo::ToolsFolder() { return qEnvironmentVariable("VELA_FIREBIRD_TOOLS", QStringLiteral("/usr/bin")); }

QString TKRAppDBInfo::EnginePassword() { return CredencialServidor().senha; }

void TKRAppDBInfo::AddConnection(TZNDBConnection &registry, const QString &path, const QString &id) const
{
    const QString folder = EngineFolder();
    // Checked before the environment or the registry is touched, so a failure leaves both as they
    // were.
    if (!QFileInfo(folder).isDir()) {
        throw Error(QStringLiteral("Não foi possível localizar a pasta de configuração do banco de dados.") +
                    kLineBreak + kLineBreak + QStringLiteral("Pasta: ") + folder);
    }
    // The Firebird client looks for its configuration in the folder this variable names, so it has
    // to be set before the engine is used. A value already present wins, including one set by an
    // earlier call with another folder.
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", QFile::encodeName(folder));

    TZNDatabaseServerStruct server;
    // "host:path" or "host/port:path" reaches a Firebird server; a plain path is embedded.
    QString database = path;
    const TCredencialServidor credencial = CredencialServidor();
    // Stands for a local file; a server path replaces it below with the configured user. The
    // password is passed in both cases.
    server.FUsername = kUsuarioLocal;
    if (const auto remote = CaminhoServidor(path)) {
        server.FHost = remote->host;
        server.FPort = remote->porta;
        server.FUsername = credencial.usuario;
        database = remote->arquivo;
    }
    server.FDatabaseName = database;
    server.FDatabaseProvider = TZNDataDriver::ddFirebird;
    server.FPassword = credencial.senha;
    server.FParam.insert(QStringLiteral("InterBase.CharLength"), QStringLiteral("0"));
    server.FParam.insert(QStringLiteral("SQLDialect"), QStringLiteral("3"));
    server.FParam.insert(QStringLiteral("USEUnicode"), QStringLiteral("True"));
    // The client library comes from the same folder as the configuration, so the two belong to one
    // installation.
    server.FParam.insert(QStringLiteral("InterBase.ClientLibrary"), folder + QStringLiteral("/lib/libfbclient.so.2"));
    if (id.isEmpty())
        registry.AddConnection(server);
    else
        registry.AddConnection(id, server);
}

TKRAppInfo::TKRAppInfo(TKRAppKey key) { LoadForAppKey(key); }

void TKRAppInfo::LoadForAppKey(TKRAppKey key)
{
    FAppKey = key;
    FAppKeySTR = QStringLiteral("vela");
    FAppName = QStringLiteral("SIP");
    FCompetenciaTexto = QStringLiteral("Trimestre");
}

TKRAppDBInfo &TKRAppInfo::DBInfo()
{
    // Built on first use with the key of that moment; a later LoadForAppKey does not rebuild it.
    // The object keeps ownership, so the reference must not outlive it.
    if (!FDBInfo)
        FDBInfo = std::make_unique<TKRAppDBInfo>(FAppKey);
    return *FDBInfo;
}

QString TKRAppInfo::GetFilterDBDialog() const
{
    QStringList entries;
    // The filters read a fresh object with the default extensions, so changes made through
    // DBInfo() do not reach them.
    const TKRAppDBInfo info(FAppKey);
    for (const QString &ext : info.FDBExtensionList) {
        if (ext == QLatin1String("*"))
            entries << QStringLiteral("Todos os arquivos (*.*)|*.*");
        else
            entries << FAppName + QStringLiteral(" (*.") + ext + QStringLiteral(")|*.") + ext;
    }
    // Descriptions and patterns alternate, separated by bars; the single extension gives "SIP
    // (*.sipd)|*.sipd".
    return entries.join(QLatin1Char('|'));
}

QString TKRAppInfo::GetFilterDBDefault() const
{
    const QString ext = TKRAppDBInfo(FAppKey).FDBDefaultExtension;
    return FAppName + QStringLiteral(" (*.") + ext + QStringLiteral(")|*.") + ext;
}

QString TKRAppInfo::GetFilterBKDialog() const
{
    QStringList entries;
    // The description has no parentheses here: "SIP sipk|*.sipk".
    for (const QString &ext : TKRAppDBInfo(FAppKey).FBKExtensionList)
        entries << FAppName + QLatin1Char(' ') + ext + QStringLiteral("|*.") + ext;
    return entries.join(QLatin1Char('|'));
}

QString TKRAppInfo::GetFilterBKDefault() const
{
    const QString ext = TKRAppDBInfo(FAppKey).FBKDefaultExtension;
    return FAppName + QStringLiteral(" (*.") + ext + QStringLiteral(")|*.") + ext;
}

}  // namespace vela
