// Writes a movement file in the import layout for a benchmark profile.
// usage: vela_bench_gen [--perfil referencia|pequeno] [--semente N] --saida ARQUIVO
#include "BenchFile.h"
#include "MovementProfile.h"

#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace vela;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RegionalFormats::Apply();
    InitialiseProductIdentity();
    QString perfil = QStringLiteral("referencia");
    QString saida;
    quint64 seed = 0;
    const QStringList args = app.arguments();
    // Options are taken in pairs and unknown names are skipped along with their value.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--perfil"))
            perfil = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--saida"))
            saida = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--semente"))
            seed = args.at(i + 1).toULongLong();
    }
    // The output path is the one required option. It is checked before any file is created, and
    // its exit code 2 differs from the 3 used for errors raised during the work.
    if (saida.isEmpty()) {
        std::fprintf(stderr, "uso: vela_bench_gen [--perfil referencia|pequeno] [--semente N] --saida ARQUIVO\n");
        return 2;
    }
    try {
        QTemporaryDir temp;
        qputenv("VELA_HOME", QFile::encodeName(temp.path()));
        bench::Profile profile = bench::ProfileByName(perfil);
        // Zero means that no seed was given, and the profile keeps its own. Text that is not a
        // number also reads as 0.
        if (seed != 0)
            profile.seed = seed;
        // The data file is temporary and is open only while the rows are generated. The rows are
        // held in memory, so it can be closed before the import file is written.
        bench::CreateBenchDataFile(temp.filePath(QStringLiteral("gerador.sipd")), profile);
        const auto rows = bench::GenerateMovement(profile, bench::kOperadora);
        bench::CloseDataFile();
        bench::WriteImportFile(rows, saida);
        std::printf("%zu linhas em %s\n", rows.size(), qPrintable(saida));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}
