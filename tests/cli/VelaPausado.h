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
    // A signal at the step (Ctrl-C is SIGINT); the run sees it once it goes on.
    void Sinal(int sinal) { ::kill(static_cast<pid_t>(FProcess.processId()), sinal); }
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
    QString FMarcador;
    QProcess FProcess;
};

}  // namespace vela::test
