#pragma once
// Protects the passwords kept in the options row: libsodium secretbox with a key of this
// installation, kept in a file of its own (mode 0600) beside the settings file.
//
// The columns are short (VARCHAR 50 or 60 characters, UTF8), too short for the nonce and
// tag in base64. So the protected form is a marker character followed by characters of the
// CJK block, each carrying 14 bits: a 60-character column holds 103 bytes, enough for the
// 40 bytes of nonce and tag and a padded password. Padding to the column's size also
// hides the password's length.
#include <QString>
#include <optional>

namespace vela {

class TPasswordProtector {
public:
    // Key file beside the settings file; created on first protection.
    TPasswordProtector();
    explicit TPasswordProtector(QString keyFile);

    // The protected form of a password for a column of `columnChars` characters. An empty
    // password stays empty. Raises vela::Error when the password does not fit.
    QString Protect(const QString &password, int columnChars) const;
    // The password of a stored value: a protected value is opened, an older clear-text
    // value is returned as it is. A protected value that this installation's key cannot
    // open (saved by another OS user or on another computer) gives nothing.
    std::optional<QString> Open(const QString &stored) const;
    // The same, with an empty password for a value that cannot be opened.
    QString Reveal(const QString &stored) const { return Open(stored).value_or(QString()); }

    static bool IsProtected(const QString &stored);
    // The longest password, in UTF-8 bytes, that fits a column of `columnChars` characters.
    static int MaxPasswordBytes(int columnChars);
    const QString &KeyFile() const { return FKeyFile; }

private:
    QByteArray Key(bool create) const;

    QString FKeyFile;
};

}  // namespace vela
