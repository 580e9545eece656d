#pragma once
// "Backup Automático": the reminder shown on exit when the scheduled backup is due. OK
// with "Fazer agora" runs the backup wizard (staying open when it does not succeed), "Fazer
// depois" reminds again after the days given, and the third choice switches the reminder
// off after a question. Cancelar keeps the program running.
#include "backup/KRBackupConfirma.h"
#include "framework/ui/ZNForms.h"

#include <memory>

namespace Ui {
class KRFrmBackupConfirma;
}

namespace vela {

class TKRFrmBackupConfirma : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TKRFrmBackupConfirma(QWidget *parent = nullptr);
    ~TKRFrmBackupConfirma() override;

    Ui::KRFrmBackupConfirma &Form() const { return *FUi; }
    TBackupEscolha Escolha() const;
    void accept() override;

private:
    void Escolher();
    bool Aplicar();

    std::unique_ptr<Ui::KRFrmBackupConfirma> FUi;
    TKRBackupLib FLib;
    TKRBackupConfirma FConfirma;
};

}  // namespace vela
