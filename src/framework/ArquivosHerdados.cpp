/*
 * Walks the descriptor numbers from 3 upwards and sets close-on-exec where it is missing.
 */
#include "framework/ArquivosHerdados.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vela::ArquivosHerdados {

void NaoHerdar()
{
#ifdef Q_OS_UNIX
    long limite = sysconf(_SC_OPEN_MAX);
    // sysconf gives -1 for no fixed limit; the cap also keeps the loop short under a huge one.
    if (limite < 0 || limite > 65536)
        limite = 65536;
    for (int fd = 3; fd < limite; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        // Negative flags mean the number is not open.
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
#endif
}

}  // namespace vela::ArquivosHerdados
