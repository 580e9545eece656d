#pragma once
// Registers the operator screens with the view router under their class names.
namespace vela {

void RegistrarViewsOperadora();

}  // namespace vela
