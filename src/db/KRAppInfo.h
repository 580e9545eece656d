#pragma once
// Identity of the application kind and its data-file settings.
#include <QString>
#include <QStringList>
#include <memory>

namespace vela {

class TZNDBConnection;

enum class TKRAppKey { krkSIP };

class TKRAppDBInfo {
public:
    explicit TKRAppDBInfo(TKRAppKey key = TKRAppKey::krkSIP);

    // Configures a connection of the registry for a data file ("default" unless an ID is
    // given). Raises the engine-folder error when the Firebird installation is missing.
    void AddConnection(TZNDBConnection &registry, const QString &path, const QString &id = QString()) const;

    // The Firebird installation folder (a setting; VELA_FIREBIRD_DIR overrides the default).
    static QString EngineFolder();
    static void SetEngineFolder(const QString &folder);
    // The engine's tools (gbak, gfix): VELA_FIREBIRD_TOOLS when set, else the system's.
    static QString ToolsFolder();
    // The engine password is a setting of the installation, never a built-in value (see
    // CredencialServidor). The embedded engine does not check it; a server does.
    static QString EnginePassword();

    TKRAppKey FAppKey;
    QString FDBDefaultExtension;
    QStringList FDBExtensionList;
    QString FBKDefaultExtension;
    QStringList FBKExtensionList;
};

class TKRAppInfo {
public:
    explicit TKRAppInfo(TKRAppKey key = TKRAppKey::krkSIP);
    void LoadForAppKey(TKRAppKey key);

    QString GetFilterDBDialog() const;
    QString GetFilterDBDefault() const;
    QString GetFilterBKDialog() const;
    QString GetFilterBKDefault() const;
    TKRAppDBInfo &DBInfo();

    TKRAppKey FAppKey = TKRAppKey::krkSIP;
    QString FAppKeySTR;
    QString FAppName;
    QString FCompetenciaTexto;

private:
    std::unique_ptr<TKRAppDBInfo> FDBInfo;
};

}  // namespace vela
