/*
 * Makes the operator screens known to the view router, which must happen before the selection
 * dialog's Novo can create its editor by class name.
 */
#include "operators/ui/OperatorViews.h"

#include "framework/ui/ZNViewRouter.h"
#include "operators/ui/CompetenciaEditView.h"
#include "operators/ui/CompetenciaListView.h"
#include "operators/ui/KRFrmSelOperadoraCompetencia.h"

namespace vela {

void RegistrarViewsOperadora()
{
    TZNViewRouter::Register<TCompetenciaEditView>();
    TZNViewRouter::Register<TCompetenciaListView>();
    TZNViewRouter::Register<TKRFrmSelOperadoraCompetencia>();
}

}  // namespace vela
