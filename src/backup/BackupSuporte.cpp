/*
 * Puts together the support mail for one backup from the texts of BackupAssistente and returns it;
 * sending is left to the caller.
 */
#include "backup/BackupSuporte.h"

#include "backup/BackupAssistente.h"
#include "options/EmailSuporte.h"
#include "mail/SmtpClient.h"

namespace vela::BackupSuporte {

TMailMessage Mensagem(const QString &backup, const TOperadoraBackup &operadora, const QDate &hoje)
{
    TMailMessage message;
    message.FFrom = TKRLib::ConfigurarMailAddress();
    message.FRecipients.append({QString(), EmailSuporte()});
    message.FSubject = BackupAssistente::AssuntoSuporte(hoje);
    message.FBody = BackupAssistente::CorpoSuporte(operadora.registro, operadora.cnpj, operadora.nome);
    message.FHtmlBody = true;
    // An unreadable backup raises here, so the caller never receives a message without its
    // attachment.
    message.AttachFile(backup);
    return message;
}

}  // namespace vela::BackupSuporte
