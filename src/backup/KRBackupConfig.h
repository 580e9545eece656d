#pragma once
// The rules of the backup settings dialog over the operator's row: what the automatic box,
// the base date and the days do to each other, and the checks of OK.
#include "backup/BackupAviso.h"
#include "backup/KRBackupLib.h"

#include <optional>

namespace vela {

class TKRBackupConfig {
public:
    explicit TKRBackupConfig(TKRBackupLib &lib) : FLib(lib) {}

    // Reads the row (creating it) and sets DataPrevista from DataStart and DiasBackup.
    void Abrir();
    // Unchecked: no days and no dates. Checked: the base date becomes today.
    void SetAutomatico(bool on);
    // An empty or non-numeric days text counts as 0.
    void SetDias(const QString &dias);
    void SetDataStart(const QDate &date);
    void SetPasta(const QString &pasta) { FConfig.FPasta = pasta; }

    // The first failed check of OK, or nothing.
    std::optional<TBackupAviso> Verificar() const;
    // OK: checks, then saves. Returns the warning when a check failed (nothing saved).
    std::optional<TBackupAviso> Confirmar();

    const TBackupConfig &Config() const { return FConfig; }

private:
    void Recalcular();

    TKRBackupLib &FLib;
    TBackupConfig FConfig;
};

}  // namespace vela
