#pragma once

namespace vela {

// Registers the entry screens (the list, the date-to-quarter dialog) with the view router.
void RegistrarViewsLancamento();

}  // namespace vela
