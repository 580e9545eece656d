#pragma once
// An outgoing e-mail: sender, recipients, subject, body (plain or HTML) and attachments,
// written out as an RFC 5322 / MIME message.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vela {

struct TMailAddress {
    QString name;
    QString address;

    bool IsEmpty() const { return address.trimmed().isEmpty(); }
    // "=?UTF-8?B?...?= <address>" when there is a name, the bare address otherwise.
    QByteArray HeaderText() const;
};

struct TMailAttachment {
    QString fileName;  // name shown to the recipient
    QByteArray contentType = "application/octet-stream";
    QByteArray data;
};

class TMailMessage {
public:
    TMailAddress FFrom;
    QList<TMailAddress> FRecipients;
    QString FSubject;
    QString FBody;
    bool FHtmlBody = false;
    QList<TMailAttachment> FAttachments;

    // Reads a file into a new attachment; raises vela::FileError when it cannot be read.
    void AttachFile(const QString &path);

    // The whole message with CRLF line ends; `boundary` and `date` are fixed by tests.
    QByteArray ToMime(const QDateTime &date = QDateTime::currentDateTime(),
                      const QByteArray &boundary = QByteArray()) const;
};

}  // namespace vela
