#pragma once
// Opens the tool windows of the main window's commands and holds the small rules the
// window asks about (does the open registration report a contract type).
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace vela {

class TControllerMain {
public:
    explicit TControllerMain(QWidget *owner);

    // Modal screens by class name through the view router; their result.
    int ViewExcluirMovimento();
    int ViewGeraEnviaXML();
    int ViewValidarDados();
    int ViewManutencaoDB();
    int ViewBackupFazer();
    int ViewBackupRestaurar();
    // The restore wizard with this backup file filled in (a file opened from the file manager
    // or dropped on the window).
    int ViewBackupRestaurar(const QString &arquivo);
    // "Validar Arquivo XML...", with this file chosen when one is given.
    int ViewValidarArquivoXML(const QString &arquivo = QString());
    int ViewBackupConfigurar();
    // On exit with a file open: the automatic backup reminder when it is due. False when
    // the user cancelled it (the program keeps running).
    bool VerificarBackupAutomatico();
    // About box with the product name and version.
    void ViewSobre();
    // The contact page online: the configured address in the browser. (The help is the local
    // guide, TAjudaLocal.)
    void ViewFaleConosco();
    static QUrl EnderecoFaleConosco();
    // Remote support and the calculator are not part of this program.

    // Schema upgrade of the open data file.
    void DatabaseUpdate();

    // Whether the open registration reports the contract type named in `contratacao`
    // (a text containing "FAMILIAR", "EMPRESARIAL" or "ADESÃO").
    bool MarcouContratacao(const QString &contratacao) const;
    static bool MarcouContratacao(const QString &contratacao, bool individualFamiliar, bool coletivoEmpresarial,
                                  bool coletivoPorAdesao);

private:
    int Modal(const QString &className);
    // Runs a screen made by the view router, given `preparar` first, as ShowModal would.
    int Modal(const QString &className, const std::function<void(QWidget *)> &preparar);
    QWidget *FOwner;
};

}  // namespace vela
