#pragma once
// Registers the report screens with the view router.

namespace vela {

void RegistrarViewsRelatorios();

}  // namespace vela
