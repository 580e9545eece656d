#pragma once
// "Backup Concluído": the data file and the backup with their sizes, "Abrir Local do
// Arquivo" (the backup's folder in the desktop's file manager) and "Enviar para suporte"
// (the mail window with the backup attached; not for a backup larger than 10 MB).
#include "backup/BackupSuporte.h"
#include "framework/ui/ZNForms.h"

#include <QUrl>
#include <functional>
#include <memory>

namespace Ui {
class KRFrmBackupMensagem;
}

namespace vela {

class TKRFrmBackupMensagem : public TZNfrmDialogWH {
    Q_OBJECT
public:
    TKRFrmBackupMensagem(QString dataFile, QString backup, TOperadoraBackup operadora, QWidget *parent = nullptr);
    ~TKRFrmBackupMensagem() override;

    // How a folder is opened (tests replace it); empty gives back the desktop's file manager.
    using AbrirLocal = std::function<void(const QUrl &)>;
    static void SetAbrirLocal(AbrirLocal handler);

    Ui::KRFrmBackupMensagem &Form() const { return *FUi; }
    void AbrirLocalArquivo();
    void EnviarSuporte();

private:
    std::unique_ptr<Ui::KRFrmBackupMensagem> FUi;
    QString FBackup;
    TOperadoraBackup FOperadora;
};

}  // namespace vela
