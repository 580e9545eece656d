#pragma once
// One column of a list as a grid shows it: field, label, width in characters and edit mask
// (empty for none). The core describes its lists with it; the grids (db/ui/ZNGrid.h)
// apply it.
#include <QString>

namespace vela {

struct TColunaLista {
    QString campo;
    QString rotulo;
    int largura = 0;
    QString mascara;
};

}  // namespace vela
