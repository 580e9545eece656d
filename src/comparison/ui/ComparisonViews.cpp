/*
 * Adds the file comparison dialog to the views the router can open.
 */
#include "comparison/ui/ComparisonViews.h"

#include "comparison/ui/ComparaArquivoXMLView.h"
#include "framework/ui/ZNViewRouter.h"

namespace vela {

void RegistrarViewsComparacao() { TZNViewRouter::Register<TComparaArquivoXMLView>(); }

}  // namespace vela
