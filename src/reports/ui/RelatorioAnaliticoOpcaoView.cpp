/*
 * Asks for the two layout choices of the analytic report and prints the rows handed over at
 * construction. Dataset and order text are moved into the dialog, so it keeps its own set for
 * every press of OK. Each OK builds a new report from the session, the check boxes and those rows,
 * and passes it to the preview.
 */
#include "reports/ui/RelatorioAnaliticoOpcaoView.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ui/ZNWindows.h"
#include "reports/RptAnaliticoApontamento.h"
#include "reports/ui/ReportPreview.h"
#include "ui_RelatorioAnaliticoOpcaoView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

namespace vela {

TRelatorioAnaliticoOpcaoView::TRelatorioAnaliticoOpcaoView(TReportTable dataset, QString orderBy, QWidget *parent)
    : TZNfrmDialog(parent),
      FUi(std::make_unique<Ui::RelatorioAnaliticoOpcaoView>()),
      FDataset(std::move(dataset)),
      FOrderBy(std::move(orderBy))
{
    setObjectName(QStringLiteral("TRelatorioAnaliticoOpcaoView"));
    setWindowTitle(QStringLiteral("Relatório Analítico de Movimento"));
    FUi->setupUi(Body());
    FUi->lblGerando->hide();
}

TRelatorioAnaliticoOpcaoView::~TRelatorioAnaliticoOpcaoView() = default;

void TRelatorioAnaliticoOpcaoView::accept()
{
    ButtonOK()->setEnabled(false);
    FUi->lblGerando->show();
    // Paints the label now, because building the report keeps the event loop from running; leaving
    // user input out stops a click from re-entering here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        TRptAnaliticoApontamento relatorio(TSessao::Instance().Chave(), TSessao::Instance().Dados().nome);
        relatorio.FZebrado = FUi->chkZebrado->isChecked();
        relatorio.FLinha = FUi->chkLinha->isChecked();
        relatorio.FOrderBy = FOrderBy;
        // Returns only when the preview is closed, so the label stays and OK is disabled until
        // then.
        TVELALib::ReportPreview(relatorio.Imprimir(FDataset),
                                TRptAnaliticoApontamento::NomeArquivo(TSessao::Instance().Chave()), this);
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
    }
    FUi->lblGerando->hide();
    ButtonOK()->setEnabled(true);
}

}  // namespace vela
