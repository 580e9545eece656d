#pragma once
// A warning that a check hands back to its screen or command: the text and its caption.
#include <QString>

namespace vela {

struct TBackupAviso {
    QString FTexto;
    QString FTitulo;
};

}  // namespace vela
