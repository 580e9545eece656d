#pragma once
// Whether another process has a data file open, and the one message that says so.
//
// The engine locks a data file it has open (flock, exclusive for the embedded engine, shared
// for a classic server) for as long as it has it open; it refuses to open a file whose lock
// another process holds. Taking that lock ourselves therefore proves that no process has the
// file open, keeps every engine out while we hold it, and changes nothing in the file (an
// attachment would rewrite its header page). Every operation that replaces, repairs or
// compacts a data file holds a TUsoExclusivo on it while it works (restore, maintenance, a
// new file over an old one, save as), and the opening of a data file turns the engine's
// refusal into the same message. On a Firebird server the file is not ours to lock: there
// the engine's list of attachments tells whether anyone else is connected.
#include "framework/Errors.h"

#include <QString>
#include <memory>

namespace vela {

class TZNConnection;

// Another process has the data file open. The CLI ends with exit status 3.
class ArquivoEmUsoError : public Error {
public:
    explicit ArquivoEmUsoError(const QString &path);
    const QString &Arquivo() const { return FArquivo; }

private:
    QString FArquivo;
};

// The message: names the file, says that another program has it open, and that a data
// file on a Firebird server allows several users at once.
QString MensagemArquivoEmUso(const QString &path);

// True when the engine's message on an attachment means that another process holds the file.
bool MensagemIndicaArquivoEmUso(const QString &engineMessage);

class TUsoExclusivo {
public:
    // Takes the lock of `path` (our own connections to the file must be closed first: the
    // engine's lock in this process counts as well). Raises ArquivoEmUsoError when a process
    // has the file open, ArquivoNaoComumError when `path` is a special file. A file that cannot
    // be read (missing, no permission) is held by nobody: nothing is taken, and the caller's own
    // checks report it.
    explicit TUsoExclusivo(const QString &path);
    ~TUsoExclusivo();
    TUsoExclusivo(const TUsoExclusivo &) = delete;
    TUsoExclusivo &operator=(const TUsoExclusivo &) = delete;

    // True while our lock (or, on a server, our attachment) is held.
    bool Anexado() const { return FDescritor >= 0 || FConexao; }
    // Gives the lock up (the destructor does it too).
    void Liberar();

private:
    int FDescritor = -1;
    std::unique_ptr<TZNConnection> FConexao;
};

// Proves that no other process has `path` open, without keeping it: raises
// ArquivoEmUsoError otherwise.
void GarantirArquivoLivre(const QString &path);

}  // namespace vela
