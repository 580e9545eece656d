// The pipeline benchmark. On fresh copies of a data file with the benchmark operator
// registered, it times the engine floor F (the profile's rows inserted into the movement
// table in one transaction through our connection layer), reading them back, and each
// step of the pipeline, and prints medians, the ratio to F and the peak memory.
//
// usage: vela_bench [--perfil referencia|pequeno] [--repeticoes N]
#include "BenchFile.h"
#include "MovementProfile.h"

#include "backup/ZNBackup.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "import/ImportaMovimento.h"
#include "submission/GeraXml.h"
#include "totals/RecalculaTotais.h"
#include "validation/ValidaMovimento.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <thread>

using namespace vela;

namespace {

long PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Measurement {
    std::vector<double> seconds;
    long peakMiB = 0;
};

class Bench {
public:
    Bench(bench::Profile profile, QString folder) : FProfile(std::move(profile)), FFolder(std::move(folder)) {}

    void Prepare()
    {
        FBase = FFolder + QStringLiteral("/base.sipd");
        bench::CreateBenchDataFile(FBase, FProfile);
        FRows = bench::GenerateMovement(FProfile, bench::kOperadora);
        bench::CloseDataFile();
        FImportFile = FFolder + QStringLiteral("/movimento.txt");
        bench::WriteImportFile(FRows, FImportFile);
    }

    void Run(int repetition)
    {
        const QString file = FFolder + QStringLiteral("/rodada-%1.sipd").arg(repetition);
        QFile::remove(file);
        if (!QFile::copy(FBase, file))
            throw Error(QStringLiteral("Não foi possível copiar ") + FBase);
        bench::OpenBenchDataFile(file, FProfile);

        Time(QStringLiteral("F: inserir"), [&] { bench::InsertMovement(FRows, FProfile.trimestre); });
        Time(QStringLiteral("ler todas as linhas"), [&] {
            if (bench::ReadMovement() != static_cast<qint64>(FRows.size()))
                throw Error(QStringLiteral("Leitura incompleta"));
        });
        Time(QStringLiteral("excluir"), [] { bench::DeleteMovement(); });

        // Pipeline.
        Time(QStringLiteral("importação"), [&] {
            TImportaMovimento importer;
            if (!importer.Importar(FImportFile) || importer.TotalErros() > 0)
                throw Error(QStringLiteral("Importação recusada: %1 linhas com erro").arg(importer.TotalErros()));
        });
        Time(QStringLiteral("recálculo"), [] {
            TRecalculaTotais engine;
            engine.FAbaterTotais = true;
            if (!engine.Recalcular(true))
                throw Error(QStringLiteral("Recálculo cancelado"));
        });
        Time(QStringLiteral("validação"), [] {
            TTabelaErros tabela;
            TValidaMovimento validacao(tabela);
            validacao.Validar();
            if (validacao.OcorreuErro())
                throw Error(validacao.MensagemErro());
        });
        Time(QStringLiteral("geração do XML"), [&] {
            TGeraXml generation(FFolder + QStringLiteral("/rodada-%1.xsip").arg(repetition), repetition);
            if (generation.GerarArquivo() != TResultadoGeracao::Gerado)
                throw Error(QStringLiteral("Geração cancelada"));
        });
        Time(QStringLiteral("backup"), [&] {
            TZNBackup backup(file, FFolder + QStringLiteral("/rodada-%1.sipk").arg(repetition));
            if (!backup.Backup())
                throw Error(QStringLiteral("Backup cancelado"));
        });
        bench::CloseDataFile();
        QFile::remove(file);
    }

    void Print(QTextStream &out) const
    {
        const double floor = Median(FResults.value(QStringLiteral("F: inserir")).seconds);
        out << QStringLiteral("perfil %1: %2 linhas, %3 repetições, %4 núcleos, %5\n\n")
                   .arg(FProfile.name)
                   .arg(FRows.size())
                   .arg(FResults.value(QStringLiteral("F: inserir")).seconds.size())
                   .arg(std::thread::hardware_concurrency())
                   .arg(QDate::currentDate().toString(Qt::ISODate));
        out << QStringLiteral("| etapa | mediana (s) | razão a F | memória máxima (MiB) |\n|---|---|---|---|\n");
        const QStringList pipeline = {QStringLiteral("importação"), QStringLiteral("recálculo"), QStringLiteral("validação"),
                                      QStringLiteral("geração do XML"), QStringLiteral("backup")};
        double pipelineTotal = 0;
        for (const QString &step : FOrder) {
            const Measurement &m = FResults.value(step);
            const double median = Median(m.seconds);
            if (pipeline.contains(step))
                pipelineTotal += median;
            out << QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                       .arg(step)
                       .arg(median, 0, 'f', 3)
                       .arg(median / floor, 0, 'f', 2)
                       .arg(m.peakMiB);
        }
        for (const QString &step : pipeline) {
            if (!FResults.contains(step))
                out << QStringLiteral("| %1 | não disponível | | |\n").arg(step);
        }
        out << QStringLiteral("| pipeline (etapas disponíveis) | %1 | %2 | %3 |\n")
                   .arg(pipelineTotal, 0, 'f', 3)
                   .arg(pipelineTotal / floor, 0, 'f', 2)
                   .arg(PeakMemoryMiB());
        out.flush();
    }

private:
    void Time(const QString &step, const std::function<void()> &work)
    {
        QElapsedTimer timer;
        timer.start();
        work();
        Measurement &m = FResults[step];
        m.seconds.push_back(timer.nsecsElapsed() / 1e9);
        m.peakMiB = std::max(m.peakMiB, PeakMemoryMiB());
        if (!FOrder.contains(step))
            FOrder << step;
        std::fprintf(stderr, "  %s: %.3f s\n", qPrintable(step), m.seconds.back());
    }

    bench::Profile FProfile;
    QString FFolder;
    QString FBase;
    QString FImportFile;
    std::vector<bench::MovementRow> FRows;
    QMap<QString, Measurement> FResults;
    QStringList FOrder;
};

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RegionalFormats::Apply();
    InitialiseProductIdentity();
    QTextStream out(stdout);

    QString perfil = QStringLiteral("referencia");
    int repetitions = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--perfil"))
            perfil = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--repeticoes"))
            repetitions = std::max(1, args.at(i + 1).toInt());
    }
    try {
        QTemporaryDir temp;
        qputenv("VELA_HOME", QFile::encodeName(temp.path()));
        Bench bench(bench::ProfileByName(perfil), temp.path());
        bench.Prepare();
        for (int i = 1; i <= repetitions; ++i) {
            std::fprintf(stderr, "rodada %d de %d\n", i, repetitions);
            bench.Run(i);
        }
        bench.Print(out);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}
