/*
 * Turns the answers to the backup reminder into changes made through FLib: a new base date, a
 * postponement or the automatic backup switched off. A refused or cancelled answer leaves the
 * settings untouched.
 */
#include "backup/KRBackupConfirma.h"

#include "framework/RegionalFormats.h"

namespace vela {

TBackupAviso AvisoDiasInvalidos()
{
    return {QStringLiteral("A quantidade de Dias deve ser maior que zero"),
            QStringLiteral("Quantidade de Dias Inválido")};
}

QString TKRBackupConfirma::Texto(const QDate &ultimoBackup, const QDate &hoje)
{
    // From 10 to 13 March gives "3 dias". An invalid date counts as 0, and 0 or 1 takes the
    // singular "dia".
    const qint64 dias = ultimoBackup.isValid() ? ultimoBackup.daysTo(hoje) : 0;
    QString text = QStringLiteral("O último Backup foi feito em %DATABACKUP% (%DIAS% atrás).");
    text.replace(QStringLiteral("%DATABACKUP%"), RegionalFormats::FormatDate(ultimoBackup));
    text.replace(QStringLiteral("%DIAS%"),
                 QString::number(dias) + (dias > 1 ? QStringLiteral(" dias") : QStringLiteral(" dia")));
    return text;
}

QString TKRBackupConfirma::DiasDaEscolha(TBackupEscolha escolha)
{
    // Only FazerDepois proposes a number of days; the other choices get an empty text.
    return escolha == TBackupEscolha::FazerDepois ? QString::number(FLib.GetQtdDiasBackup()) : QString();
}

bool TKRBackupConfirma::FazerAgora(bool backupFeito)
{
    if (backupFeito)
        FLib.AtualizarDataBase();
    return backupFeito;
}

std::optional<TBackupAviso> TKRBackupConfirma::FazerDepois(const QString &dias)
{
    bool ok = false;
    const int value = dias.trimmed().toInt(&ok);
    // Text that is not a whole number is refused just like zero or a negative value, before
    // anything is postponed.
    if (!ok || value <= 0)
        return AvisoDiasInvalidos();
    FLib.AdiarBackup(value);
    return std::nullopt;
}

bool TKRBackupConfirma::NaoSolicitar(bool confirmado)
{
    if (confirmado)
        FLib.DesligarBackupAutomatico();
    return confirmado;
}

}  // namespace vela
