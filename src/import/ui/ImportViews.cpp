/*
 * Registers the wizard, the error review and the conversion window with the view router, each by
 * its class as the template argument.
 */
#include "import/ui/ImportViews.h"

#include "framework/ui/ZNViewRouter.h"
#include "import/ui/ImportaMovimentoConverteView.h"
#include "import/ui/ImportaMovimentoErroView.h"
#include "import/ui/ImportaMovimentoView.h"

namespace vela {

void RegistrarViewsImportacao()
{
    TZNViewRouter::Register<TImportaMovimentoView>();
    TZNViewRouter::Register<TImportaMovimentoErroView>();
    TZNViewRouter::Register<TImportaMovimentoConverteView>();
}

}  // namespace vela
