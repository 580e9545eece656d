#pragma once
// What the backup and restore wizards share: the file page with its check on "Avançar",
// and "Concluir", which runs the copy (on a worker thread, the window kept responsive) with
// its progress panel and Cancelar embedded in the last page. The buttons stay disabled
// while the copy runs; the wizard closes with OK only after a successful copy.
#include "backup/BackupAviso.h"

#include <QWizard>
#include <optional>

class QLineEdit;
class QToolButton;

namespace vela {

class TZNFrmProgress;

class TKRFrmBackupAssistente : public QWizard {
    Q_OBJECT
public:
    enum Pagina { kArquivo, kConcluir };

    explicit TKRFrmBackupAssistente(QWidget *parent = nullptr);

    QString Arquivo() const;
    void SetArquivo(const QString &path);
    bool Executando() const { return FExecutando; }
    // The progress panel while the copy runs (null otherwise).
    TZNFrmProgress *Progresso() const { return FProgresso; }

    bool validateCurrentPage() override;
    void accept() override;
    void reject() override;

signals:
    // The copy ended, whatever its outcome (after its messages).
    void ExecucaoTerminada(bool sucesso);

protected:
    // The derived wizard hands over the controls of its form after setupUi.
    void Preparar(QLineEdit *arquivo, QToolButton *procurar, QWidget *painelProgresso);
    virtual std::optional<TBackupAviso> Verificar(const QString &path) const = 0;
    virtual void Procurar() = 0;
    // Runs the copy observed by `progresso` and shows its messages; true on success.
    virtual bool Executar(TZNFrmProgress &progresso) = 0;
    // After the wizard closed with OK.
    virtual void Concluido() {}

private:
    QLineEdit *FArquivo = nullptr;
    QWidget *FPainel = nullptr;
    TZNFrmProgress *FProgresso = nullptr;
    bool FExecutando = false;
};

}  // namespace vela
