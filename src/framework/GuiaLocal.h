#pragma once
// The user guide: HTML pages shipped with the program, read with no network. Installed under
// /usr/share/doc/veladesk/guia; in a build folder, beside the programs' folders (build/guia).
#include <QString>

namespace vela::GuiaLocal {

// The guide's folder (the one holding index.html): VELA_GUIA when set, then the installed
// place, then the build folder; empty when none holds it.
QString Pasta();

// The full path of a page of the guide ("index.html", "importacao.html"); empty without a guide.
QString Pagina(const QString &pagina);

// Where the installed guide lives, named in the messages when no guide is found.
QString PastaInstalada();

}  // namespace vela::GuiaLocal
