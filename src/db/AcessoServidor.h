#pragma once
// Rights of a server's user on a data file. On a Firebird server each analyst has a login of
// their own; the data file's tables belong to whoever created it (the administrator), and an
// analyst works on them once the administrator has granted the rights here.
#include <QString>

namespace vela {

class TZNConnection;

// A Firebird user name as the server keeps it (upper case), or empty when `usuario` is not a
// plain name (letters, digits, "_" and "$", beginning with a letter, at most 63 characters).
QString NomeUsuarioServidor(const QString &usuario);

// Whether the user of `connection` may read the data file's tables; false only when the
// server says the user has no permission (any other failure is left to the opening's checks).
// `motivo` gets the engine's words.
bool UsuarioTemAcesso(TZNConnection &connection, QString *motivo);

// Grants (or, with `revogar`, revokes) every right on every table of the data file open on
// `connection` to the user, in one transaction. Raises with the engine's message.
void ConcederAcesso(TZNConnection &connection, const QString &usuario, bool revogar = false);

}  // namespace vela
