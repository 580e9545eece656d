#include "reports/ReportFile.h"

#include "framework/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vela {

void TReportFile::Fail(const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("Não foi possível gravar o arquivo \"") + path + QStringLiteral("\". ") + reason);
}

void TReportFile::Write(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(path, file.errorString());
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(path, reason);
    }
    if (!file.commit())
        Fail(path, file.errorString());
}

QString TReportFile::TemporaryPath(const QString &target)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        Fail(target, file.errorString());
    // The name stays reserved by the empty file the writer will overwrite.
    file.setAutoRemove(false);
    return file.fileName();
}

void TReportFile::Replace(const QString &temporary, const QString &target)
{
    // The new file gets the old one's permissions, or the usual ones for a new file.
    QFile::setPermissions(temporary, QFileInfo::exists(target)
                                         ? QFile::permissions(target)
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename() replaces the target in one step on the same file system.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        Fail(target, reason);
    }
}

}  // namespace vela
