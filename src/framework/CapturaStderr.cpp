/*
 * Points the stderr descriptor at a file in memory; Terminar puts the original back and reads what
 * was written. FOriginal is -1 whenever no capture is running, so a second Terminar, such as the
 * destructor's, does nothing.
 */
#include "framework/CapturaStderr.h"

#include <QByteArray>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

namespace vela {

TCapturaStderr::TCapturaStderr()
{
    // Text buffered earlier must go to the real stderr, not into the capture.
    std::fflush(stderr);
    // In memory: the disk the library failed on may be the full one.
    FArquivo = memfd_create("vela-stderr", MFD_CLOEXEC);
    if (FArquivo < 0)
        return;
    FOriginal = dup(STDERR_FILENO);
    // On failure both descriptors are closed and reset, and stderr stays as it was.
    if (FOriginal < 0 || dup2(FArquivo, STDERR_FILENO) < 0) {
        if (FOriginal >= 0)
            close(FOriginal);
        close(FArquivo);
        FOriginal = FArquivo = -1;
    }
}

TCapturaStderr::~TCapturaStderr() { Terminar(); }

QString TCapturaStderr::Terminar()
{
    if (FOriginal < 0)
        return {};
    std::fflush(stderr);
    dup2(FOriginal, STDERR_FILENO);
    close(FOriginal);
    FOriginal = -1;
    QByteArray text;
    // Writing left the shared file offset at the end, so it is rewound before reading.
    if (lseek(FArquivo, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t n = 0;
        // Stops reading at 64 KiB.
        while ((n = read(FArquivo, buffer, sizeof buffer)) > 0 && text.size() < (1 << 16))
            text.append(buffer, n);
    }
    close(FArquivo);
    FArquivo = -1;
    return QString::fromLocal8Bit(text).trimmed();
}

}  // namespace vela
