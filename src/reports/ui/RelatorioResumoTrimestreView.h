#pragma once
// "Relatório - Resumo do Trimestre": the open quarter, the choice of the additional data
// (shown in the memo as it will print) and OK to the preview.
#include "framework/ui/ZNForms.h"

#include <memory>

namespace Ui {
class RelatorioResumoTrimestreView;
}

namespace vela {

class TRelatorioResumoTrimestreView : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TRelatorioResumoTrimestreView(QWidget *parent = nullptr);
    ~TRelatorioResumoTrimestreView() override;

    Ui::RelatorioResumoTrimestreView *Campos() const { return FUi.get(); }
    // OK: the additional text rebuilt when asked for, the report to the preview, then close.
    void accept() override;

private:
    void MostrarAdicionais();

    std::unique_ptr<Ui::RelatorioResumoTrimestreView> FUi;
};

}  // namespace vela
