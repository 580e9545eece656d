#pragma once
// Registers the options screens with the view router.

namespace vela {

void RegistrarViewsOpcoes();

}  // namespace vela
