#pragma once
// "Relatório - Totais dos Ítens Assistenciais": the contract types to print, then the preview.
#include "framework/ui/ZNForms.h"

#include <memory>

namespace Ui {
class RelatorioTotaisItemView;
}

namespace vela {

class TRelatorioTotaisItemView : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TRelatorioTotaisItemView(QWidget *parent = nullptr);
    ~TRelatorioTotaisItemView() override;

    Ui::RelatorioTotaisItemView *Campos() const { return FUi.get(); }
    // OK: at least one contract type; nothing to print keeps the dialog open with the reason.
    void accept() override;

private:
    std::unique_ptr<Ui::RelatorioTotaisItemView> FUi;
};

}  // namespace vela
