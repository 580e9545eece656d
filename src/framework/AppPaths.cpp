#include "framework/AppPaths.h"

#include "framework/ZNApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vela::AppPaths {
namespace {

// Installed from the package (or `cmake --install`): the program's desktop entry lies under
// the same prefix. The program folder is then never written to, even by root.
bool Instalado(const QString &exeFolder)
{
    return QFileInfo::exists(exeFolder + QStringLiteral("/../share/applications/veladesk.desktop"));
}

QString Resolve(QStandardPaths::StandardLocation userFolder)
{
    const QString home = qEnvironmentVariable("VELA_HOME");
    QString folder;
    if (!home.isEmpty()) {
        folder = home;
    } else {
        const QString exeFolder = TZNApplication::StartupPath(false);
        // One folder for both programs (veladesk and vela), named after the package.
        folder = QFileInfo(exeFolder).isWritable() && !Instalado(exeFolder)
                     ? exeFolder
                     : QStandardPaths::writableLocation(userFolder) + QStringLiteral("/veladesk");
    }
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

}  // namespace

QString SettingsFolder() { return Resolve(QStandardPaths::GenericConfigLocation); }

QString DataFolder() { return Resolve(QStandardPaths::GenericDataLocation); }

}  // namespace vela::AppPaths
