#pragma once
// Process-wide application context: identity of the product and the named application
// variables (open data file, operator and quarter, settings read from the INI file).
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace vela {

struct TVariable {
    QString varName;
    QVariant varValue;
};

class TZNApplication {
public:
    static TZNApplication &GetInstance();
    static void ReleaseInstance();

    // Raises "A variável de Aplicativo 'name' não existe." for a name never set.
    QVariant GetVar(const QString &name) const;
    void SetVar(const QString &name, const QVariant &value);
    bool HasVar(const QString &name) const;

    // The executable's folder, with or without the trailing separator.
    static QString StartupPath(bool lastSlash);

    void SetProductName(const QString &value);
    void SetProductKey(const QString &value);
    // Reads "/usuario NAME" from the command line (arguments without the program name).
    void ReadCommandLine(const QStringList &arguments);

    const QString &CompanyName() const { return FCompanyName; }
    const QString &CompanyURL() const { return FCompanyURL; }
    const QString &HelpFile() const { return FHelpFile; }
    const QString &ConfigFile() const { return FConfigFile; }
    const QString &ProductName() const { return FProductName; }
    const QString &ProductURL() const { return FProductURL; }
    const QString &ProductVersion() const { return FProductVersion; }
    const QString &ProductKey() const { return FProductKey; }
    const QString &UserLogin() const { return FUserLogin; }
    void SetUserLogin(const QString &value) { FUserLogin = value; }

private:
    TZNApplication();
    const TVariable *FindVar(const QString &name) const;

    std::vector<TVariable> FVariables;
    QString FCompanyName;
    QString FCompanyURL;
    QString FHelpFile;
    QString FConfigFile;
    QString FProductName;
    QString FProductURL;
    QString FProductVersion;
    QString FProductKey;
    QString FUserID;
    QString FUserLogin;
};

// Product identity set at start (product name "MERIDA SIP", key "vela").
void InitialiseProductIdentity();

}  // namespace vela
