#pragma once
// Writing report files so that the target is replaced only by a complete file: a failure
// leaves an older file as it was and no half-written file under the target's name.
#include <QByteArray>
#include <QString>

namespace vela {

class TReportFile {
public:
    // Writes `data` through a temporary file that then replaces `path`.
    static void Write(const QString &path, const QByteArray &data);
    // A new, unused file name in the target's folder, for writers that need a path.
    static QString TemporaryPath(const QString &target);
    // Moves a finished temporary file over the target; removes it and raises on failure.
    static void Replace(const QString &temporary, const QString &target);
    // The error raised when a file cannot be written.
    [[noreturn]] static void Fail(const QString &path, const QString &reason);
};

}  // namespace vela
