#pragma once
// Data files on a Firebird server: "host:/path" or "host/port:/path". The embedded engine
// serves a local file to one process at a time; a server serves one data file to many
// users. A path of this form names a file on the server's machine, so it is kept exactly
// as given: never made absolute, never looked for here.
#include <QString>
#include <optional>

namespace vela {

struct TCaminhoServidor {
    QString host;     // "localhost", "10.0.0.5"
    int porta = 0;    // 0: the server's own (3050)
    QString arquivo;  // the path on the server's machine
};

// The parts of a server path; nothing for a local path.
std::optional<TCaminhoServidor> CaminhoServidor(const QString &path);
bool EhCaminhoServidor(const QString &path);
// A local path made absolute; a server path as it is.
QString CaminhoCompleto(const QString &path);
// The file itself that a local path names, its links followed (what a tool that replaces the
// data file must replace, not the link); a server path, or a file not there, as CaminhoCompleto.
QString ArquivoReal(const QString &path);
// Whether two paths name the same data file: the same server path, or the same local file
// under any of its names (a link, another spelling).
bool MesmoBanco(const QString &a, const QString &b);

// True when the server opens the data file at `path` (it exists and the login is taken).
bool BancoServidorExiste(const QString &path);

// Copies the data file `origem` into `destino`, replacing it, where either may be local or
// on a server: a gbak backup of the source into a file here, restored into the target (a
// server writes the restored file itself). Raises with gbak's own words on failure.
void CopiarBancoPorGbak(const QString &origem, const QString &destino);

// Creates a data file on a server from the template (written here, then copied as above).
void CriarBancoServidor(const QString &path);

}  // namespace vela
