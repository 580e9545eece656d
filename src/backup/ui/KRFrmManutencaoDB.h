#pragma once
// "Manutenção de Banco de Dados": compacts or repairs a data file with the engine's tools.
// The open data file is worked on only after the user agreed to close it; the tools work
// on a copy that replaces the file only when it proved sound. The steps and the restore's
// log are written into the memo as they come; the window keeps repainting meanwhile.
#include "framework/Subject.h"
#include "framework/ui/ZNForms.h"

#include <memory>

namespace Ui {
class KRFrmManutencaoDB;
}

namespace vela {

class TKRFrmManutencaoDB : public TZNfrmDialogWH, public IObserver {
    Q_OBJECT
public:
    explicit TKRFrmManutencaoDB(QWidget *parent = nullptr);
    ~TKRFrmManutencaoDB() override;

    Ui::KRFrmManutencaoDB &Form() const { return *FUi; }
    bool Executando() const { return FExecutando; }
    // OK: checks the path, asks before touching the open data file, runs the operation.
    void accept() override;
    void reject() override;

    // IObserver: each step of the run goes into the memo.
    void Update(const TSubject &subject) override;
    bool UserCanceled() override { return false; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Procurar();
    bool Executar(const QString &path);

    std::unique_ptr<Ui::KRFrmManutencaoDB> FUi;
    bool FExecutando = false;
};

}  // namespace vela
