#include "db/Sobras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vela::Sobras {
namespace {

// Nobody holds the file's lock: the process that wrote it is gone.
bool Abandonado(const QString &path)
{
    const int descritor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descritor < 0)
        return false;
    const bool livre = ::flock(descritor, LOCK_EX | LOCK_NB) == 0;
    ::close(descritor);
    return livre;
}

}  // namespace

QString Modelo(const QString &dataFile, const QString &operacao, const QString &extensao)
{
    const QFileInfo info(dataFile);
    return QDir(info.absolutePath())
        .filePath(QStringLiteral(".vela-") + operacao + QLatin1Char('-') + info.fileName() + QStringLiteral("-XXXXXX") +
                  extensao);
}

QStringList Limpar(const QString &dataFile, const QString &pastaLog)
{
    QStringList removidos;
    const QFileInfo info(dataFile);
    if (!info.isFile())
        return removidos;
    const QRegularExpression pattern(QStringLiteral("^\\.vela-(restore|compact|repair|copy)-") +
                                     QRegularExpression::escape(info.fileName()) +
                                     QStringLiteral("-[A-Za-z0-9]{6}(\\.sipd|\\.bk)?$"));
    // The copies of the compression routines carry no data file's name: one that a live process
    // is writing holds its lock and stays.
    static const QRegularExpression copia(QStringLiteral("^\\.vela-tmp-[A-Za-z0-9]{6}$"));
    const QFileInfoList arquivos = QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &arquivo : arquivos) {
        const bool nossa = pattern.match(arquivo.fileName()).hasMatch() ||
                           (copia.match(arquivo.fileName()).hasMatch() && Abandonado(arquivo.absoluteFilePath()));
        if (nossa && QFile::remove(arquivo.absoluteFilePath()))
            removidos << QStringLiteral("Removido o arquivo de trabalho de uma operação interrompida: ") +
                             arquivo.absoluteFilePath();
    }
    // gbak's log of an interrupted compaction (the program removes its own when it ends).
    if (!pastaLog.isEmpty()) {
        QFile log(QDir(pastaLog).filePath(QStringLiteral("log.txt")));
        if (log.open(QIODevice::ReadOnly)) {
            const bool doGbak = log.read(5) == "gbak:";
            log.close();
            if (doGbak && log.remove())
                removidos << QStringLiteral("Removido o registro de uma compactação interrompida: ") + log.fileName();
        }
    }
    return removidos;
}

}  // namespace vela::Sobras
