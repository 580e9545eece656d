// The mail client and sender built from the options row, and a message sent with them.
#include "SmtpSink.h"
#include "common/TestSupport.h"

#include "db/OpcaoDAL.h"
#include "mail/SmtpClient.h"
#include "reports/ZNReportLib.h"

#include <gtest/gtest.h>

using namespace vela;

namespace {

// A complete, usable row from which each test changes what it needs. The blanks around the server
// name must be trimmed away by ConfigurarSMTP, while the blank inside the password must survive.
TOpcaoModel LinhaSMTP(const QString &tipo)
{
    TOpcaoModel opcao;
    opcao.HabilitarSMTP = true;
    opcao.SMTPServidor = QStringLiteral(" smtp.exemplo.com.br ");
    opcao.SMTPPorta = 587;
    opcao.SMTPUsuario = QStringLiteral("sip");
    opcao.SMTPSenha = QStringLiteral("s3 gredo");
    opcao.SMTPTipoConexao = tipo;
    opcao.SMTPNome = QStringLiteral("Operadora Teste");
    opcao.SMTPEmail = QStringLiteral("sip@exemplo.com.br");
    return opcao;
}

// Gives each test a new data file, so the stored options start out empty.
class ConfigurarSMTPTest : public test::DataFileTest {
protected:
    void SetUp() override { OpenFreshDataFile(); }
};

}  // namespace

// The type is matched without regard to case, and an unknown one such as "XYZ" counts as none.
// Only SSL changes the scheme to smtps; TLS and no type share the same smtp URL and differ just in
// FConnectionType. The port stays 587 in every case.
TEST(ConfigurarSMTP, CopiesTheSettingsAndPicksTheTransport)
{
    struct Case {
        const char *tipo;
        const char *connection;
        const char *url;
    };
    const Case cases[] = {
        {"SSL", "SSL", "smtps://smtp.exemplo.com.br:587"}, {"ssl", "SSL", "smtps://smtp.exemplo.com.br:587"},
        {"TLS", "TLS", "smtp://smtp.exemplo.com.br:587"},  {"", "", "smtp://smtp.exemplo.com.br:587"},
        {"XYZ", "", "smtp://smtp.exemplo.com.br:587"},
    };
    for (const Case &c : cases) {
        const auto client = TKRLib::ConfigurarSMTP(LinhaSMTP(QString::fromLatin1(c.tipo)));
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(client->FHost, QStringLiteral("smtp.exemplo.com.br"));
        EXPECT_EQ(client->FPort, 587);
        EXPECT_EQ(client->FUserName, QStringLiteral("sip"));
        EXPECT_EQ(client->FPassword, QStringLiteral("s3 gredo"));
        EXPECT_EQ(client->FConnectionType, QString::fromLatin1(c.connection));
        EXPECT_EQ(client->Url(), QString::fromLatin1(c.url));
        EXPECT_TRUE(client->IsConfigured());
    }
}

TEST(ConfigurarSMTP, UsableOnlyWithUserServerPasswordAndAPort)
{
    struct Case {
        const char *what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(TOpcaoModel &);
    };
    const Case cases[] = {
        {"port 0", [](TOpcaoModel &o) { o.SMTPPorta = 0; }},
        {"port empty", [](TOpcaoModel &o) { o.SMTPPorta.reset(); }},
        {"no user", [](TOpcaoModel &o) { o.SMTPUsuario = QStringLiteral("  "); }},
        {"no server", [](TOpcaoModel &o) { o.SMTPServidor.clear(); }},
        {"no password", [](TOpcaoModel &o) { o.SMTPSenha.clear(); }},
    };
    for (const Case &c : cases) {
        // A fresh valid row for each case, so the single change is the only possible reason for
        // IsConfigured to be false. A user name made of blanks counts as missing.
        TOpcaoModel opcao = LinhaSMTP(QStringLiteral("SSL"));
        c.change(opcao);
        EXPECT_FALSE(TKRLib::ConfigurarSMTP(opcao)->IsConfigured()) << c.what;
    }
}

TEST_F(ConfigurarSMTPTest, EmptyOptionsGiveAClientThatRefusesToSend)
{
    const auto client = TKRLib::ConfigurarSMTP();
    EXPECT_FALSE(client->IsConfigured());
    EXPECT_TRUE(TKRLib::ConfigurarMailAddress().IsEmpty());
    // CheckMailClient reports by throwing, and the exact text matters because it tells the user
    // where to set up the server. FAIL is reached only if nothing was thrown.
    try {
        TZNReportLib::CheckMailClient(client.get());
        FAIL() << "an empty configuration was accepted";
    } catch (const std::exception &error) {
        EXPECT_EQ(
            QString::fromUtf8(error.what()),
            QStringLiteral("O Servidor SMTP não está configurado.\r\nConfigurar em Ferramentas/Opções/Servidor SMTP"));
    }
}

// Covers the whole path: the row is saved, read back by the calls without arguments, and used to
// deliver a message whose SMTP conversation the sink recorded.
TEST_F(ConfigurarSMTPTest, SavedRowSendsThroughTheLoopbackServer)
{
    test::SmtpSink sink;
    // Port 0 would mean that the sink could not listen, and the rest of the test would have no
    // server.
    ASSERT_NE(sink.Port(), 0);
    // An empty connection type gives plain smtp, the only thing the sink speaks.
    TOpcaoModel opcao = LinhaSMTP(QString());
    opcao.SMTPServidor = QStringLiteral("127.0.0.1");
    opcao.SMTPPorta = sink.Port();
    TOpcaoDAL().Save(opcao);  // the password goes in protected and comes back in clear

    const auto client = TKRLib::ConfigurarSMTP();
    ASSERT_TRUE(client->IsConfigured());
    EXPECT_EQ(client->FPassword, QStringLiteral("s3 gredo"));
    client->FTimeoutSeconds = 20;
    TMailMessage message;
    message.FFrom = TKRLib::ConfigurarMailAddress();
    EXPECT_EQ(message.FFrom.name, QStringLiteral("Operadora Teste"));
    message.FRecipients.append({QString(), QStringLiteral("suporte@exemplo.com.br")});
    message.FSubject = QStringLiteral("Teste de envio de Email VelaDesk");
    message.FBody = message.FSubject;
    ASSERT_TRUE(TZNReportLib::SendMail(message, client.get()));

    // Waits for the session to end, so the message data checked further down is complete too.
    const QByteArrayList commands = sink.Commands();
    // Compares whole command lines, so an extra parameter after the address would make this fail.
    EXPECT_TRUE(commands.contains("MAIL FROM:<sip@exemplo.com.br>"));
    EXPECT_TRUE(commands.contains("RCPT TO:<suporte@exemplo.com.br>"));
    // The PLAIN form is NUL, user, NUL, password: 1 + 3 + 1 + 8 = 13 bytes. The length must be
    // given, since a construction without it would stop at the leading NUL.
    const QByteArray plain = QByteArray("\0sip\0s3 gredo", 13).toBase64();
    // The client may send the credentials along with AUTH PLAIN or alone on the next line after
    // the 334 reply; the sink records either form as a command.
    EXPECT_TRUE(commands.contains("AUTH PLAIN " + plain) || commands.contains(plain));
    EXPECT_TRUE(sink.Data().contains("Teste de envio de Email VelaDesk"));
}
