#include "framework/AppPaths.h"

#include "framework/ZNApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vela::AppPaths {
namespace {

QString Resolve(QStandardPaths::StandardLocation fallback)
{
    const QString home = qEnvironmentVariable("VELA_HOME");
    QString folder;
    if (!home.isEmpty()) {
        folder = home;
    } else {
        const QString exeFolder = TZNApplication::StartupPath(false);
        folder = QFileInfo(exeFolder).isWritable() ? exeFolder : QStandardPaths::writableLocation(fallback);
    }
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

}  // namespace

QString SettingsFolder() { return Resolve(QStandardPaths::AppConfigLocation); }

QString DataFolder() { return Resolve(QStandardPaths::AppDataLocation); }

}  // namespace vela::AppPaths
