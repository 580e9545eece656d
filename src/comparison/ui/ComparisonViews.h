#pragma once

namespace vela {

// Registers the comparison window with the view router.
void RegistrarViewsComparacao();

}  // namespace vela
