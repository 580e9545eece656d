/*
 * Decides which login is used for a database server. CredencialServidor starts from the session's
 * credential, or the ini file's when none is set, then lets the environment variables override it.
 * GravarCredencialServidor stores a login with its password protected and drops the session's, so
 * the next call reads the file again.
 */
#include "db/CredencialServidor.h"

#include "db/KRMain.h"
#include "framework/Errors.h"
#include "framework/PasswordProtector.h"

#include <QSettings>
#include <optional>

namespace vela {
namespace {

const QString kChaveUsuario = QStringLiteral("Database/Usuario");
const QString kChaveSenha = QStringLiteral("Database/Senha");

// One value for the whole process, handed out by reference so that callers can assign or reset it.
std::optional<TCredencialServidor> &Sessao()
{
    static std::optional<TCredencialServidor> credencial;
    return credencial;
}

TCredencialServidor Gravada()
{
    const QSettings ini(TKRMain().GetNomeArquivoIni(), QSettings::IniFormat);
    return {ini.value(kChaveUsuario).toString().trimmed(),
            TPasswordProtector().Reveal(ini.value(kChaveSenha).toString())};
}

}  // namespace

TCredencialServidor CredencialServidor()
{
    TCredencialServidor credencial = Sessao().value_or(Gravada());
    // User and password are overridden separately: a user from the environment can be paired with
    // a password from the session or the ini file.
    if (!qEnvironmentVariableIsEmpty("VELA_DB_USER"))
        credencial.usuario = qEnvironmentVariable("VELA_DB_USER").trimmed();
    if (!qEnvironmentVariableIsEmpty("VELA_DB_PASSWORD"))
        credencial.senha = qEnvironmentVariable("VELA_DB_PASSWORD");
    if (credencial.usuario.isEmpty())
        credencial.usuario = kUsuarioLocal;
    return credencial;
}

bool SenhaServidorConhecida() { return !CredencialServidor().senha.isEmpty(); }

void DefinirCredencialSessao(const TCredencialServidor &credencial) { Sessao() = credencial; }

void EsquecerCredencialSessao() { Sessao().reset(); }

void GravarCredencialServidor(const QString &iniPath, const TCredencialServidor &credencial)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    // An empty password means forget the login, so the user name goes too.
    if (credencial.senha.isEmpty()) {
        ini.remove(kChaveUsuario);
        ini.remove(kChaveSenha);
    } else {
        if (credencial.usuario.trimmed().isEmpty())
            ini.remove(kChaveUsuario);
        else
            ini.setValue(kChaveUsuario, credencial.usuario.trimmed());
        ini.setValue(kChaveSenha, TPasswordProtector().Protect(credencial.senha, 60));
    }
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("Erro ao salvar arquivo ini (") + iniPath + QStringLiteral(")") + kLineBreak +
                    QStringLiteral("Não foi possível gravar o arquivo."));
    // Reached only after a successful write; a failed one leaves the session's login in force.
    Sessao().reset();
}

}  // namespace vela
