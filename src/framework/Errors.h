#pragma once
// Exceptions of the program. Each carries the message shown to the user, byte for byte,
// and a class name that some messages quote (as "the error's class name").
#include <QString>
#include <stdexcept>

namespace vela {

// Line break used inside messages.
inline const QString kLineBreak = QStringLiteral("\r\n");

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, QString className = QStringLiteral("Exception"))
        : std::runtime_error(message.toStdString()), message_(message), className_(std::move(className))
    {
    }
    const QString &message() const { return message_; }
    const QString &className() const { return className_; }

private:
    QString message_;
    QString className_;
};

// An error of the database engine or of a statement.
class DatabaseError : public Error {
public:
    explicit DatabaseError(const QString &message) : Error(message, QStringLiteral("EDatabaseError")) {}
};

// A file that cannot be created, read or written.
class FileError : public Error {
public:
    explicit FileError(const QString &message, QString className = QStringLiteral("EFCreateError"))
        : Error(message, std::move(className))
    {
    }
};

// The message of any exception, as shown to the user.
inline QString ErrorMessage(const std::exception &error)
{
    if (auto *own = dynamic_cast<const Error *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

inline QString ErrorClassName(const std::exception &error)
{
    if (auto *own = dynamic_cast<const Error *>(&error))
        return own->className();
    return QStringLiteral("Exception");
}

}  // namespace vela
