/*
 * Registers four report windows with the view router by their type; TRelatorioAnaliticoOpcaoView
 * is not among them, since the analytic window opens it directly with its rows.
 */
#include "reports/ui/ReportViews.h"

#include "framework/ui/ZNViewRouter.h"
#include "reports/ui/RelatorioAnaliticoView.h"
#include "reports/ui/RelatorioResumoTrimestreView.h"
#include "reports/ui/RelatorioSipvsDiopsView.h"
#include "reports/ui/RelatorioTotaisItemView.h"

namespace vela {

void RegistrarViewsRelatorios()
{
    TZNViewRouter::Register<TRelatorioResumoTrimestreView>();
    TZNViewRouter::Register<TRelatorioTotaisItemView>();
    TZNViewRouter::Register<TRelatorioSipvsDiopsView>();
    TZNViewRouter::Register<TRelatorioAnaliticoView>();
}

}  // namespace vela
