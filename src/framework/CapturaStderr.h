#pragma once
// What a library prints straight to stderr (libxlsxwriter has no other way to say why it
// failed) is taken while the object lives, so that it reaches the user inside our own
// message instead of on the terminal alone and in English. stderr is the process's: keep the
// capture around the library call only.
#include <QString>

namespace vela {

class TCapturaStderr {
public:
    TCapturaStderr();
    ~TCapturaStderr();  // gives stderr back
    TCapturaStderr(const TCapturaStderr &) = delete;
    TCapturaStderr &operator=(const TCapturaStderr &) = delete;

    // Gives stderr back and returns what was printed meanwhile (trimmed).
    QString Terminar();

private:
    int FOriginal = -1;
    int FArquivo = -1;
};

}  // namespace vela
