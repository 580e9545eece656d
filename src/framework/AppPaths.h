#pragma once
// Where the settings file and the default data file live: VELA_HOME when set; else the
// executable's folder when it is writable; else the user's configuration/data folders.
#include <QString>

namespace vela::AppPaths {

QString SettingsFolder();
QString DataFolder();

}  // namespace vela::AppPaths
