#pragma once

namespace vela {

// Registers the screens of the submission file with the view router.
void RegistrarViewsSubmissao();

}  // namespace vela
