/*
 * Makes the overview page known to the view router when called.
 */
#include "overview/ui/OverviewViews.h"

#include "framework/ui/ZNViewRouter.h"
#include "overview/ui/VisaoGeralView.h"

namespace vela {

void RegistrarViewsVisaoGeral() { TZNViewRouter::Register<TVisaoGeralView>(); }

}  // namespace vela
