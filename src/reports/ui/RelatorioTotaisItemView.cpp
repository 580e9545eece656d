/*
 * Lets the user pick contract types and prints the item totals for them. The check boxes are
 * copied straight into the report object, which then serves both for the check of the choice and
 * for the printing. The dialog closes only after a report has gone through the preview; every
 * other way out returns early and keeps the choices.
 */
#include "reports/ui/RelatorioTotaisItemView.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ui/ZNWindows.h"
#include "reports/RptTotaisItem.h"
#include "reports/ui/ReportPreview.h"
#include "ui_RelatorioTotaisItemView.h"

#include <QCheckBox>

namespace vela {

TRelatorioTotaisItemView::TRelatorioTotaisItemView(QWidget *parent)
    : TZNfrmDialog(parent), FUi(std::make_unique<Ui::RelatorioTotaisItemView>())
{
    setObjectName(QStringLiteral("TRelatorioTotaisItemView"));
    setWindowTitle(QStringLiteral("Relatório - Totais dos Ítens Assistenciais"));
    FUi->setupUi(Body());
    resize(400, 200);
}

TRelatorioTotaisItemView::~TRelatorioTotaisItemView() = default;

void TRelatorioTotaisItemView::accept()
{
    TRptTotaisItem relatorio(TSessao::Instance().Chave(), TSessao::Instance().Dados().nome);
    relatorio.FIndividualouFamiliar = FUi->chkIndividualouFamiliar->isChecked();
    relatorio.FColetivoEmpresarial = FUi->chkColetivoEmpresarial->isChecked();
    relatorio.FColetivoporAdesao = FUi->chkColetivoporAdesao->isChecked();
    // With all three flags off there is nothing to select by, so this stops before the report is
    // built and leads the keyboard to the first box.
    if (!relatorio.FIndividualouFamiliar && !relatorio.FColetivoEmpresarial && !relatorio.FColetivoporAdesao) {
        ZNWindows::Warning(QStringLiteral("Escolha a(s) forma(s) de Contratação."), QStringLiteral("Atenção"), this);
        FUi->chkIndividualouFamiliar->setFocus();
        return;
    }
    try {
        const std::shared_ptr<TReport> report = relatorio.Imprimir();
        // A null report is not an exception: the reason is in FMSGErro and is shown as a warning.
        if (!report) {
            ZNWindows::Warning(relatorio.FMSGErro, QStringLiteral("Atenção"), this);
            return;
        }
        TVELALib::ReportPreview(report, TRptTotaisItem::NomeArquivo(TSessao::Instance().Chave()), this);
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        return;
    }
    TZNfrmDialog::accept();
}

}  // namespace vela
