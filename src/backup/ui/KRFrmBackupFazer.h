#pragma once
// "Fazer Backup": the backup file's name (the default folder and the proposed name), its
// checks, and the compression of the open data file into it. On success the operator's
// backup settings remember the folder, the date and the time, and the result window opens
// (unless the reminder on exit runs the wizard).
#include "backup/BackupSuporte.h"
#include "backup/ui/KRFrmBackupAssistente.h"

#include <memory>

namespace Ui {
class KRFrmBackupFazer;
}

namespace vela {

class TKRFrmBackupFazer : public TKRFrmBackupAssistente {
    Q_OBJECT
public:
    explicit TKRFrmBackupFazer(QWidget *parent = nullptr);
    ~TKRFrmBackupFazer() override;

    Ui::KRFrmBackupFazer &Form() const { return *FUi; }
    void SetMostrarResultado(bool mostrar) { FMostrarResultado = mostrar; }
    // The backup file made (after success).
    const QString &ArquivoGerado() const { return FArquivoGerado; }

protected:
    std::optional<TBackupAviso> Verificar(const QString &path) const override;
    void Procurar() override;
    bool Executar(TZNFrmProgress &progresso) override;
    void Concluido() override;

private:
    std::unique_ptr<Ui::KRFrmBackupFazer> FUi;
    QString FBancoDados;
    QString FOperadoraID;
    TOperadoraBackup FOperadora;
    QString FArquivoGerado;
    bool FMostrarResultado = true;
};

}  // namespace vela
