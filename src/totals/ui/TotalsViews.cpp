/*
 * Makes the recalculation dialog available through the view router.
 */
#include "totals/ui/TotalsViews.h"

#include "framework/ui/ZNViewRouter.h"
#include "totals/ui/RecalculaTotaisView.h"

namespace vela {

void RegistrarViewsTotais() { TZNViewRouter::Register<TRecalculaTotaisView>(); }

}  // namespace vela
