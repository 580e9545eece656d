/*
 * Makes the options dialog known to the view router.
 */
#include "options/ui/OptionsViews.h"

#include "framework/ui/ZNViewRouter.h"
#include "options/ui/OpcaoView.h"

namespace vela {

void RegistrarViewsOpcoes() { TZNViewRouter::Register<TOpcaoView>(); }

}  // namespace vela
