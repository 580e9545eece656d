#pragma once
// The settings file (INI) and the life of the open data file: create from the template,
// open (ownership check, upgrade, remember in the INI), close, save under another name.
#include <QString>
#include <QStringList>

namespace vela {

class TZNConnection;

class TKRMain {
public:
    TKRMain();

    // Settings file: vela.ini in the settings folder.
    QString GetNomeArquivoIni() const;
    // Default data file: vela.sipd in the data folder.
    QString GetNomeBancoDadosPadrao() const;
    // Reads the INI (writing it on the first run) and the data file named on the command
    // line (`arguments` without the program name).
    void LerINI(const QStringList &arguments = {});
    // Names the open data file in the INI as the one to open next time.
    void SalvarINI();
    // Keeps the server's user and password in the settings file (see CredencialServidor).
    void GravarCredencialServidor(const QString &usuario, const QString &senha);

    // Writes the template to `path`, replacing any file there.
    bool CriarBancoDados(const QString &path);
    // Opens the file named by "nome_banco_dados". Returns false when the ownership check
    // refuses the file (see RefusalTitle/RefusalText); raises on any other failure. The INI
    // is left as it is: naming the file there is the caller's choice (SalvarINI).
    bool AbrirBancoDados();
    void FecharArquivo();
    bool FecharBancoDados();
    bool BancoPertenceAPP(const QString &appKey, const QString &path);
    // The same check on `connection`, open on the file to check.
    static bool BancoPertenceAPP(TZNConnection &connection, const QString &appKey);
    // Opens `path` again on the default connection after a copy or a tool let go of it: as
    // AbrirBancoDados opens it when it is the program's data file, otherwise the connection
    // alone. Raises with the refusal when the file is no longer the application's.
    void ReabrirBancoDados(const QString &path);
    // Copies the open data file to `path` and goes on working in the copy, the next time too.
    void SalvarComo(QString path);
    bool Conectado() const;

    // True when the engine's message on an attachment means the file is damaged.
    static bool MensagemIndicaArquivoDanificado(const QString &engineMessage);
    // The file is damaged: names it and points to the repair, with the engine's words.
    static QString MensagemArquivoDanificado(const QString &path, const QString &detalhe);

    bool FPrimeiroAcesso = false;
    bool FHasError = false;
    QString FErro;
    QString FTema;
    QString RefusalTitle;
    QString RefusalText;
    // What the last AbrirBancoDados removed of an interrupted run (one line per file).
    QStringList FSobras;
};

}  // namespace vela
