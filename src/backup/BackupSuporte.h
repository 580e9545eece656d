#pragma once
// "Enviar para suporte" of the backup's result window: the mail to the support mailbox with
// the operator's identification and the backup attached.
#include "mail/MailMessage.h"

#include <QDate>
#include <QString>

namespace vela {

struct TOperadoraBackup {
    QString registro;
    QString cnpj;
    QString nome;
};

namespace BackupSuporte {

// Sender from the options row, recipient the support mailbox, subject "Backup <product>  <date>",
// the HTML body of the operator and the backup file attached (raises when it cannot be read).
TMailMessage Mensagem(const QString &backup, const TOperadoraBackup &operadora, const QDate &hoje);

}  // namespace BackupSuporte
}  // namespace vela
