#pragma once
// "Relatório - Conferência SIP x DIOPS": the DIOPS data file (kept in the options), the
// report kind (the summary only before 2013/01), the checks of OK and the preview.
#include "framework/ui/ZNForms.h"

#include <memory>

namespace Ui {
class RelatorioSipvsDiopsView;
}

namespace vela {

class TRelatorioSipvsDiopsView : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TRelatorioSipvsDiopsView(QWidget *parent = nullptr);
    ~TRelatorioSipvsDiopsView() override;

    Ui::RelatorioSipvsDiopsView *Campos() const { return FUi.get(); }
    void Procurar();
    // OK: a refused path or a missing quarter keeps the dialog open; a report closes it.
    void accept() override;

private:
    std::unique_ptr<Ui::RelatorioSipvsDiopsView> FUi;
};

}  // namespace vela
