#pragma once
// Qt's own texts (file and print dialogs, standard buttons, the context menus of text fields)
// in Brazilian Portuguese, whatever the machine's locale, as the regional formats are.
#include <QString>

namespace vela::TraducaoQt {

// The folder of Qt's translations: VELA_QT_TRANSLATIONS when set, otherwise Qt's own.
QString Pasta();

// Installs qtbase's pt_BR translation on the running application (once). False when the
// translation file is not there; the program then goes on with Qt's English texts.
bool Carregar();

}  // namespace vela::TraducaoQt
