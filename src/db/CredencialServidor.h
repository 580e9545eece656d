#pragma once
// The Firebird user and password with which this installation reaches a data file on a
// server. Every connection and every gbak run to a server gets them here, and only here:
//   1. VELA_DB_USER and VELA_DB_PASSWORD, when set;
//   2. what the user typed in this session (the desktop asks when nothing is stored);
//   3. what `vela banco senha` keeps in the settings file (the password protected).
// The user defaults to SYSDBA. The embedded engine checks no password, and a local data file
// belongs to SYSDBA, so local files are always opened as SYSDBA.
#include <QString>

namespace vela {

struct TCredencialServidor {
    QString usuario;
    QString senha;
};

TCredencialServidor CredencialServidor();
// Whether a password is known without asking the user (environment, session or settings).
bool SenhaServidorConhecida();
// What the user typed for this session (not stored); forgotten again (a login the server
// refused) by EsquecerCredencialSessao.
void DefinirCredencialSessao(const TCredencialServidor &credencial);
void EsquecerCredencialSessao();
// Keeps the user and the password in the settings file at `iniPath`, the password protected
// with this installation's key; an empty password removes both.
void GravarCredencialServidor(const QString &iniPath, const TCredencialServidor &credencial);
// The user name of the embedded engine and of local data files.
inline const QString kUsuarioLocal = QStringLiteral("SYSDBA");

}  // namespace vela
