#pragma once
// The "Excluir Movimentos" confirmation: on "Excluir" the whole movement of the open
// registration goes and its empty item structure is rebuilt (one transaction), the user is
// told, and the dialog closes with OK. Cancelar touches nothing.
#include "framework/ui/ZNForms.h"

#include <memory>

namespace Ui {
class ExcluiMovimentoView;
}

namespace vela {

class TExcluiMovimentoView : public TZNfrmDialogWH {
    Q_OBJECT
public:
    explicit TExcluiMovimentoView(QWidget *parent = nullptr);
    ~TExcluiMovimentoView() override;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::ExcluiMovimentoView> FUi;
};

}  // namespace vela
