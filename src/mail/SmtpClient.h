#pragma once
// Outgoing mail server settings and the transport (libcurl over SMTP). "SSL" connects with
// implicit TLS (smtps); "TLS" upgrades a plain connection with STARTTLS; empty is plain.
#include "mail/MailMessage.h"

#include <memory>

namespace vela {

class TOpcaoModel;
class TZNConnection;

class TSmtpClient {
public:
    QString FHost;
    int FPort = 0;
    QString FUserName;
    QString FPassword;
    QString FConnectionType;  // "SSL", "TLS" or empty
    int FTimeoutSeconds = 60;
    // The stored password could not be opened here (saved by another OS user or computer):
    // the password is empty and the mail paths say why.
    bool FPasswordUnreadable = false;

    // Usable only with user, host and password filled and a port other than 0.
    bool IsConfigured() const;
    // "smtps://host:port" for SSL, "smtp://host:port" otherwise.
    QString Url() const;
    // Sends the message; raises vela::Error with the transport's reason on failure. The
    // password only goes to the transport, never into a message or a log.
    void Send(const TMailMessage &message) const;
};

// The mail client and the sender as the options row configures them.
namespace TKRLib {

// The seven mail settings of a row (saved or still being edited) copied into a client:
// server, port (0 when empty), user, password, connection type ("SSL" connects with
// implicit TLS, "TLS" with STARTTLS, anything else plain).
std::shared_ptr<TSmtpClient> ConfigurarSMTP(const TOpcaoModel &opcao);
// The same from the row of the data file; a client with nothing filled (not usable) when
// the table is empty. Use IsConfigured() on the result to know whether mail can go out.
std::shared_ptr<TSmtpClient> ConfigurarSMTP(TZNConnection *connection = nullptr);
// The sender of the row: display name SMTPNome, address SMTPEmail.
TMailAddress ConfigurarMailAddress(const TOpcaoModel &opcao);
TMailAddress ConfigurarMailAddress(TZNConnection *connection = nullptr);

// "O Servidor SMTP não está configurado." and where to configure it: raised by the mail
// paths when the client lacks user, password or host.
QString MensagemSMTPNaoConfigurado();
inline const QString kCaptionSMTPNaoConfigurado = QStringLiteral("Servidor SMTP não configurado");

}  // namespace TKRLib

}  // namespace vela
