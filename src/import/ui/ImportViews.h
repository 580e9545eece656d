#pragma once
// Registers the import's screens with the view router.

namespace vela {

void RegistrarViewsImportacao();

}  // namespace vela
