#pragma once
// "Restaurar Backup": the backup file, its checks, and the restore over the open data file.
// The data file is closed (and the session with it) for the restore; the restored copy
// replaces the data file only once it proved to be a data file of this program, so a
// failure leaves the data file as it was. The main window reopens the file afterwards.
#include "backup/ui/KRFrmBackupAssistente.h"

#include <memory>

namespace Ui {
class KRFrmBackupRestaurar;
}

namespace vela {

class TKRFrmBackupRestaurar : public TKRFrmBackupAssistente {
    Q_OBJECT
public:
    explicit TKRFrmBackupRestaurar(QWidget *parent = nullptr);
    ~TKRFrmBackupRestaurar() override;

    Ui::KRFrmBackupRestaurar &Form() const { return *FUi; }

protected:
    std::optional<TBackupAviso> Verificar(const QString &path) const override;
    void Procurar() override;
    bool Executar(TZNFrmProgress &progresso) override;

private:
    std::unique_ptr<Ui::KRFrmBackupRestaurar> FUi;
    QString FBancoDados;
    QString FPasta;
};

}  // namespace vela
