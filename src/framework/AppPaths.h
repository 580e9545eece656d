#pragma once
// Where the settings file and the default data file live: VELA_HOME when set; else the
// executable's folder when it is writable and the program is not installed; else the
// user's folders (~/.config/veladesk and ~/.local/share/veladesk).
#include <QString>

namespace vela::AppPaths {

QString SettingsFolder();
QString DataFolder();

}  // namespace vela::AppPaths
