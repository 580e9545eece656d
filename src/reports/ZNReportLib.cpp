/*
 * Turns reports into files and mails them. The look-ups translate between a file type's
 * description, code and extension by scanning one table. SaveToFile works from a report and
 * SaveDocument from pages already prepared; both pick an exporter by type code and wrap its
 * failure in the same message. BuildReportMail exports through one of them and attaches the
 * result, and MailReport puts the client check before it and the sending after it.
 */
#include "reports/ZNReportLib.h"

#include "framework/Errors.h"
#include "db/OpcaoBLL.h"
#include "reports/DocxExport.h"
#include "reports/HtmlExport.h"
#include "reports/PdfExport.h"
#include "reports/XlsxExport.h"

#include <QDir>
#include <QFile>

namespace vela {

namespace {

// Accepts surrounding blanks and any case, so " pdf " passes. The savers call this first, which
// lets their final else stand for the remaining known codes; a new code needs a branch in both of
// them as well as an entry here.
bool KnownTypeCode(const QString &typeCode)
{
    const QString code = typeCode.trimmed().toUpper();
    return code == QStringLiteral("PDF") || code == QStringLiteral("XLSREPORT") || code == QStringLiteral("HTMLFILE") ||
           code == QStringLiteral("DOC");
}

}  // namespace

TZNReport::TZNReport(std::shared_ptr<TReport> report, QString fileName)
    : FReport(std::move(report)), FNomeArquivo(std::move(fileName))
{
}

QStringList TZNReportLib::GetFileTypesDescription()
{
    QStringList descriptions;
    for (const TReportFileTypeInfo &info : TReportFileTypeList())
        descriptions << info.FDescription;
    return descriptions;
}

QString TZNReportLib::FileTypeToFileTypeSTR(TReportFileType kind)
{
    for (const TReportFileTypeInfo &info : TReportFileTypeList()) {
        if (info.FReportFileType == kind)
            return info.FReportFileTypeSTR;
    }
    return QString();
}

// The comparison is exact, unlike KnownTypeCode: a code in another case than the table's finds
// nothing, and TargetFileName would then end in a bare dot.
QString TZNReportLib::FileTypeSTRToFileExtension(const QString &typeCode)
{
    for (const TReportFileTypeInfo &info : TReportFileTypeList()) {
        if (info.FReportFileTypeSTR == typeCode)
            return info.FFileExtension;
    }
    return QString();
}

QString TZNReportLib::DescriptionToFileTypeStr(const QString &description)
{
    for (const TReportFileTypeInfo &info : TReportFileTypeList()) {
        if (info.FDescription == description)
            return info.FReportFileTypeSTR;
    }
    return QString();
}

QString TZNReportLib::TargetFileName(const QString &chosenName, const QString &typeCode)
{
    return chosenName + QLatin1Char('.') + FileTypeSTRToFileExtension(typeCode);
}

bool TZNReportLib::SaveToFile(const TReport &report, const QString &fileName, const QString &typeCode)
{
    if (!KnownTypeCode(typeCode))
        return false;
    const QString code = typeCode.trimmed().toUpper();
    // PDF and HTML are written while the pages are laid out; the workbook and the Word
    // document place every line of the report on their own grid and take the whole report.
    const bool streamed = code == QStringLiteral("PDF") || code == QStringLiteral("HTMLFILE");
    // Stays empty for the streamed types, which never use it.
    TReportDocument document;
    try {
        if (code == QStringLiteral("PDF"))
            TPdfExport::SaveReport(report, fileName, report.Title());
        else if (code == QStringLiteral("HTMLFILE"))
            THtmlExport::SaveReport(report, fileName, report.Title());
        else
            document = report.Prepare();
    } catch (const std::exception &error) {
        throw Error(QStringLiteral("Ocorreu um erro ao tentar salvar o arquivo. ") + ErrorMessage(error));
    }
    // SaveDocument is called outside the try on purpose: it already prefixes its own errors, and
    // inside the block the prefix would appear twice. For streamed types the file is already
    // written, and the short circuit skips the call.
    return streamed || SaveDocument(document, report.Title(), fileName, typeCode);
}

bool TZNReportLib::SaveDocument(const TReportDocument &document, const QString &title, const QString &fileName,
                                const QString &typeCode)
{
    if (!KnownTypeCode(typeCode))
        return false;
    const QString code = typeCode.trimmed().toUpper();
    try {
        if (code == QStringLiteral("PDF"))
            TPdfExport::Save(document, fileName, title);
        else if (code == QStringLiteral("XLSREPORT"))
            TXlsxExport::Save(document, fileName);
        else if (code == QStringLiteral("HTMLFILE"))
            THtmlExport::Save(document, fileName, title);
        else
            TDocxExport::Save(document, fileName);
    } catch (const std::exception &error) {
        throw Error(QStringLiteral("Ocorreu um erro ao tentar salvar o arquivo. ") + ErrorMessage(error));
    }
    return true;
}

void TZNReportLib::CheckMailClient(const TSmtpClient *client)
{
    // Tested before the empty fields so that an unreadable password gets its own message and not
    // the general one about missing configuration.
    if (client && client->FPasswordUnreadable)
        throw Error(TOpcaoBLL::MensagemSenhaIlegivel(QStringLiteral("SMTPSenha")));
    // User and host made only of blanks count as missing, while the password is not trimmed,
    // because blanks may be part of it. A null client gets the same message as an incomplete one.
    if (!client || client->FUserName.trimmed().isEmpty() || client->FPassword.isEmpty() ||
        client->FHost.trimmed().isEmpty())
        throw Error(TKRLib::MensagemSMTPNaoConfigurado());
}

TMailMessage TZNReportLib::BuildReportMail(const TZNReport &report, const QString &description, const QString &folder,
                                           const TReportDocument *prepared)
{
    const QString typeCode = DescriptionToFileTypeStr(description);
    // Testing FReport here also protects the dereferences below, since even the prepared path asks
    // the report for its title.
    if (typeCode.isEmpty() || !report.FReport)
        throw Error(QStringLiteral("Tipo de arquivo desconhecido: ") + description);
    // Only a blank name falls back to "RELATORIO"; any other is used as it stands, without
    // trimming.
    const QString name = report.FNomeArquivo.trimmed().isEmpty() ? QStringLiteral("RELATORIO") : report.FNomeArquivo;
    const QString path = QDir(folder).filePath(TargetFileName(name, typeCode));
    QFile::remove(path);
    // Exporting the prepared pages gives the recipient the same pages the caller holds and spares
    // a second layout.
    if (prepared)
        SaveDocument(*prepared, report.FReport->Title(), path, typeCode);
    else
        SaveToFile(*report.FReport, path, typeCode);

    TMailMessage message;
    message.FFrom = report.FFrom;
    // With a blank FEmail the message has no recipient yet; TFrmEnviarEmail asks for one before it
    // sends.
    if (!report.FEmail.trimmed().isEmpty())
        message.FRecipients.append({QString(), report.FEmail.trimmed()});
    // Makes the mail window load and return the body as HTML, even though it is still empty here.
    message.FHtmlBody = true;
    message.AttachFile(path);
    return message;
}

// The result is true whenever the call returns; failures arrive only as exceptions, so callers
// must catch them and not test the value.
bool TZNReportLib::SendMail(const TMailMessage &message, const TSmtpClient *client)
{
    if (!client)
        throw Error(QStringLiteral("O client SMTP não está configurado."));
    client->Send(message);
    return true;
}

bool TZNReportLib::MailReport(const TZNReport &report, const QString &description, const QString &folder)
{
    // Checked before the export, so an incomplete client leaves no file in the folder.
    CheckMailClient(report.FClientSMTP.get());
    return SendMail(BuildReportMail(report, description, folder), report.FClientSMTP.get());
}

}  // namespace vela
