// The import wizard against the core alone: the same movement file imported (with the
// recalculation and the kept option, as the wizard does) through TImportacaoExecucao on the
// window's thread, and through the wizard on the offscreen platform. Prints the medians,
// their ratio, and the longest gap between two repaints of the wizard during its runs
// (a timer asks for a repaint every 15 ms, as an animation would).
#include "Argumentos.h"
#include "Medidas.h"
#include "BenchFile.h"
#include "MovementProfile.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNWindows.h"
#include "import/ImportacaoExecucao.h"
#include "import/ui/ImportaMovimentoView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace vela;
using bench::Median;

namespace {

// Records the time between two paint events of a window.
class TMonitorPintura : public QObject {
public:
    // Watches the wizard and its child widgets alike, so the gap is between paint events of any
    // two of them. The base class result is returned, so the events still reach their widgets.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && FAtivo) {
            // The first paint after Iniciar has nothing before it and only starts the clock.
            // Paints at 0, 15 and 140 ms give gaps of 15 and 125: the longest is 125 and one is
            // above 100.
            if (FRelogio.isValid()) {
                const double intervalo = FRelogio.nsecsElapsed() / 1e6;
                FMaiorIntervalo = std::max(FMaiorIntervalo, intervalo);
                if (intervalo > 100)
                    ++FAcimaDe100;
            }
            FRelogio.restart();
            ++FPinturas;
        }
        return QObject::eventFilter(watched, event);
    }
    // Invalidating the clock keeps the time between two runs from counting as a gap. The totals
    // are not cleared, so they cover all runs watched by the same monitor.
    void Iniciar()
    {
        FAtivo = true;
        FRelogio.invalidate();
    }
    void Parar() { FAtivo = false; }
    double FMaiorIntervalo = 0;
    qint64 FPinturas = 0;
    qint64 FAcimaDe100 = 0;

private:
    bool FAtivo = false;
    QElapsedTimer FRelogio;
};

// The load average of the last minute: a busy machine delays the window's thread as well.
QString CargaDaMaquina()
{
    // The first field of the file is the one-minute average; the text is empty when the file
    // cannot be opened.
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().split(' ').value(0)) : QString();
}

double Core(const QString &arquivo)
{
    QElapsedTimer relogio;
    relogio.start();
    // The key comes from the session, so OpenBenchDataFile has to have run before. Building the
    // object is part of the measured time.
    TImportacaoExecucao execucao(TSessao::Instance().Chave(), {arquivo});
    if (execucao.Executar() != TResultadoImportacao::Concluida)
        throw Error(QStringLiteral("Importação recusada: %1 linhas com erro").arg(execucao.TotalErros()));
    return relogio.nsecsElapsed() / 1e9;
}

