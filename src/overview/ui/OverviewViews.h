#pragma once

namespace vela {

// Registers the overview page with the view router.
void RegistrarViewsVisaoGeral();

}  // namespace vela
