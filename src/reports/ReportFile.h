#pragma once
// Writing report files so that the target is replaced only by a complete file: the bytes go
// to a temporary file in the target's folder, every write, the flush to the disk and the
// close are checked, and only then does the temporary file take the target's name. A
// failure leaves an older file as it was, no file under the target's name, and raises with
// the system's reason in Portuguese ("não há espaço livre no dispositivo").
#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace vela {

class TReportFile : public QIODevice {
public:
    // Creates the temporary file beside `target`; raises when it cannot.
    explicit TReportFile(QString target);
    // An uncommitted file is removed.
    ~TReportFile() override;

    // Writes all of `data`; raises on the first failure.
    void WriteAll(const QByteArray &data);
    // Raises when a write through the device (a writer that ignores failures, such as the
    // PDF engine) has failed; otherwise flushes, closes and puts the file in place.
    void Commit();
    const QString &Target() const { return FTarget; }

    // `data` written to `path` in one go through such a file.
    static void Write(const QString &path, const QByteArray &data);
    // The error raised when a file cannot be written.
    [[noreturn]] static void Fail(const QString &path, const QString &reason);
    // The reason for a system error number, in Portuguese.
    static QString SystemReason(int error);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    [[noreturn]] void Abandon(int error);
    void Discard();

    QString FTarget;
    QString FTemporary;
    int FDescriptor = -1;
    int FWriteError = 0;  // the first failed write's error number
};

}  // namespace vela
