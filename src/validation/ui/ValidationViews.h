#pragma once

namespace vela {

// Registers the validation screens with the view router.
void RegistrarViewsValidacao();

}  // namespace vela
