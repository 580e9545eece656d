/*
 * Edits a working copy of the backup settings, FConfig, and keeps its expected date in step with
 * the base date and the days. Abrir has to fill the copy first; the setters then change only that
 * copy. Confirmar hands it to FLib once Verificar finds nothing wrong, so edits that are not
 * confirmed are not saved.
 */
#include "backup/KRBackupConfig.h"

#include "backup/KRBackupConfirma.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNString.h"

#include <QFileInfo>

namespace vela {

void TKRBackupConfig::Abrir()
{
    FConfig = FLib.LerConfiguracao();
    FConfig.FDataPrevista = FLib.GetDataPrevista(FConfig.FDiasBackup);
}

void TKRBackupConfig::Recalcular()
{
    // A base date of 1 March and 5 days give 6 March. Without a valid base date the result is a
    // null date, which Verificar refuses. With the automatic backup off, nothing is recomputed.
    if (FConfig.Automatico())
        FConfig.FDataPrevista =
            FConfig.FDataStart.isValid() ? FConfig.FDataStart.addDays(FConfig.FDiasBackup) : QDate();
}

void TKRBackupConfig::SetAutomatico(bool on)
{
    FConfig.FBackupAutomatico = ZNString::FromBoolean(on);
    if (on) {
        FConfig.FDataStart = FLib.Hoje();
        // The days are kept as they are: if they are 0, the expected date is today until SetDias
        // changes it.
        Recalcular();
        return;
    }
    FConfig.FDiasBackup = 0;
    FConfig.FDataStart = QDate();
    FConfig.FDataPrevista = QDate();
}

void TKRBackupConfig::SetDias(const QString &dias)
{
    FConfig.FDiasBackup = dias.trimmed().toInt();
    Recalcular();
}

void TKRBackupConfig::SetDataStart(const QDate &date)
{
    FConfig.FDataStart = date;
    Recalcular();
}

std::optional<TBackupAviso> TKRBackupConfig::Verificar() const
{
    // Zero days can be typed and held, but not confirmed while the automatic backup is on.
    if (FConfig.Automatico() && FConfig.FDiasBackup <= 0)
        return AvisoDiasInvalidos();
    // The folder is checked even when the automatic backup is off.
    if (!QFileInfo(FConfig.FPasta).isDir())
        return TBackupAviso{QStringLiteral("O Local da pasta indicada não existe.") + kLineBreak + kLineBreak +
                                QStringLiteral("Pasta: ") + FConfig.FPasta,
                            QStringLiteral("Pasta Inválida")};
    const QDate hoje = FLib.Hoje();
    // An expected date equal to today passes; only an earlier or null one fails.
    if (FConfig.Automatico() && (!FConfig.FDataPrevista.isValid() || FConfig.FDataPrevista < hoje))
        return TBackupAviso{QStringLiteral("A Data Prevista (") + RegionalFormats::FormatDate(FConfig.FDataPrevista) +
                                QStringLiteral(") é menor que a data atual (") + RegionalFormats::FormatDate(hoje) +
                                QStringLiteral(").") + kLineBreak +
                                QStringLiteral("Altere a Data Base ou a quantidade de dias."),
                            QStringLiteral("A Data Prevista inferior a data atual")};
    return std::nullopt;
}

std::optional<TBackupAviso> TKRBackupConfig::Confirmar()
{
    if (auto aviso = Verificar())
        return aviso;
    FLib.GravarConfiguracao(FConfig);
    return std::nullopt;
}

}  // namespace vela
