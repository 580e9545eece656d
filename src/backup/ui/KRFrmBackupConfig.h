#pragma once
// "Configurações do Backup": the open operator's backup settings — the automatic reminder
// with its days, base date and due date, the default folder, and the last backup's date
// and time. The rules live in TKRBackupConfig; this window shows them and saves on OK.
#include "backup/KRBackupConfig.h"
#include "framework/ui/ZNForms.h"

#include <memory>

namespace Ui {
class KRFrmBackupConfig;
}

namespace vela {

class TKRFrmBackupConfig : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TKRFrmBackupConfig(QWidget *parent = nullptr);
    ~TKRFrmBackupConfig() override;

    Ui::KRFrmBackupConfig &Form() const { return *FUi; }
    void accept() override;

private:
    void Mostrar();
    void EscolherPasta();

    std::unique_ptr<Ui::KRFrmBackupConfig> FUi;
    TKRBackupLib FLib;
    TKRBackupConfig FConfig;
};

}  // namespace vela
