/*
 * Builds and sends one trial message from the settings passed in, which need not be saved. Callers
 * run Verificar first and pass a caught failure's text to MensagemFalha.
 */
#include "options/TesteSMTP.h"

#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "options/EmailSuporte.h"
#include "db/OpcaoBLL.h"
#include "mail/SmtpClient.h"

namespace vela::TesteSMTP {

TZNAlertList Verificar(const TOpcaoModel &opcao) { return TOpcaoBLL::VerificarTesteSMTP(opcao); }

TMailMessage Mensagem(const TOpcaoModel &opcao)
{
    TMailMessage message;
    message.FFrom = TKRLib::ConfigurarMailAddress(opcao);
    message.FRecipients.append({QString(), EmailSuporte()});
    message.FSubject = QStringLiteral("Teste de envio de Email ") + TZNApplication::GetInstance().ProductName();
    message.FBody = message.FSubject;
    return message;
}

// Returns only when the send has ended, so the options dialog calls it from a worker thread.
void Enviar(const TOpcaoModel &opcao) { TKRLib::ConfigurarSMTP(opcao)->Send(Mensagem(opcao)); }

QString MensagemFalha(const QString &reason) { return QStringLiteral("Erro no teste do SMTP+") + kLineBreak + reason; }

}  // namespace vela::TesteSMTP
