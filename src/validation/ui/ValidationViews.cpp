/*
 * Gives the router one type, TValidaMovimentoView, which makes that dialog known to it.
 */
#include "validation/ui/ValidationViews.h"

#include "framework/ui/ZNViewRouter.h"
#include "validation/ui/ValidaMovimentoView.h"

namespace vela {

void RegistrarViewsValidacao() { TZNViewRouter::Register<TValidaMovimentoView>(); }

}  // namespace vela
