/*
 * Sends a message over SMTP with libcurl and builds the client from the stored options. The
 * ConfigurarSMTP functions normalise the settings; Send renders the whole message first, then
 * blocks while curl pulls it through ReadUpload, and reports failure by throwing Error. Each Send
 * makes its own curl handle, so nothing carries over between calls. Send does not check
 * IsConfigured itself.
 */
#include "mail/SmtpClient.h"

#include "framework/Errors.h"
#include "db/OpcaoDAL.h"

#include <QFile>
#include <QUrl>
#include <cstring>
#include <curl/curl.h>
#include <memory>

namespace vela {

namespace {

// The rendered message and how much of it curl has taken; `sent` never exceeds the size of `data`.
struct TUpload {
    QByteArray data;
    qsizetype sent = 0;
};

// Curl calls this repeatedly until it returns 0, which marks the end of the message. With 40000
// bytes and a buffer of 16384, the calls return 16384, 16384, 7232 and then 0.
size_t ReadUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<TUpload *>(user);
    const size_t wanted = size * count;
    const size_t left = static_cast<size_t>(upload->data.size() - upload->sent);
    const size_t chunk = std::min(wanted, left);
    std::memcpy(buffer, upload->data.constData() + upload->sent, chunk);
    upload->sent += static_cast<qsizetype>(chunk);
    return chunk;
}

// These deleters let unique_ptr release curl's objects on every way out of Send, exceptions
// included.
struct TCurlDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct TListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

}  // namespace

bool TSmtpClient::IsConfigured() const
{
    // The password is not trimmed, since spaces may belong to it. Port 0 stands for no port, as
    // ConfigurarSMTP sets it.
    return !FUserName.trimmed().isEmpty() && !FHost.trimmed().isEmpty() && !FPassword.isEmpty() && FPort != 0;
}

QString TSmtpClient::Url() const
{
    // "SSL" encrypts from the first byte through smtps. "TLS" starts as plain smtp here and is
    // upgraded by the option set in Send.
    const bool implicitTls = FConnectionType.trimmed().compare(QStringLiteral("SSL"), Qt::CaseInsensitive) == 0;
    QUrl url;
    url.setScheme(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(FHost.trimmed());
    url.setPort(FPort);
    return url.toString();
}

void TSmtpClient::Send(const TMailMessage &message) const
{
    std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw Error(QStringLiteral("Não foi possível iniciar o envio de e-mail."));
    curl_slist *list = nullptr;
    for (const TMailAddress &recipient : message.FRecipients) {
        // Curl copies the string, so the temporary bytes may go. On failure it returns null and
        // leaves the old list to us, which is why that list is freed before the throw.
        curl_slist *next = curl_slist_append(list, recipient.address.trimmed().toUtf8().constData());
        if (!next) {
            curl_slist_free_all(list);
            throw Error(QStringLiteral("Não foi possível iniciar o envio de e-mail."));
        }
        list = next;
    }
    std::unique_ptr<curl_slist, TListDeleter> recipients(list);
    TUpload upload{message.ToMime(), 0};
    const QByteArray url = Url().toUtf8();
    const QByteArray user = FUserName.toUtf8();
    const QByteArray password = FPassword.toUtf8();
    const QByteArray from = "<" + message.FFrom.address.trimmed().toUtf8() + ">";
    // A mail server whose certificate comes from a private authority (a company's own, a
    // test's) is trusted through the authority's file, never by turning verification off.
    const QByteArray caFile = QFile::encodeName(qEnvironmentVariable("VELA_SMTP_CAINFO"));
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    // CURLUSESSL_ALL makes the upgrade mandatory: if the server refuses it, the transfer fails
    // instead of going on unencrypted.
    if (FConnectionType.trimmed().compare(QStringLiteral("TLS"), Qt::CaseInsensitive) == 0)
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    // Curl keeps only the pointers to this list and to `upload`, so both must live until
    // curl_easy_perform returns.
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    // The limit covers the whole transfer, so large attachments on a slow line count against it
    // too.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(FTimeoutSeconds));
    // Keeps curl from using signals for timeouts, which is not safe in a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK)
        throw Error(QString::fromUtf8(curl_easy_strerror(result)));
}

namespace TKRLib {

std::shared_ptr<TSmtpClient> ConfigurarSMTP(const TOpcaoModel &opcao)
{
    auto client = std::make_shared<TSmtpClient>();
    client->FHost = opcao.SMTPServidor.trimmed();
    client->FPort = opcao.SMTPPorta.value_or(0);
    client->FUserName = opcao.SMTPUsuario.trimmed();
    client->FPassword = opcao.SMTPSenha;
    // Tells a password that is stored but unreadable from one that is simply empty.
    client->FPasswordUnreadable = opcao.SMTPSenha.isEmpty() && opcao.SenhaIlegivel(QStringLiteral("SMTPSenha"));
    const QString tipo = opcao.SMTPTipoConexao.trimmed().toUpper();
    // " ssl " becomes "SSL"; a value other than the two known ones becomes empty, which means smtp
    // without the mandatory upgrade.
    client->FConnectionType = tipo == QStringLiteral("SSL") || tipo == QStringLiteral("TLS") ? tipo : QString();
    return client;
}

std::shared_ptr<TSmtpClient> ConfigurarSMTP(TZNConnection *connection)
{
    const std::optional<TOpcaoModel> opcao = TOpcaoDAL(connection).Get();
    // Without stored options the caller still gets a client, never null.
    return opcao ? ConfigurarSMTP(*opcao) : std::make_shared<TSmtpClient>();
}

TMailAddress ConfigurarMailAddress(const TOpcaoModel &opcao)
{
    return {opcao.SMTPNome.trimmed(), opcao.SMTPEmail.trimmed()};
}

TMailAddress ConfigurarMailAddress(TZNConnection *connection)
{
    const std::optional<TOpcaoModel> opcao = TOpcaoDAL(connection).Get();
    // Without stored options the address is blank, and its IsEmpty() returns true.
    return opcao ? ConfigurarMailAddress(*opcao) : TMailAddress{};
}

QString MensagemSMTPNaoConfigurado()
{
    return QStringLiteral("O Servidor SMTP não está configurado.") + kLineBreak +
           QStringLiteral("Configurar em Ferramentas/Opções/Servidor SMTP");
}

}  // namespace TKRLib
}  // namespace vela
