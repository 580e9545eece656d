#pragma once
// A `vela` run stopped at a named step (VELA_TEST_PAUSE_AT): while it waits there it keeps
// what it has open, so a test can run a second process against the same data file, kill it
// at that point, or let it go on.
#include "common/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>

namespace vela::test {

class VelaPausado {
public:
    VelaPausado(const TempHome &home, const QString &etapa, const QStringList &arguments)
        : FMarcador(home.Path(QStringLiteral("pausa-") + etapa))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELA_HOME"), home.Dir().path());
        environment.insert(QStringLiteral("VELA_TEST_PAUSE_AT"), etapa);
        environment.insert(QStringLiteral("VELA_TEST_PAUSE_MARKER"), FMarcador);
        FProcess.setProcessEnvironment(environment);
        FProcess.start(VelaProgram(), arguments);
        FProcess.closeWriteChannel();
    }
    ~VelaPausado()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(10000);
        }
    }
    VelaPausado(const VelaPausado &) = delete;
    VelaPausado &operator=(const VelaPausado &) = delete;

    // Waits until the program stands at the step; false when it ended or never got there.
    bool Parado(int milliseconds = 120000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            if (QFileInfo::exists(FMarcador))
                return true;
            if (FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(20))
                return QFileInfo::exists(FMarcador);
        }
        return false;
    }
    // Lets it go on and waits for its end.
    CliRun Continuar()
    {
        QFile::remove(FMarcador);
        FProcess.waitForFinished(120000);
        return Resultado();
    }
    // A signal at the step (Ctrl-C is SIGINT); the run sees it once it goes on. Returns once the
    // program has taken it (a thread of its own waits for its signals), so that a loaded machine
    // cannot let the run go past the step before it knows.
    void Sinal(int sinal)
    {
        const pid_t pid = static_cast<pid_t>(FProcess.processId());
        ::kill(pid, sinal);
        QElapsedTimer timer;
        timer.start();
        while (Pendente(pid, sinal) && timer.elapsed() < 10000)
            QThread::msleep(5);
    }
    // SIGKILL at the step, as a crash or a power cut would stop it.
    void Matar()
    {
        ::kill(static_cast<pid_t>(FProcess.processId()), SIGKILL);
        FProcess.waitForFinished(10000);
        QFile::remove(FMarcador);
    }
    CliRun Resultado()
    {
        return {FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1,
                QString::fromUtf8(FProcess.readAllStandardOutput()),
                QString::fromUtf8(FProcess.readAllStandardError())};
    }

private:
    // Whether `sinal` still waits in the process's pending set.
    static bool Pendente(pid_t pid, int sinal)
    {
        QFile status(QStringLiteral("/proc/") + QString::number(pid) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const quint64 bit = quint64{1} << (sinal - 1);
        for (const QByteArray &linha : status.readAll().split('\n')) {
            if ((linha.startsWith("ShdPnd:") || linha.startsWith("SigPnd:")) &&
                (linha.mid(7).trimmed().toULongLong(nullptr, 16) & bit) != 0)
                return true;
        }
        return false;
    }

    QString FMarcador;
    QProcess FProcess;
};

}  // namespace vela::test