// Takes the wizard to its last page as a user would, then measures from the click on Finish to the
// end of the import. Opening the window and turning the pages are not in the time.
double Assistente(const QString &arquivo, TMonitorPintura &monitor)
{
    TImportaMovimentoView wizard;
    wizard.resize(600, 460);
    wizard.show();
    // Widgets are found by object name, so these names have to match the ones the view gives them.
    wizard.findChild<QRadioButton *>(QStringLiteral("rbtCSV"))->setChecked(true);
    wizard.next();
    wizard.findChild<QLineEdit *>(QStringLiteral("edtPath"))->setText(arquivo);
    wizard.next();
    // next() stays on the page when the wizard does not accept it, so the page reached is checked
    // before the clock starts.
    if (wizard.currentId() != TImportaMovimentoView::kConcluir)
        throw Error(QStringLiteral("O assistente não chegou à última página"));
    wizard.installEventFilter(&monitor);
    // The search covers all levels but only widgets that exist now; one created during the import
    // would not be watched.
    for (QWidget *child : wizard.findChildren<QWidget *>())
        child->installEventFilter(&monitor);
    QTimer pintar;
    // update() only asks for a repaint, which is done once the window's thread is back in its
    // event loop. A thread kept busy therefore shows up as a long gap.
    QObject::connect(&pintar, &QTimer::timeout, &wizard, [&wizard] { wizard.update(); });
    // Starts as cancelled, so that leaving the loop without a completed import ends in the error
    // below.
    TResultadoImportacao resultado = TResultadoImportacao::Cancelada;
    QEventLoop loop;
    // Connected before the click so that the signal is not missed. It has to arrive while exec()
    // runs, because quit() has no effect on a loop that has not started.
    QObject::connect(&wizard, &TImportaMovimentoView::ExecucaoTerminada, &loop, [&](TResultadoImportacao r) {
        resultado = r;
        loop.quit();
    });
    QElapsedTimer relogio;
    relogio.start();
    pintar.start(15);
    monitor.Iniciar();
    wizard.button(QWizard::FinishButton)->click();
    loop.exec();
    const double segundos = relogio.nsecsElapsed() / 1e9;
    monitor.Parar();
    if (resultado != TResultadoImportacao::Concluida)
        throw Error(QStringLiteral("O assistente não concluiu a importação"));
    return segundos;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RegionalFormats::Apply();
    QApplication app(argc, argv);
    InitialiseProductIdentity();
    const bench::Argumentos argumentos = bench::LerArgumentos(app.arguments(), 3);
    const QString perfil = argumentos.perfil;
    const int repeticoes = argumentos.repeticoes;
    // Message boxes are answered without a person.
    TZNDialogSeam::Install();
    QTextStream out(stdout);
    try {
        // The directory is deleted with the base file and all the copies when the block ends, also
        // when an exception ends it.
        QTemporaryDir pasta;
        const bench::Profile profile = bench::ProfileByName(perfil);
        const QString base = pasta.filePath(QStringLiteral("base.sipd"));
        bench::CreateBenchDataFile(base, profile);
        // Has to run while the base file is open, because the items are read from it.
        const std::vector<bench::MovementRow> rows = bench::GenerateMovement(profile, bench::kOperadora);
        // Closed before it is copied, so each copy starts from a file that this program is no
        // longer writing.
        bench::CloseDataFile();
        const QString arquivo = pasta.filePath(QStringLiteral("movimento.csv"));
        bench::WriteImportFile(rows, arquivo);
        out << "perfil " << profile.name << ": " << rows.size() << " linhas, " << repeticoes << " repetições\n";
        out.flush();

        std::vector<double> nucleo;
        std::vector<double> assistente;
        TMonitorPintura monitor;
        for (int r = 0; r < repeticoes; ++r) {
            // Each round runs both ways, one after the other, so a slow change in the machine's
            // load touches both series. Each run gets its own copy because an import changes the
            // file: round 0 uses rodada-0-0 for the core and rodada-0-1 for the wizard.
            for (const bool viaAssistente : {false, true}) {
                const QString copia = pasta.filePath(QStringLiteral("rodada-%1-%2.sipd").arg(r).arg(viaAssistente));
                if (!QFile::copy(base, copia))
                    throw Error(QStringLiteral("Não foi possível copiar ") + base);
                bench::OpenBenchDataFile(copia, profile);
                (viaAssistente ? assistente : nucleo)
                    .push_back(viaAssistente ? Assistente(arquivo, monitor) : Core(arquivo));
                // The session holds one data file at a time, so this one is closed before the next
                // copy is opened.
                bench::CloseDataFile();
            }
            out << "rodada " << r + 1 << ": núcleo " << nucleo.back() << " s, assistente " << assistente.back()
                << " s\n";
            out.flush();
        }
        const double n = Median(nucleo);
        const double a = Median(assistente);
        out << QStringLiteral("importação pelo núcleo (mediana): %1 s\n").arg(n, 0, 'f', 3);
        out << QStringLiteral("importação pelo assistente (mediana): %1 s\n").arg(a, 0, 'f', 3);
        // Above 1 the wizard is slower than the core: medians of 6.3 s and 6.0 s print 1.050.
        out << QStringLiteral("razão assistente/núcleo: %1\n").arg(a / n, 0, 'f', 3);
        out << QStringLiteral("maior intervalo entre duas pinturas da janela: %1 ms (%2 pinturas, %3 intervalos "
                              "acima de 100 ms)\n")
                   .arg(monitor.FMaiorIntervalo, 0, 'f', 1)
                   .arg(monitor.FPinturas)
                   .arg(monitor.FAcimaDe100);
        out << QStringLiteral("carga da máquina ao fim (loadavg): %1\n").arg(CargaDaMaquina());
    } catch (const std::exception &error) {
        // An unknown profile name also ends here, since ProfileByName is called inside the block;
        // the exit code is then 3.
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}
