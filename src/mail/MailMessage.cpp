/*
 * Builds an e-mail in memory as MIME text. AttachFile reads a file's bytes at once, so later
 * changes on disk do not affect the message. ToMime then writes the headers, the body part, one
 * part per attachment and the closing boundary, using the helpers for encoded header words and
 * base64 content. It changes nothing in the message and can be called again.
 */
#include "mail/MailMessage.h"

#include "framework/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <cstdlib>

namespace vela {

namespace {

const QByteArray kCrLf = "\r\n";

// Control characters fail the test as well, so a subject with a line break is encoded instead of
// starting a new header line.
bool IsPlainAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// Header words outside printable ASCII travel as RFC 2047 encoded words.
QByteArray EncodedWord(const QString &text)
{
    // Plain text passes unchanged; "É" is the bytes C3 89 in UTF-8 and becomes "=?UTF-8?B?w4k=?=".
    if (IsPlainAscii(text))
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Base64 in lines of 76 characters.
QByteArray Base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray result;
    // Each line ends in CRLF, the last one included, so a boundary can follow directly. 100 bytes
    // encode to 136 characters, giving lines of 76 and 60; empty data gives none.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        result += encoded.mid(i, 76) + kCrLf;
    return result;
}

QByteArray AttachmentPart(const TMailAttachment &attachment)
{
    const QByteArray name = EncodedWord(attachment.fileName);
    return "Content-Type: " + attachment.contentType + "; name=\"" + name + "\"" + kCrLf +
           "Content-Transfer-Encoding: base64" + kCrLf + "Content-Disposition: attachment; filename=\"" + name + "\"" +
           kCrLf + kCrLf + Base64Lines(attachment.data);
}

}  // namespace

QByteArray TMailAddress::HeaderText() const
{
    const QByteArray bare = address.trimmed().toUtf8();
    if (name.trimmed().isEmpty())
        return bare;
    const QString trimmed = name.trimmed();
    // Inner double quotes become apostrophes so they cannot end the quoted name early. An encoded
    // word stays unquoted, because mail readers do not decode it inside quotes.
    const QByteArray shown =
        IsPlainAscii(trimmed) ? "\"" + trimmed.toLatin1().replace('"', "'") + "\"" : EncodedWord(trimmed);
    return shown + " <" + bare + ">";
}

void TMailMessage::AttachFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Não foi possível ler o arquivo \"") + path + QStringLiteral("\". ") +
                            file.errorString(),
                        QStringLiteral("EFOpenError"));
    // Only the file name goes into the message, without its folder. A failed open has thrown
    // before this, leaving the list as it was.
    FAttachments.append({QFileInfo(path).fileName(), "application/octet-stream", file.readAll()});
}

QByteArray TMailMessage::ToMime(const QDateTime &date, const QByteArray &boundary) const
{
    // The boundary must not occur in the content; "_" is not in the base64 alphabet, so no encoded
    // line can match the generated one.
    const QByteArray separator =
        boundary.isEmpty() ? "=_vela_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1() : boundary;
    QList<QByteArray> recipients;
    for (const TMailAddress &recipient : FRecipients)
        recipients << recipient.HeaderText();

    QByteArray mime;
    // The sign is written apart from the digits, hence the absolute values: -210 minutes gives 3
    // and 30, written "-0330".
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names in English, as the Date header requires, whatever the
    // user's language.
    mime += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
            zone.toLatin1() + kCrLf;
    mime += "From: " + FFrom.HeaderText() + kCrLf;
    mime += "To: " + recipients.join(", ") + kCrLf;
    mime += "Subject: " + EncodedWord(FSubject) + kCrLf;
    mime += "MIME-Version: 1.0" + kCrLf;
    mime += "Content-Type: multipart/mixed; boundary=\"" + separator + "\"" + kCrLf + kCrLf;
    mime += "--" + separator + kCrLf;
    mime += QByteArray("Content-Type: ") + (FHtmlBody ? "text/html" : "text/plain") + "; charset=UTF-8" + kCrLf;
    mime += "Content-Transfer-Encoding: base64" + kCrLf + kCrLf + Base64Lines(FBody.toUtf8());
    for (const TMailAttachment &attachment : FAttachments)
        mime += "--" + separator + kCrLf + AttachmentPart(attachment);
    mime += "--" + separator + "--" + kCrLf;
    return mime;
}

}  // namespace vela
