#pragma once
// The shared report path: the report wrapper handed to the preview, the file-type
// look-ups, saving a report to a file and handing a report over by e-mail.
#include "mail/MailMessage.h"
#include "reports/Report.h"
#include "reports/ReportFileType.h"
#include "mail/SmtpClient.h"

#include <QStringList>
#include <memory>

namespace vela {

// A report as the preview shows it, with the name proposed for files and the mail setup.
class TZNReport {
public:
    explicit TZNReport(std::shared_ptr<TReport> report, QString fileName = QString());

    std::shared_ptr<TReport> FReport;
    QString FNomeArquivo;
    QString FEmail;
    bool FPrepareReport = false;
    std::shared_ptr<TSmtpClient> FClientSMTP;
    TMailAddress FFrom;
};

class TZNReportLib {
public:
    // The descriptions in the order offered to the user; the first is the default choice.
    static QStringList GetFileTypesDescription();
    // Look-ups in the file-type table; no match gives an empty text.
    static QString FileTypeToFileTypeSTR(TReportFileType kind);
    static QString FileTypeSTRToFileExtension(const QString &typeCode);
    static QString DescriptionToFileTypeStr(const QString &description);
    // The chosen name, "." and the type's extension (a name that already has an extension
    // keeps it: "a.pdf" saved as PDF becomes "a.pdf.PDF").
    static QString TargetFileName(const QString &chosenName, const QString &typeCode);

    // Prepares the report again and writes it with the exporter of the type code (compared
    // in upper case). False for an unknown type code; a failure raises "Ocorreu um erro ao
    // tentar salvar o arquivo. " followed by the reason, and leaves no partial file.
    static bool SaveToFile(const TReport &report, const QString &fileName, const QString &typeCode);
    // The same for pages already prepared (the preview's), titled `title`.
    static bool SaveDocument(const TReportDocument &document, const QString &title, const QString &fileName,
                             const QString &typeCode);

    // Raises the configuration message when the mail client lacks user, password or host, and
    // says so when its stored password was saved by another OS user or computer.
    static void CheckMailClient(const TSmtpClient *client);
    // The hand-over of a report by e-mail: the report exported to `folder` as its file name
    // (or "RELATORIO") plus the extension of the type with this description, replacing an
    // older file of that name, attached to a message from the sender to `FEmail` with empty
    // subject and an empty HTML body.
    // `prepared`, when given, is exported instead of preparing the report again.
    static TMailMessage BuildReportMail(const TZNReport &report, const QString &description, const QString &folder,
                                        const TReportDocument *prepared = nullptr);
    // Sends through the client; raises "O client SMTP não está configurado." without one.
    static bool SendMail(const TMailMessage &message, const TSmtpClient *client);
    // The whole hand-over without a mail window: checks the report's mail client first (an
    // incomplete one sends nothing), exports, attaches and sends.
    static bool MailReport(const TZNReport &report, const QString &description, const QString &folder);
};

}  // namespace vela
