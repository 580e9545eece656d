#pragma once
// Registers the backup and maintenance screens with the view router.

namespace vela {

void RegistrarViewsBackup();

}  // namespace vela
