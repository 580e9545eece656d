#pragma once
// One column of a registration list as the screens show it: field, label, width in
// characters and edit mask (empty for none).
#include <QString>

namespace vela {

struct TColunaLista {
    QString campo;
    QString rotulo;
    int largura = 0;
    QString mascara;
};

}  // namespace vela
