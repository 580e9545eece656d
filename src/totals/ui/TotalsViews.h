#pragma once

namespace vela {

// Registers the totals screens with the view router.
void RegistrarViewsTotais();

}  // namespace vela
