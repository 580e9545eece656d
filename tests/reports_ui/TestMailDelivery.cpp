// Delivery of a report by mail to a local SMTP server started by the test.
#include "common/SampleReport.h"
#include "SmtpSink.h"
#include "common/TestSupport.h"
#include "framework/Errors.h"
#include "reports/ZNReportLib.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vela {
namespace {

// Sends a sample report to a local SMTP sink and checks both what the server received and what
// happens when sending cannot work. MailableReport fills in complete mail settings, which the
// tests use as they are or spoil one at a time. The sink must exist first, because its port goes
// into those settings. Failures are expected as a thrown Error, not as a false return.
TZNReport MailableReport(int port)
{
    TZNReport report(std::make_shared<TReport>(test::SampleReport(2)), QStringLiteral("Resumo_Trimestre"));
    report.FFrom = {QStringLiteral("Operadora"), QStringLiteral("sip@exemplo.com.br")};
    report.FEmail = QStringLiteral("destino@exemplo.com.br");
    report.FClientSMTP = std::make_shared<TSmtpClient>();
    report.FClientSMTP->FHost = QStringLiteral("127.0.0.1");
    report.FClientSMTP->FPort = port;
    report.FClientSMTP->FUserName = QStringLiteral("usuario");
    report.FClientSMTP->FPassword = QStringLiteral("segredo");
    report.FClientSMTP->FTimeoutSeconds = 20;
    return report;
}

TEST(MailDelivery, ReportArrivesWithItsAttachment)
{
    test::SmtpSink sink;
    ASSERT_NE(sink.Port(), 0);
    QTemporaryDir dir;
    const TZNReport report = MailableReport(sink.Port());
    ASSERT_TRUE(TZNReportLib::MailReport(report, QStringLiteral("Word"), dir.path()));

    const QByteArray data = sink.Data();
    const QByteArrayList commands = sink.Commands();
    EXPECT_TRUE(commands.contains("MAIL FROM:<sip@exemplo.com.br>"));
    EXPECT_TRUE(commands.contains("RCPT TO:<destino@exemplo.com.br>"));
    // The credentials reach the server (AUTH PLAIN: NUL user NUL password).
    const QByteArray plain = QByteArray("\0usuario\0segredo", 16).toBase64();
    // SMTP lets a client put the PLAIN response on the AUTH line or send it as a line of its own,
    // so either form passes. The 16 encoded bytes are 1 + 7 + 1 + 7.
    EXPECT_TRUE(commands.contains("AUTH PLAIN " + plain) || commands.contains(plain));
    EXPECT_TRUE(data.contains("Content-Type: text/html; charset=UTF-8"));
    EXPECT_TRUE(data.contains("filename=\"Resumo_Trimestre.DOC\""));

    // The attachment is the exported Word package.
    const QByteArray marker = "filename=\"Resumo_Trimestre.DOC\"\r\n\r\n";
    const qsizetype start = data.indexOf(marker) + marker.size();
    const qsizetype end = data.indexOf("\r\n--", start);
    ASSERT_GT(end, start);
    // The base64 text is wrapped into lines, which are joined again before decoding.
    const QByteArray attachment = QByteArray::fromBase64(data.mid(start, end - start).replace("\r\n", ""));
    EXPECT_TRUE(attachment.startsWith("PK"));
    // The mailed bytes equal the file that the export left in the folder under the same name.
    EXPECT_EQ(attachment, test::FileBytes(dir.filePath(QStringLiteral("Resumo_Trimestre.DOC"))));
}

TEST(MailDelivery, IncompleteSettingsSendNothing)
{
    test::SmtpSink sink;
    QTemporaryDir dir;
    TZNReport report = MailableReport(sink.Port());
    report.FClientSMTP->FPassword.clear();
    EXPECT_THROW(TZNReportLib::MailReport(report, QStringLiteral("PDF"), dir.path()), Error);
    // A missing client is refused just like an empty password.
    report.FClientSMTP.reset();
    EXPECT_THROW(TZNReportLib::MailReport(report, QStringLiteral("PDF"), dir.path()), Error);
    sink.Finish();
    EXPECT_EQ(sink.Sessions(), 0);
    // The refusal comes before the export, so no PDF is left behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(MailDelivery, UnreachableServerIsAnError)
{
    int port = 0;
    {
        test::SmtpSink closed;  // a port that was free a moment ago
        port = closed.Port();
        closed.Finish();
    }
    QTemporaryDir dir;
    EXPECT_THROW(TZNReportLib::MailReport(MailableReport(port), QStringLiteral("PDF"), dir.path()), Error);
}

}  // namespace
}  // namespace vela
