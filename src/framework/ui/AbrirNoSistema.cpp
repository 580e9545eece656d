/*
 * Calls NaoHerdar before openUrl, since a program already started would have inherited the open
 * files.
 */
#include "framework/ui/AbrirNoSistema.h"

#include "framework/ArquivosHerdados.h"

#include <QDesktopServices>

namespace vela {

void AbrirNoSistema(const QUrl &url)
{
    ArquivosHerdados::NaoHerdar();
    QDesktopServices::openUrl(url);
}

}  // namespace vela
