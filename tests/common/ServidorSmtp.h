/*
 * Runs the mail server as a child process whose lifetime is that of the object. The constructor
 * makes the certificate, picks a port, starts the process and polls until the port accepts a
 * connection; the environment variable is changed after all that has worked. A failed start does
 * not throw but leaves its text in FErro, so a test checks Pronto() before it uses Porta().
 * Messages are read straight from the Maildir on disk, not asked of the process.
 */
#pragma once
// A real SMTP server on 127.0.0.1 for one test: aiosmtpd (Debian's python3-aiosmtpd) with
// implicit TLS under a certificate made for the run, keeping every message it receives in a
// Maildir. The mail client trusts the certificate through VELA_SMTP_CAINFO while the server
// lives.
#include "framework/ArquivosHerdados.h"

#include <QByteArrayList>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace vela::test {

// The environment variable belongs to the whole process, so objects whose lives overlap must end
// in reverse order of creation, or the wrong value is put back.
class ServidorSmtp {
public:
    explicit ServidorSmtp(const QString &pasta) : FPasta(pasta)
    {
        QDir().mkpath(FPasta);
        const QString cert = Caminho(QStringLiteral("cert.pem"));
        const QString key = Caminho(QStringLiteral("key.pem"));
        QProcess openssl;
        // The address goes in subjectAltName as an IP entry because TLS clients match the host
        // they connect to against it. -nodes leaves the key without a passphrase, so nothing waits
        // for one to be typed.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            FErro = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
            return;
        }
        FPorta = PortaLivre();
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        FProcesso.setProcessChannelMode(QProcess::MergedChannels);
        // The server must not keep the test's data file locked.
        ArquivosHerdados::NaoHerdar();
        // The Maildir path comes last because it is the argument of the handler class named by -c.
        FProcesso.start(python,
                        {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                         QStringLiteral("127.0.0.1:") + QString::number(FPorta), QStringLiteral("--smtpscert"), cert,
                         QStringLiteral("--smtpskey"), key, QStringLiteral("-c"),
                         QStringLiteral("aiosmtpd.handlers.Mailbox"), Caminho(QStringLiteral("maildir"))});
        if (!Esperar()) {
            // The process is ended before its output is read, so readAll has whatever it wrote;
            // with the channels merged this includes the error stream.
            FProcesso.kill();
            FProcesso.waitForFinished();
            FErro = QStringLiteral("aiosmtpd: ") + QString::fromLocal8Bit(FProcesso.readAll());
            return;
        }
        FAnterior = qgetenv("VELA_SMTP_CAINFO");
        qputenv("VELA_SMTP_CAINFO", QFile::encodeName(cert));
        FConfiado = true;
    }
    ~ServidorSmtp()
    {
        if (FProcesso.state() != QProcess::NotRunning) {
            FProcesso.kill();
            FProcesso.waitForFinished();
        }
        // FConfiado is false after a failed start, and then the variable is left alone. A previous
        // value that was empty counts as not set.
        if (FConfiado && FAnterior.isEmpty())
            qunsetenv("VELA_SMTP_CAINFO");
        else if (FConfiado)
            qputenv("VELA_SMTP_CAINFO", FAnterior);
    }
    ServidorSmtp(const ServidorSmtp &) = delete;
    ServidorSmtp &operator=(const ServidorSmtp &) = delete;

    bool Pronto() const { return FErro.isEmpty(); }
    const QString &Erro() const { return FErro; }
    int Porta() const { return FPorta; }
    // Every message delivered so far, as it was received.
    QByteArrayList Mensagens() const
    {
        QByteArrayList messages;
        // Maildir delivery puts a message in `new` once it is fully written, so a half-written one
        // is not read here. The order is that of the file names.
        const QDir novas(Caminho(QStringLiteral("maildir/new")));
        for (const QString &name : novas.entryList(QDir::Files, QDir::Name)) {
            QFile file(novas.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                messages << file.readAll();
        }
        return messages;
    }

    // The Subject header of a received message, its encoded words decoded.
    static QString Assunto(const QByteArray &message)
    {
        // Takes the first line starting with "Subject: " (9 characters); trimmed() also drops the
        // carriage return left by the split.
        for (const QByteArray &line : message.split('\n')) {
            if (!line.startsWith("Subject: "))
                continue;
            QString text;
            for (const QByteArray &word : line.mid(9).trimmed().split(' ')) {
                // The prefix has 10 characters and the ending 2, hence size - 12:
                // "=?UTF-8?B?T2zDoQ==?=" has 20, and the 8 in the middle decode to "Olá". Encoded
                // words are joined without a space, while a plain word gets one before it unless
                // it comes first.
                if (word.startsWith("=?UTF-8?B?") && word.endsWith("?="))
                    text += QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)));
                else
                    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromUtf8(word);
            }
            return text;
        }
        return {};
    }

private:
    QString Caminho(const QString &name) const { return QDir(FPasta).filePath(name); }

    static int PortaLivre()
    {
        QTcpServer server;
        // Port 0 lets the system choose a free port. The listener closes on return, which frees
        // the number for aiosmtpd to bind.
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

    bool Esperar()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            // A server that has already ended is reported at once instead of after the 20 seconds.
            if (FProcesso.state() == QProcess::NotRunning)
                return false;
            // A new socket for each try; a plain TCP connection is enough to show that the server
            // listens, with no TLS handshake.
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(FPorta));
            if (socket.waitForConnected(200))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QString FPasta;
    QString FErro;
    int FPorta = 0;
    QProcess FProcesso;
    QByteArray FAnterior;
    bool FConfiado = false;
};

}  // namespace vela::test
