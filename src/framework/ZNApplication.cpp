/*
 * Keeps one application object with the product's identity, the paths of files beside the
 * executable, the user's login and a list of named variables. GetInstance() builds it on first
 * use, and the constructor reads the environment and, if a QCoreApplication already exists, the
 * command line. InitialiseProductIdentity() then sets the product's name and key.
 */
#include "framework/ZNApplication.h"

#include "framework/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <pwd.h>
#include <unistd.h>

namespace vela {
namespace {

std::unique_ptr<TZNApplication> &Instance()
{
    static std::unique_ptr<TZNApplication> instance;
    return instance;
}

QString ExecutablePath()
{
    // applicationFilePath() needs the application object; before there is one, the link Linux
    // keeps to the running program is resolved.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString WithSuffix(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    // Only the last suffix is replaced: "vela.1.bin" with ".ini" gives "vela.1.ini", in the same
    // folder.
    return info.dir().filePath(info.completeBaseName() + suffix);
}

}  // namespace

TZNApplication &TZNApplication::GetInstance()
{
    auto &instance = Instance();
    if (!instance)
        instance.reset(new TZNApplication());
    return *instance;
}

// References obtained from GetInstance() end here. The next call builds a new object, without the
// variables set before.
void TZNApplication::ReleaseInstance() { Instance().reset(); }

TZNApplication::TZNApplication()
{
    FCompanyName = QStringLiteral("MERIDA");
    FCompanyURL = qEnvironmentVariable("VELA_COMPANY_URL", QStringLiteral("https://www.merida.com.br"));
    const QString exe = ExecutablePath();
    FHelpFile = WithSuffix(exe, QStringLiteral(".chm"));
    FConfigFile = WithSuffix(exe, QStringLiteral(".ini"));
    FProductName = QCoreApplication::applicationName();
    FProductURL = FCompanyURL;
    FProductVersion = QStringLiteral(VELA_VERSION);
    FUserLogin = qEnvironmentVariable("USER");
    // USER may be unset, so the account database is asked by user id. The command line is read
    // afterwards and can replace either answer.
    if (FUserLogin.isEmpty()) {
        if (const passwd *account = getpwuid(getuid()))
            FUserLogin = QString::fromLocal8Bit(account->pw_name);
    }
    if (QCoreApplication::instance()) {
        QStringList args = QCoreApplication::arguments();
        if (!args.isEmpty())
            args.removeFirst();
        ReadCommandLine(args);
    }
}

void TZNApplication::ReadCommandLine(const QStringList &arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        // The login is the argument after the switch: "/USUARIO operador" gives "operador". A
        // switch at the end is ignored, and the last of several wins.
        if (arguments.at(i).trimmed().toLower().contains(QLatin1String("/usuario")) && i + 1 < arguments.size())
            FUserLogin = arguments.at(i + 1).trimmed();
    }
}

// Names match trimmed and without regard to case. The pointer leads into FVariables, so it should
// be used before a variable is added.
const TVariable *TZNApplication::FindVar(const QString &name) const
{
    const QString wanted = name.trimmed();
    for (const TVariable &variable : FVariables) {
        if (variable.varName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return &variable;
    }
    return nullptr;
}

QVariant TZNApplication::GetVar(const QString &name) const
{
    if (const TVariable *variable = FindVar(name))
        return variable->varValue;
    // An unknown name is an error, not an empty value; HasVar() tells beforehand.
    throw Error(QStringLiteral("A variável de Aplicativo '") + name + QStringLiteral("' não existe."));
}

bool TZNApplication::HasVar(const QString &name) const { return FindVar(name) != nullptr; }

void TZNApplication::SetVar(const QString &name, const QVariant &value)
{
    // The cast is valid because this method is not const, so the element is writable. An existing
    // variable keeps the spelling of its first name.
    if (auto *variable = const_cast<TVariable *>(FindVar(name))) {
        variable->varValue = value;
        return;
    }
    FVariables.push_back({name, value});
}

QString TZNApplication::StartupPath(bool lastSlash)
{
    QString folder = QFileInfo(ExecutablePath()).absolutePath();
    // The root folder already ends in a slash and gets no second one.
    if (lastSlash && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TZNApplication::SetProductName(const QString &value)
{
    FProductName = value;
    // The prefix is added only when absent, so setting a name that already has it does not double
    // it.
    if (!FProductName.startsWith(QLatin1String("MERIDA")))
        FProductName = QStringLiteral("MERIDA ") + value;
}

void TZNApplication::SetProductKey(const QString &value) { FProductKey = value.toLower(); }

void InitialiseProductIdentity()
{
    TZNApplication &app = TZNApplication::GetInstance();
    app.SetProductName(QStringLiteral("SIP"));
    app.SetProductKey(QStringLiteral("vela"));
}

}  // namespace vela
