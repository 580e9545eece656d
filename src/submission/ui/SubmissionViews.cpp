/*
 * Makes the XML generation and validation dialogs available through the view router, registering
 * them by type.
 */
#include "submission/ui/SubmissionViews.h"

#include "framework/ui/ZNViewRouter.h"
#include "submission/ui/GeraXmlView.h"
#include "submission/ui/KRFrmValidaXML.h"

namespace vela {

void RegistrarViewsSubmissao()
{
    TZNViewRouter::Register<TGeraXmlView>();
    TZNViewRouter::Register<TKRFrmValidaXML>();
}

}  // namespace vela
