#pragma once
// A Firebird server of the tests' own: the distribution's server program run as a plain
// process (no service, no root) on the loopback address and a free port, with its own
// configuration, security database and a password made up for the run. It serves only
// files under its data folder and is stopped when the object goes.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vela::test {

class ServidorFirebird {
public:
    // Starts the server; raises std::runtime_error with the reason when it cannot.
    ServidorFirebird();
    ~ServidorFirebird();
    ServidorFirebird(const ServidorFirebird &) = delete;
    ServidorFirebird &operator=(const ServidorFirebird &) = delete;

    int Porta() const { return FPorta; }
    const QString &Senha() const { return FSenha; }
    // "localhost/PORT:<data folder>/<name>": how a user names a data file on this server.
    QString Caminho(const QString &name) const;
    // The folder on the server's side that holds its data files.
    QString PastaDados() const;

    // Creates the server's user `nome` with `senha`, as the administrator does: through
    // isql-fb as SYSDBA, attached to the server's data file `banco` (any of its files will do).
    void CriarUsuario(const QString &nome, const QString &senha, const QString &banco) const;

    // The distribution's server program, or empty when it is not installed.
    static QString Programa();

private:
    void LigarSistema() const;
    void EscreverConfiguracao() const;
    void CriarBancoSeguranca() const;
    void Iniciar();
    QProcessEnvironment Ambiente() const;

    QTemporaryDir FRaiz;
    int FPorta = 0;
    QString FSenha;
    QProcess FProcesso;
};

}  // namespace vela::test
