#pragma once
// "Testar Configurações da Conta...": one message sent with the mail settings being edited
// (not yet saved) to the support mailbox, to prove that they work.
#include "framework/AlertList.h"
#include "mail/MailMessage.h"

#include <QString>

namespace vela {

class TOpcaoModel;

namespace TesteSMTP {

inline const QString kSucesso = QStringLiteral("Parabéns! Todos os testes foram concluídos com êxito.");
inline const QString kTituloSucesso = QStringLiteral("Testar configurações da conta");
inline const QString kTituloFalha = QStringLiteral("Erro no teste do SMTP");

// What is missing before a test can be sent: server, port, user, password and a connection
// type other than "Nenhum", one error each.
TZNAlertList Verificar(const TOpcaoModel &opcao);
// Sender from the settings, the support mailbox as recipient, subject and body
// "Teste de envio de Email " and the product name.
TMailMessage Mensagem(const TOpcaoModel &opcao);
// Sends the test message; raises vela::Error with the transport's reason.
void Enviar(const TOpcaoModel &opcao);
// "Erro no teste do SMTP+", a line break and the reason.
QString MensagemFalha(const QString &reason);

}  // namespace TesteSMTP
}  // namespace vela
