#pragma once
// The checks and texts of the backup and restore wizards and of the backup's result
// window, without any widget: each check returns the warning to show, or nothing.
#include "backup/BackupAviso.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vela {

class TKRBackupLib;

namespace BackupAssistente {

// The default folder with a trailing separator: the `Pasta` setting, or the program's
// data folder when the setting is empty.
QString PastaPadrao(const QString &pasta);
// The path the backup wizard offers: the default folder and the proposed name.
QString ArquivoProposto(TKRBackupLib &lib);

// Backup wizard, "Avançar": folder given, folder exists, file name valid, extension.
std::optional<TBackupAviso> VerificarArquivoBackup(const QString &path);
// Restore wizard, "Avançar": name given, extension, file exists.
std::optional<TBackupAviso> VerificarArquivoRestauracao(const QString &path);

TBackupAviso ErroBackup(const QString &message);
TBackupAviso ErroRestauracao(const QString &message);
TBackupAviso BackupRestaurado(const QString &backup, const QString &dataFile);

// Result window: "path (12.3MB)", the size part only for a file larger than 0 bytes.
QString DescricaoArquivo(const QString &path);
QString TamanhoMB(qint64 bytes);
// Files larger than 10 MB cannot go to support as an attachment.
bool PodeEnviarSuporte(qint64 bytes);
inline const QString kAvisoTamanhoAnexo = QStringLiteral("O tamanho máximo permitido para anexo é 10MB");
QString AssuntoSuporte(const QDate &hoje);
// The mail's HTML body: registro ANS, CNPJ and name of the operator.
QString CorpoSuporte(const QString &registro, const QString &cnpj, const QString &nome);

}  // namespace BackupAssistente
}  // namespace vela
