/*
 * Seals a password with libsodium's secretbox under a key read from a file, and writes the result
 * as text that fits a column counted in characters. Protect() pads, seals and encodes; Open()
 * decodes, checks the tag and cuts the padding. IsProtected() tells the sealed form from clear
 * text by its marker, digit range and length. Key() makes the key file only on behalf of
 * Protect(), so opening a value never creates one.
 */
#include "framework/PasswordProtector.h"

#include "framework/AppPaths.h"
#include "framework/Errors.h"

#include <QDir>
#include <QFile>
#include <sodium.h>

namespace vela {
namespace {

constexpr char16_t kMarker = u'\u2042';
// The 16384 digits run from U+4E00 to U+8DFF, below the surrogates, so each is a single QChar.
constexpr char16_t kFirstDigit = u'\u4E00';
constexpr int kBitsPerChar = 14;
constexpr int kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

void InitSodium()
{
    // sodium_init() returns 1 when the library is already initialised, so calling this before each
    // use is fine.
    if (sodium_init() < 0)
        throw Error(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
}

// Bytes that `chars` digits of 14 bits carry.
int BytesFor(int chars) { return chars * kBitsPerChar / 8; }

// Gathers bytes in a bit buffer and emits a digit whenever 14 bits are waiting. 103 bytes are 824
// bits: 58 full digits and 12 bits over, which go into a 59th.
QString Encode(const QByteArray &bytes, int chars)
{
    QString text;
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        // At most 21 bits are pending (13 left over plus 8). Older bits stay above them until they
        // fall off the top, and the mask keeps them out of the digit.
        buffer = (buffer << 8) | static_cast<quint8>(byte);
        bits += 8;
        if (bits >= kBitsPerChar) {
            bits -= kBitsPerChar;
            text += QChar(static_cast<char16_t>(kFirstDigit + ((buffer >> bits) & 0x3FFF)));
        }
    }
    // The remaining bits move to the top of the last digit, with zeros below them.
    if (bits > 0)
        text += QChar(static_cast<char16_t>(kFirstDigit + ((buffer << (kBitsPerChar - bits)) & 0x3FFF)));
    Q_ASSERT(text.size() == chars);
    return text;
}

QByteArray Decode(QStringView text)
{
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar ch : text) {
        buffer = (buffer << kBitsPerChar) | static_cast<quint32>(ch.unicode() - kFirstDigit);
        bits += kBitsPerChar;
        // A digit completes one or two bytes. After 59 digits 2 bits remain, the zeros Encode()
        // added, and they are never emitted.
        while (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return bytes.left(BytesFor(static_cast<int>(text.size())));
}

}  // namespace

TPasswordProtector::TPasswordProtector()
    : FKeyFile(QDir(AppPaths::SettingsFolder()).filePath(QStringLiteral("vela.key")))
{
}

TPasswordProtector::TPasswordProtector(QString keyFile) : FKeyFile(std::move(keyFile)) {}

// 23 digits carry 40 bytes, just the nonce and tag, so a protected value has at least 24. Open()
// relies on this for a plain text of at least one byte.
bool TPasswordProtector::IsProtected(const QString &stored)
{
    if (stored.size() < 2 || stored.front() != QChar(kMarker))
        return false;
    for (qsizetype i = 1; i < stored.size(); ++i) {
        const char16_t ch = stored.at(i).unicode();
        if (ch < kFirstDigit || ch > kFirstDigit + 0x3FFF)
            return false;
    }
    return BytesFor(static_cast<int>(stored.size() - 1)) > kOverhead;
}

// One character goes to the marker. 60 characters leave 59 digits, 103 bytes, and so 63 for the
// password; 50 characters leave 45.
int TPasswordProtector::MaxPasswordBytes(int columnChars) { return BytesFor(columnChars - 1) - kOverhead; }

QByteArray TPasswordProtector::Key(bool create) const
{
    QFile file(FKeyFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.readAll();
        if (key.size() == crypto_secretbox_KEYBYTES)
            return key;
        // A key file of the wrong size makes a value unreadable when opening, but is an error when
        // protecting; it is not replaced.
        if (!create)
            return {};
        throw FileError(QStringLiteral("Arquivo de chave inválido: ") + FKeyFile);
    }
    if (!create)
        return {};
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    QFile out(FKeyFile);
    // The key is readable by its owner only before a byte of it is written.
    const QString failure = QStringLiteral("Não foi possível criar o arquivo de chave: ") + FKeyFile;
    // NewOnly refuses an existing file, so a key that could not be read, or that another process
    // has just made, is not overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FileError(failure);
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || out.write(key) != key.size() ||
        !out.flush()) {
        // A partly written file would be rejected as an invalid key by every later call.
        out.remove();
        throw FileError(failure);
    }
    return key;
}

QString TPasswordProtector::Protect(const QString &password, int columnChars) const
{
    if (password.isEmpty())
        return {};
    InitSodium();
    const QByteArray plain = password.toUtf8();
    const int capacity = MaxPasswordBytes(columnChars);
    // Open() ends the password at the first zero byte, so one inside it would cut it short.
    if (plain.contains('\0'))
        throw Error(QStringLiteral("A senha informada contém caracteres inválidos."));
    if (plain.size() > capacity)
        throw Error(QStringLiteral("A senha informada é longa demais para ser armazenada (máximo de %1 caracteres).")
                        .arg(capacity));
    const QByteArray key = Key(true);
    QByteArray padded = plain;
    padded.append(capacity - plain.size(), '\0');
    // The layout is 24 bytes of nonce, 16 of tag, then the encrypted text.
    QByteArray sealed(kOverhead + padded.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // secretbox needs a different nonce for each message under one key. It also makes the same
    // password give a different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(padded.constData()),
                          static_cast<unsigned long long>(padded.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(padded.data(), static_cast<size_t>(padded.size()));
    return QChar(kMarker) + Encode(sealed, columnChars - 1);
}

std::optional<QString> TPasswordProtector::Open(const QString &stored) const
{
    if (!IsProtected(stored))
        return stored;
    InitSodium();
    const QByteArray key = Key(false);
    if (key.isEmpty())
        return std::nullopt;
    const QByteArray sealed = Decode(QStringView(stored).mid(1));
    QByteArray plain(sealed.size() - kOverhead, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    // A non-zero result means the tag does not match: another key, or a changed text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return std::nullopt;
    // A password that fills the whole capacity has no padding, hence no zero byte to find.
    const qsizetype end = plain.indexOf('\0');
    return QString::fromUtf8(end < 0 ? plain : plain.left(end));
}

}  // namespace vela
