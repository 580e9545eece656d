// The start-up benchmark: the desktop program from launch to the main window with the
// remembered quarter open (the automatic recalculation's check included, on a quarter
// already recalculated), split at the program's start-up marks, and `vela banco info`,
// on the loaded quarter of a profile. Each program runs as its own process (offscreen),
// so the times include loading the executable and its libraries. Prints medians.
//
// usage: vela_bench_inicio --desk VELADESK --cli VELA [--perfil referencia|pequeno] [--repeticoes N]
#include "Argumentos.h"
#include "Medidas.h"
#include "BenchFile.h"
#include "MovementProfile.h"

#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace vela;
using bench::Median;

namespace {

// A run that takes longer has hung (a question nobody answers, a lock): it is stopped.
constexpr qint64 kLimiteMs = 120000;

// Runs a program to its end; returns the milliseconds since launch at which each
// start-up mark arrived, and "fim" at its exit.
QMap<QString, double> Run(const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELA_HOME"), home);
    // A session of its own: a veladesk the user has open is another instance's guard, and
    // its question would wait for ever.
    const QString sessao = QDir(home).filePath(QStringLiteral("sessao"));
    QDir().mkpath(sessao);
    QFile::setPermissions(sessao, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), sessao);
    environment.insert(QStringLiteral("TMPDIR"), sessao);
    environment.insert(QStringLiteral("VELA_TEMPOS_INICIO"), QStringLiteral("sair"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    QMap<QString, double> marks;
    QByteArray pending;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw Error(QStringLiteral("Não foi possível iniciar ") + program);
    while (process.state() != QProcess::NotRunning) {
        if (clock.elapsed() > kLimiteMs) {
            process.kill();
            process.waitForFinished(5000);
            throw Error(program + QStringLiteral(" não terminou em %1 s").arg(kLimiteMs / 1000));
        }
        process.waitForReadyRead(20);
        pending += process.readAllStandardError();
        const double now = clock.nsecsElapsed() / 1e6;
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QList<QByteArray> parts = pending.left(end).trimmed().split(' ');
            pending.remove(0, end + 1);
            if (parts.size() == 3 && parts[0] == "vela-inicio")
                marks.insert(QString::fromLatin1(parts[1]), now);
        }
    }
    marks.insert(QStringLiteral("fim"), clock.nsecsElapsed() / 1e6);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Error(program + QStringLiteral(" terminou com erro: ") + QString::fromLocal8Bit(pending));
    return marks;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RegionalFormats::Apply();
    InitialiseProductIdentity();
    const bench::Argumentos argumentos = bench::LerArgumentos(app.arguments(), 3);
    const QString perfil = argumentos.perfil;
    const int repetitions = argumentos.repeticoes;
    const QString desk = argumentos.Valor(QStringLiteral("--desk"));
    const QString cli = argumentos.Valor(QStringLiteral("--cli"));
    if (desk.isEmpty() || cli.isEmpty()) {
        std::fprintf(stderr, "uso: vela_bench_inicio --desk VELADESK --cli VELA [--perfil P] [--repeticoes N]\n");
        return 2;
    }
    try {
        QTemporaryDir temp;
        qputenv("VELA_HOME", QFile::encodeName(temp.path()));
        const bench::Profile profile = bench::ProfileByName(perfil);
        const QString file = temp.filePath(QStringLiteral("inicio.sipd"));
        std::fprintf(stderr, "carga do trimestre (%s)...\n", qPrintable(perfil));
        bench::CreateLoadedDataFile(file, profile);
        bench::CloseDataFile();
        // The first start runs the automatic recalculation once and remembers the file.
        Run(desk, {file}, temp.path());
        QMap<QString, std::vector<double>> desktop;
        std::vector<double> info;
        for (int i = 0; i < repetitions; ++i) {
            const QMap<QString, double> marks = Run(desk, {}, temp.path());
            for (auto it = marks.cbegin(); it != marks.cend(); ++it)
                desktop[it.key()].push_back(it.value());
            info.push_back(Run(cli, {QStringLiteral("--banco"), file, QStringLiteral("banco"), QStringLiteral("info")},
                               temp.path())
                               .value(QStringLiteral("fim")));
        }
        std::printf("perfil %s, %d repetições, medianas em ms desde o lançamento do processo\n\n", qPrintable(perfil),
                    repetitions);
        std::printf("| marca | veladesk (ms) | desde a marca anterior (ms) |\n|---|---|---|\n");
        // In the order the marks came (the start-up's steps may change it); marks of the same
        // millisecond in the order the program sets them.
        const QStringList order = {QStringLiteral("main"),      QStringLiteral("aplicacao"),
                                   QStringLiteral("janela"),    QStringLiteral("motor"),
                                   QStringLiteral("esquema"),   QStringLiteral("trimestre"),
                                   QStringLiteral("recalculo"), QStringLiteral("pronta"),
                                   QStringLiteral("exibida"),   QStringLiteral("fim")};
        std::vector<std::pair<double, QString>> medianas;
        for (const QString &mark : order)
            if (desktop.contains(mark))
                medianas.emplace_back(Median(desktop.value(mark)), mark);
        std::stable_sort(medianas.begin(), medianas.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        double previous = 0;
        for (const auto &[at, mark] : medianas) {
            std::printf("| %s | %.0f | %.0f |\n", qPrintable(mark), at, at - previous);
            previous = at;
        }
        std::printf("\nvela banco info: %.0f ms\n", Median(info));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}
