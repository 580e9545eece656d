// File types and their look-ups, the file-name rule, and the hand-over of a report by mail.
#include "common/SampleReport.h"
#include "common/TestSupport.h"
#include "framework/Errors.h"
#include "reports/ZNReportLib.h"

#include <QDir>
#include <QTimeZone>
#include <array>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vela {
namespace {

// The order offered to the user differs from the numeric values: Excel is second in the list but
// has the value 2, and Word is last with the value 1. A position in the list therefore cannot be
// cast to the type; the way goes through the description.
TEST(ZNReportLib, FileTypesInOfferOrderWithTheirCodesAndExtensions)
{
    EXPECT_EQ(TZNReportLib::GetFileTypesDescription(), (QStringList{QStringLiteral("PDF"), QStringLiteral("Excel"),
                                                                    QStringLiteral("HTML"), QStringLiteral("Word")}));
    EXPECT_EQ(static_cast<int>(TReportFileType::rftPDF), 0);
    EXPECT_EQ(static_cast<int>(TReportFileType::rftDOC), 1);
    EXPECT_EQ(static_cast<int>(TReportFileType::rftXLS), 2);
    EXPECT_EQ(static_cast<int>(TReportFileType::rftHTML), 3);

    // One file type in its four forms: the enum value, the text shown to the user, the internal
    // code and the extension. For Excel and HTML the code differs from both texts.
    struct Case {
        TReportFileType kind;
        const char *description;
        const char *code;
        const char *extension;
    };
    const std::vector<Case> cases = {{TReportFileType::rftPDF, "PDF", "PDF", "PDF"},
                                     {TReportFileType::rftXLS, "Excel", "XLSReport", "XLS"},
                                     {TReportFileType::rftHTML, "HTML", "HTMLFile", "HTML"},
                                     {TReportFileType::rftDOC, "Word", "DOC", "DOC"}};
    // Follows the look-ups as a save does: from the type or its description to the code, and from
    // the code to the extension.
    for (const Case &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(TZNReportLib::FileTypeToFileTypeSTR(c.kind), code);
        EXPECT_EQ(TZNReportLib::DescriptionToFileTypeStr(QString::fromLatin1(c.description)), code);
        EXPECT_EQ(TZNReportLib::FileTypeSTRToFileExtension(code), QString::fromLatin1(c.extension));
    }
}

TEST(ZNReportLib, LookUpsWithoutMatchGiveEmptyText)
{
    EXPECT_EQ(TZNReportLib::DescriptionToFileTypeStr(QStringLiteral("Planilha")), QString());
    // XLS is an extension and not a code; the code of that type is XLSReport.
    EXPECT_EQ(TZNReportLib::FileTypeSTRToFileExtension(QStringLiteral("XLS")), QString());
    EXPECT_EQ(TZNReportLib::FileTypeSTRToFileExtension(QString()), QString());
}

TEST(ZNReportLib, ChosenTypeExtensionIsAlwaysAppended)
{
    // The second column is a type code, not an extension: XLSReport adds .XLS and HTMLFile adds
    // .HTML. An extension already in the name stays, even when it is the same one in lower case.
    const std::vector<std::array<const char *, 3>> cases = {
        {"relatorio", "PDF", "relatorio.PDF"},
        {"relatorio.pdf", "PDF", "relatorio.pdf.PDF"},
        {"/tmp/Total_Item_123456_201201", "DOC", "/tmp/Total_Item_123456_201201.DOC"},
        {"planilha.xlsx", "XLSReport", "planilha.xlsx.XLS"},
        {"pagina", "HTMLFile", "pagina.HTML"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TZNReportLib::TargetFileName(QString::fromUtf8(c[0]), QString::fromLatin1(c[1])),
                  QString::fromUtf8(c[2]));
}

TEST(ZNReportLib, UnknownTypeCodeSavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.TXT"));
    // An unknown code is reported by the return value and not by an exception, and no empty file
    // is left at the path.
    EXPECT_FALSE(TZNReportLib::SaveToFile(test::SampleReport(1), path, QStringLiteral("TXT")));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ZNReportLib, WordChoiceWritesAnOfficeOpenXmlFileEndingInDoc)
{
    QTemporaryDir dir;
    // Builds the name from the user's choice: the description Word gives the code DOC, which gives
    // the extension.
    const QString path = TZNReportLib::TargetFileName(dir.filePath(QStringLiteral("Resumo")),
                                                      TZNReportLib::DescriptionToFileTypeStr(QStringLiteral("Word")));
    ASSERT_TRUE(path.endsWith(QStringLiteral(".DOC")));
    // The code is given in lower case here, although the look-up returns DOC; saving must accept
    // both.
    ASSERT_TRUE(TZNReportLib::SaveToFile(test::SampleReport(2), path, QStringLiteral("doc")));
    // The entry word/document.xml shows a zip package in the newer Word format, in spite of the
    // .DOC ending.
    EXPECT_TRUE(test::ZipEntries(path).contains(QStringLiteral("word/document.xml")));
}

TEST(ZNReportLib, IncompleteMailClientGivesTheConfigurationMessage)
{
    const QString expected = QStringLiteral("O Servidor SMTP não está configurado.\r\n"
                                            "Configurar em Ferramentas/Opções/Servidor SMTP");
    TSmtpClient complete;
    complete.FHost = QStringLiteral("smtp.exemplo.com.br");
    complete.FPort = 587;
    complete.FUserName = QStringLiteral("usuario");
    complete.FPassword = QStringLiteral("segredo");
    // The complete client has to pass first, so that each refusal below is due to the one field
    // changed in its copy.
    EXPECT_NO_THROW(TZNReportLib::CheckMailClient(&complete));

    std::vector<TSmtpClient> incomplete(3, complete);
    // A host made only of blanks counts as not filled in.
    incomplete[0].FHost = QStringLiteral("  ");
    incomplete[1].FUserName.clear();
    incomplete[2].FPassword.clear();
    for (const TSmtpClient &client : incomplete) {
        try {
            TZNReportLib::CheckMailClient(&client);
            // Without this the test would pass silently if the call did not throw. It records the
            // failure and is not itself caught below.
            ADD_FAILURE() << "accepted an incomplete client";
        } catch (const Error &error) {
            EXPECT_EQ(error.message(), expected);
        }
    }
    try {
        // A null client is a permitted argument and gives the same message as an incomplete one.
        TZNReportLib::CheckMailClient(nullptr);
        ADD_FAILURE() << "accepted no client";
    } catch (const Error &error) {
        EXPECT_EQ(error.message(), expected);
    }
}

TEST(ZNReportLib, SendMailWithoutClientIsRefused)
{
    try {
        TZNReportLib::SendMail(TMailMessage(), nullptr);
        ADD_FAILURE() << "sent without a client";
    } catch (const Error &error) {
        // SendMail has its own message for a null client, different from the configuration message
        // of CheckMailClient.
        EXPECT_EQ(error.message(), QStringLiteral("O client SMTP não está configurado."));
    }
}

TEST(ZNReportLib, MailClientUsableOnlyWithPortAndTransportFollowsConnectionType)
{
    TSmtpClient client;
    client.FHost = QStringLiteral("smtp.exemplo.com.br");
    client.FUserName = QStringLiteral("u");
    client.FPassword = QStringLiteral("p");
    // Host, user and password are set but the port is not, and that alone makes the client
    // unusable.
    EXPECT_FALSE(client.IsConfigured());
    client.FPort = 465;
    EXPECT_TRUE(client.IsConfigured());
    // Only SSL changes the scheme to smtps. TLS and an empty type both give smtp, and the port is
    // always the configured one, never derived from the type.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"SSL", "smtps://smtp.exemplo.com.br:465"},
        {"TLS", "smtp://smtp.exemplo.com.br:465"},
        {"", "smtp://smtp.exemplo.com.br:465"},
    };
    for (const auto &[type, url] : cases) {
        client.FConnectionType = QString::fromLatin1(type);
        EXPECT_EQ(client.Url(), QString::fromLatin1(url)) << type;
    }
}

TEST(ZNReportLib, ReportMailCarriesTheExportedFile)
{
    QTemporaryDir dir;
    auto report = std::make_shared<TReport>(test::SampleReport(2));
    TZNReport wrapper(report);
    wrapper.FFrom = {QStringLiteral("Operadora Exemplo"), QStringLiteral("sip@exemplo.com.br")};
    wrapper.FEmail = QStringLiteral("ans@exemplo.gov.br");

    // An older file of the same name is replaced by the fresh export.
    const QString older = dir.filePath(QStringLiteral("RELATORIO.PDF"));
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("velho");
    file.close();

    // FNomeArquivo is not set yet, so the attachment gets the default name RELATORIO with the
    // extension of the type. The export is written to the given folder and then attached.
    const TMailMessage message = TZNReportLib::BuildReportMail(wrapper, QStringLiteral("PDF"), dir.path());
    EXPECT_EQ(message.FFrom.address, QStringLiteral("sip@exemplo.com.br"));
    ASSERT_EQ(message.FRecipients.size(), 1);
    EXPECT_EQ(message.FRecipients.first().address, QStringLiteral("ans@exemplo.gov.br"));
    EXPECT_TRUE(message.FSubject.isEmpty());
    EXPECT_TRUE(message.FBody.isEmpty());
    EXPECT_TRUE(message.FHtmlBody);
    ASSERT_EQ(message.FAttachments.size(), 1);
    EXPECT_EQ(message.FAttachments.first().fileName, QStringLiteral("RELATORIO.PDF"));
    // The signature at the start of the data shows a real PDF, not the old text.
    EXPECT_TRUE(message.FAttachments.first().data.startsWith("%PDF"));
    // The attachment equals the file now on disk, so the old content was overwritten and not
    // merely left beside the new export.
    EXPECT_EQ(message.FAttachments.first().data, test::FileBytes(older));

    wrapper.FNomeArquivo = QStringLiteral("Resumo_Trimestre_123456_201201");
    // The type is given by its description, Excel, not by the code XLSReport. With a name set,
    // that name replaces the default one.
    const TMailMessage excel = TZNReportLib::BuildReportMail(wrapper, QStringLiteral("Excel"), dir.path());
    EXPECT_EQ(excel.FAttachments.first().fileName, QStringLiteral("Resumo_Trimestre_123456_201201.XLS"));
    // PK opens a zip package, so the .XLS file holds a workbook in the newer format.
    EXPECT_TRUE(excel.FAttachments.first().data.startsWith("PK"));
    // An unknown description throws here, whereas the look-up itself only returns empty text.
    EXPECT_THROW(TZNReportLib::BuildReportMail(wrapper, QStringLiteral("Planilha"), dir.path()), Error);
}

TEST(MailMessage, MimeHasHeadersHtmlBodyAndBase64Attachment)
{
    TMailMessage message;
    message.FFrom = {QStringLiteral("Operadora São José"), QStringLiteral("sip@exemplo.com.br")};
    message.FRecipients = {{QString(), QStringLiteral("ans@exemplo.gov.br")},
                           {QStringLiteral("Ana"), QStringLiteral("ana@exemplo.com.br")}};
    message.FSubject = QStringLiteral("Relatório");
    message.FBody = QStringLiteral("<p>Olá</p>");
    message.FHtmlBody = true;
    // 300 bytes cover every byte value, among them zero and the line-break characters. In Base64
    // they take 400 characters, enough to need several lines.
    QByteArray data;
    for (int i = 0; i < 300; ++i)
        data.append(static_cast<char>(i % 256));
    message.FAttachments.append({QStringLiteral("Resumo.PDF"), "application/pdf", data});

    // A fixed date with a fixed offset of three hours west makes the Date header the same on any
    // machine.
    const QDateTime date(QDate(2026, 3, 5), QTime(14, 7, 9), QTimeZone(-3 * 3600));
    // The boundary is passed in as well, so the delimiters can be searched for by name.
    const QByteArray mime = message.ToMime(date, "LIMITE");
    const QList<QByteArray> lines = mime.split('\n');
    EXPECT_TRUE(mime.contains("Date: Thu, 05 Mar 2026 14:07:09 -0300\r\n"));
    // A name with accents is sent as a UTF-8 encoded word in Base64. In the To header a plain name
    // is only quoted, and a recipient without a name appears as the bare address.
    const QByteArray encodedName = QStringLiteral("Operadora São José").toUtf8().toBase64();
    EXPECT_TRUE(mime.contains(QByteArray("From: =?UTF-8?B?" + encodedName + "?= <sip@exemplo.com.br>\r\n")));
    EXPECT_TRUE(mime.contains("To: ans@exemplo.gov.br, \"Ana\" <ana@exemplo.com.br>\r\n"));
    const QByteArray encodedSubject = QStringLiteral("Relatório").toUtf8().toBase64();
    EXPECT_TRUE(mime.contains(QByteArray("Subject: =?UTF-8?B?" + encodedSubject + "?=\r\n")));
    EXPECT_TRUE(mime.contains("Content-Type: multipart/mixed; boundary=\"LIMITE\"\r\n"));
    EXPECT_TRUE(mime.contains("Content-Type: text/html; charset=UTF-8\r\n"));
    EXPECT_TRUE(mime.contains("Content-Disposition: attachment; filename=\"Resumo.PDF\"\r\n"));
    EXPECT_TRUE(mime.endsWith("--LIMITE--\r\n"));
    // Splitting at the line feed leaves the carriage return on each line, so a Base64 line of 76
    // characters counts as 77 here.
    for (const QByteArray &line : lines)
        EXPECT_LE(line.size(), 78);

    // The attachment decodes back to the same bytes.
    const qsizetype start = mime.indexOf("filename=\"Resumo.PDF\"\r\n\r\n") + 25;
    // The data starts 25 characters after the match: 21 for the filename part and 4 for the two
    // line breaks. It ends at the closing delimiter, which cannot occur earlier because Base64 has
    // no hyphens.
    const qsizetype end = mime.indexOf("--LIMITE--");
    EXPECT_EQ(QByteArray::fromBase64(mime.mid(start, end - start).replace("\r\n", "")), data);

    // The same message is built again with only this flag changed, so the content type must follow
    // the flag and not the HTML tags in the body.
    message.FHtmlBody = false;
    EXPECT_TRUE(message.ToMime(date, "LIMITE").contains("Content-Type: text/plain; charset=UTF-8\r\n"));
}

TEST(MailMessage, AttachingAMissingFileIsAnError)
{
    TMailMessage message;
    EXPECT_THROW(message.AttachFile(QStringLiteral("/nao/existe/arquivo.PDF")), FileError);
    // A failed attach must leave the message as it was, with no empty entry in the list.
    EXPECT_TRUE(message.FAttachments.isEmpty());
}

}  // namespace
}  // namespace vela
