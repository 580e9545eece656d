#pragma once
// Opens an address or a file with the desktop's own program (browser, file manager, PDF
// viewer). That program may outlive this one, so it is started without inheriting our open
// files: the data file's lock stays with us.
#include <QUrl>

namespace vela {

void AbrirNoSistema(const QUrl &url);

}  // namespace vela
