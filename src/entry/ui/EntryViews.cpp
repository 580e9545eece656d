#include "entry/ui/EntryViews.h"

#include "entry/ui/DataParaTrimestreView.h"
#include "entry/ui/LancamentoEditView.h"
#include "entry/ui/LancamentoListView.h"
#include "framework/ui/ZNViewRouter.h"

namespace vela {

void RegistrarViewsLancamento()
{
    TZNViewRouter::Register<TLancamentoListView>();
    // Opened by name from the findings of a validation.
    TZNViewRouter::Register<TLancamentoEditView>();
    TZNViewRouter::Register<TDataParaTrimestreView>();
}

}  // namespace vela
