/*
 * Writes a report to a temporary file beside its target and puts it in place only when complete,
 * so a failed write leaves the old file as it was. The constructor creates the temporary file,
 * writes pass through writeData, and Commit syncs, closes and renames it. Without Commit, the
 * destructor deletes it. FDescriptor is the sign of ownership: while it is 0 or more, the object
 * still has a file to close and remove. The first write error is kept in FWriteError and makes
 * Commit fail.
 */
#include "reports/ReportFile.h"

#include "db/ArquivoComum.h"
#include "db/Sessao.h"
#include "framework/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vela {

TReportFile::TReportFile(QString target) : FTarget(std::move(target))
{
    // A pipe, a device or a folder under that name is never replaced by the report.
    if (const QString tipo = TipoArquivoNaoComum(FTarget); !tipo.isEmpty())
        Fail(FTarget, QStringLiteral("é ") + tipo + QStringLiteral(", não um arquivo comum."));
    // The final rename would otherwise put the report in the place of the database in use.
    if (TSessao::Instance().EBancoDados(FTarget))
        Fail(FTarget, QStringLiteral("é o banco de dados aberto. Informe outro nome de arquivo."));
    const QFileInfo info(FTarget);
    // The temporary file lies in the target's own folder because rename() cannot cross file
    // systems. For "r.pdf" the pattern is ".r.pdf.XXXXXX", and mkostemp writes the real name over
    // the X's.
    QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    FDescriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    // A throwing constructor runs no destructor, so these failures must come before there is a
    // file to remove.
    if (FDescriptor < 0)
        Fail(FTarget, SystemReason(errno));
    FTemporary = QFile::decodeName(pattern);
    // The new file gets the old one's permissions, or the usual ones for a new file.
    struct stat old {};
    // mkostemp creates the file with mode 0600, hence the explicit change. The mask drops the file
    // type bits: 0100640 becomes 0640. fchmod ignores the umask, so a new file gets exactly 0644.
    const mode_t mode = ::stat(QFile::encodeName(FTarget).constData(), &old) == 0 && S_ISREG(old.st_mode)
                            ? (old.st_mode & 07777)
                            : 0644;
    ::fchmod(FDescriptor, mode);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TReportFile::~TReportFile() { Discard(); }

void TReportFile::Discard()
{
    // Resetting the descriptor makes a second call harmless, such as the destructor's after
    // Abandon, and keeps a committed file from being touched.
    if (FDescriptor >= 0) {
        ::close(FDescriptor);
        FDescriptor = -1;
        ::unlink(QFile::encodeName(FTemporary).constData());
    }
    if (isOpen())
        QIODevice::close();
}

// Takes the error as a number because close() and unlink() in Discard may overwrite errno.
void TReportFile::Abandon(int error)
{
    Discard();
    Fail(FTarget, SystemReason(error));
}

// The device is write-only, so every read fails.
qint64 TReportFile::readData(char *, qint64) { return -1; }

qint64 TReportFile::writeData(const char *data, qint64 size)
{
    // After one failure nothing more is written, as later data would follow a gap.
    if (FWriteError != 0 || FDescriptor < 0)
        return -1;
    qint64 written = 0;
    while (written < size) {
        // write() may accept only part of the data; the loop goes on from there, and a signal that
        // interrupts it just repeats the call.
        const ssize_t result = ::write(FDescriptor, data + written, static_cast<size_t>(size - written));
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0) {
            // A result of 0 sets no errno; it is reported as a full disk, which also ends the
            // loop.
            FWriteError = result < 0 ? errno : ENOSPC;
            setErrorString(SystemReason(FWriteError));
            return -1;
        }
        written += result;
    }
    return written;
}

void TReportFile::WriteAll(const QByteArray &data)
{
    // EIO stands in when the write came up short without writeData having recorded an error.
    if (write(data) != data.size())
        Abandon(FWriteError != 0 ? FWriteError : EIO);
}

void TReportFile::Commit()
{
    // A file already committed or discarded has no descriptor, so a second Commit fails here.
    if (FDescriptor < 0)
        Fail(FTarget, SystemReason(EBADF));
    if (FWriteError != 0)
        Abandon(FWriteError);
    // A full disk may show only when the data reaches it.
    if (::fsync(FDescriptor) != 0 && errno != EINVAL)
        Abandon(errno);
    const int descriptor = FDescriptor;
    // Given up before close(), because a failed close must not be repeated by Discard: the number
    // could by then belong to another file.
    FDescriptor = -1;
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(FTemporary).constData());
        QIODevice::close();
        Fail(FTarget, SystemReason(error));
    }
    QIODevice::close();
    // rename() replaces the target in one step on the same file system.
    if (std::rename(QFile::encodeName(FTemporary).constData(), QFile::encodeName(FTarget).constData()) != 0) {
        // Saved before unlink() can change it. The target still has its old content at this point.
        const int error = errno;
        ::unlink(QFile::encodeName(FTemporary).constData());
        Fail(FTarget, SystemReason(error));
    }
}

// If WriteAll or Commit throws, the temporary file is gone and the exception reaches the caller.
void TReportFile::Write(const QString &path, const QByteArray &data)
{
    TReportFile file(path);
    file.WriteAll(data);
    file.Commit();
}

void TReportFile::Fail(const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("Não foi possível gravar o arquivo \"") + path + QStringLiteral("\": ") + reason);
}

// Each text ends the sentence that Fail begins, so it starts in lower case and closes with a full
// stop.
QString TReportFile::SystemReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no dispositivo.");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário se esgotou.");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada.");
    case EROFS:
        return QStringLiteral("o sistema de arquivos é somente para leitura.");
    case ENOENT:
        return QStringLiteral("a pasta não existe.");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta.");
    case EISDIR:
        return QStringLiteral("o nome é de uma pasta.");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais.");
    case EFBIG:
        return QStringLiteral("o arquivo ficaria grande demais para o sistema de arquivos.");
    case EIO:
        return QStringLiteral("erro de entrada e saída no dispositivo.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos demais.");
    default:
        // Other errors show their number with the system's own wording, which strerror gives in
        // the local encoding.
        return QStringLiteral("erro do sistema número ") + QString::number(error) + QStringLiteral(" (") +
               QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(").");
    }
}

}  // namespace vela
