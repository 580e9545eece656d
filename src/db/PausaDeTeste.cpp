/*
 * Lets a test stop the program at a named step by means of a marker file, whose removal resumes
 * the work.
 */
#include "db/PausaDeTeste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace vela {

void PausaDeTeste(const char *etapa)
{
    // Read once, at the first call; later changes to this variable have no effect.
    static const QByteArray pedida = qgetenv("VELA_TEST_PAUSE_AT");
    if (pedida.isEmpty() || pedida != etapa)
        return;
    const QString marcador = qEnvironmentVariable("VELA_TEST_PAUSE_MARKER");
    if (marcador.isEmpty())
        return;
    {
        QFile file(marcador + QStringLiteral(".tmp"));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QByteArray::number(QCoreApplication::applicationPid()));
        file.close();
        // Appears whole: the test reads the pid as soon as it sees the file.
        QFile::remove(marcador);
        // QFile::rename does not overwrite an existing file, so any earlier marker has to be
        // removed first. If the rename fails there is no marker to wait on, and the work goes on.
        if (!QFile::rename(file.fileName(), marcador))
            return;
    }
    QElapsedTimer timer;
    timer.start();
    while (QFileInfo::exists(marcador) && timer.elapsed() < 120000)
        QThread::msleep(20);
}

}  // namespace vela
