#pragma once
// Outgoing mail server settings and the transport (libcurl over SMTP). "SSL" connects with
// implicit TLS (smtps); "TLS" upgrades a plain connection with STARTTLS; empty is plain.
#include "reports/MailMessage.h"

namespace vela {

class TSmtpClient {
public:
    QString FHost;
    int FPort = 0;
    QString FUserName;
    QString FPassword;
    QString FConnectionType;  // "SSL", "TLS" or empty
    int FTimeoutSeconds = 60;

    // Usable only with user, host and password filled and a port other than 0.
    bool IsConfigured() const;
    // "smtps://host:port" for SSL, "smtp://host:port" otherwise.
    QString Url() const;
    // Sends the message; raises vela::Error with the transport's reason on failure. The
    // password only goes to the transport, never into a message or a log.
    void Send(const TMailMessage &message) const;
};

}  // namespace vela
