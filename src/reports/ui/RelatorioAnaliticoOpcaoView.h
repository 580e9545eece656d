#pragma once
// "Relatório Analítico de Movimento": shading and separating lines, then the report of the
// rows the grid shows, in the grid's order, to the preview.
#include "framework/ui/ZNForms.h"
#include "reports/ReportTable.h"

#include <memory>

namespace Ui {
class RelatorioAnaliticoOpcaoView;
}

namespace vela {

class TRelatorioAnaliticoOpcaoView : public TZNfrmDialog {
    Q_OBJECT
public:
    TRelatorioAnaliticoOpcaoView(TReportTable dataset, QString orderBy, QWidget *parent = nullptr);
    ~TRelatorioAnaliticoOpcaoView() override;

    // OK prints and leaves the dialog open for another try; Cancelar closes it.
    void accept() override;

private:
    std::unique_ptr<Ui::RelatorioAnaliticoOpcaoView> FUi;
    TReportTable FDataset;
    QString FOrderBy;
};

}  // namespace vela
