#include "entry/ui/EntryViews.h"

#include "entry/ui/DataParaTrimestreView.h"
#include "entry/ui/LancamentoListView.h"
#include "framework/ui/ZNViewRouter.h"

namespace vela {

void RegistrarViewsLancamento()
{
    TZNViewRouter::Register<TLancamentoListView>();
    TZNViewRouter::Register<TDataParaTrimestreView>();
}

}  // namespace vela
