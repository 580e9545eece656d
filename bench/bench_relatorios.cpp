// The reports' benchmark, offscreen, on the loaded quarter of a profile (the movement imported
// and recalculated, untimed): opening the analytic grid, a sort by each of its columns, the
// analytic report's first page on screen after OK, the whole report laid out, and the whole
// report exported to PDF, beside the engine floor F of the same run (the profile's rows
// inserted with one prepared statement in one transaction). Prints medians, and the peak of
// resident memory of the preview's layout and of the export, each measured from its start.
//
// usage: vela_bench_relatorios [--perfil referencia|pequeno|grande] [--repeticoes N] [--pdf PATH]
// --pdf keeps the last exported PDF at PATH, to look at.
#include "Argumentos.h"
#include "Medidas.h"
#include "BenchFile.h"
#include "MovementProfile.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNWindows.h"
#include "reports/RptAnaliticoApontamento.h"
#include "reports/ZNReportLib.h"
#include "reports/ui/AnaliticoModel.h"
#include "reports/ui/RelatorioAnaliticoView.h"
#include "reports/ui/ReportPageView.h"
#include "reports/ui/ZNfrmFastReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vela;
using bench::Elapsed;
using bench::Median;

namespace {

// The rows are generated from the item structure of the floor's data file.
double Floor(const bench::Profile &profile, const QString &folder, std::vector<bench::MovementRow> &rows)
{
    const QString file = folder + QStringLiteral("/piso.sipd");
    bench::CreateBenchDataFile(file, profile);
    rows = bench::GenerateMovement(profile, bench::kOperadora);
    const double ms = Elapsed([&] { bench::InsertMovement(rows, profile.trimestre); });
    bench::CloseDataFile();
    return ms;
}

struct TFiguras {
    std::vector<double> consulta, abrir, ordenar, primeira, todas, pdf;
    long pdfMiB = 0;    // the export's own peak of resident memory
    long todasMiB = 0;  // the same for the preview laying out every page
    int paginas = 0;
    int linhas = 0;
};

void UmaVez(TFiguras &figuras, const QString &folder, const QString &manterPdf)
{
    figuras.consulta.push_back(Elapsed([] { TRptAnaliticoApontamento::ConsultaSip(TSessao::Instance().Chave()); }));
    std::unique_ptr<TRelatorioAnaliticoView> view;
    figuras.abrir.push_back(Elapsed([&] {
        view = std::make_unique<TRelatorioAnaliticoView>();
        view->resize(1100, 700);
        view->show();
        QCoreApplication::processEvents();
    }));
    figuras.linhas = view->Model()->rowCount();
    double pior = 0;
    for (int column = 0; column < view->Model()->columnCount(); ++column)
        pior = std::max(pior, Elapsed([&] {
                            view->ClicarColuna(column);
                            QCoreApplication::processEvents();
                        }));
    figuras.ordenar.push_back(pior);
    view->ClicarColuna(3);  // UF
    std::unique_ptr<TZNfrmFastReport> preview;
    std::shared_ptr<TReport> report;
    bench::ResetPeakMemory();
    bench::ResidentSampler sampler;
    sampler.Start();
    QElapsedTimer clock;
    clock.start();
    TRptAnaliticoApontamento relatorio(TSessao::Instance().Chave(), TSessao::Instance().Dados().nome);
    relatorio.FLinha = true;
    relatorio.FZebrado = true;
    relatorio.FOrderBy = view->Model()->Grade().OrderBy();
    report = relatorio.Imprimir(view->Model()->Grade().Visiveis());
    preview = std::make_unique<TZNfrmFastReport>(
        TZNReport(report, TRptAnaliticoApontamento::NomeArquivo(TSessao::Instance().Chave())));
    preview->show();
    while (!preview->PageView()->HasPage() && !preview->Pronto())
        QCoreApplication::processEvents();
    figuras.primeira.push_back(clock.nsecsElapsed() / 1e6);
    while (!preview->Pronto())
        QCoreApplication::processEvents();
    figuras.todas.push_back(clock.nsecsElapsed() / 1e6);
    figuras.todasMiB = std::max(figuras.todasMiB, std::max(sampler.Stop(), bench::PeakMemoryMiB()));
    figuras.paginas = preview->PageCount();
    preview.reset();
    const QString pdf = folder + QStringLiteral("/analitico.pdf");
    bench::ResetPeakMemory();
    sampler.Start();
    figuras.pdf.push_back(Elapsed([&] { TZNReportLib::SaveToFile(*report, pdf, QStringLiteral("PDF")); }));
    figuras.pdfMiB = std::max(figuras.pdfMiB, std::max(sampler.Stop(), bench::PeakMemoryMiB()));
    if (!manterPdf.isEmpty()) {
        QFile::remove(manterPdf);
        QFile::copy(pdf, manterPdf);
    }
    QFile::remove(pdf);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegionalFormats::Apply();
    InitialiseProductIdentity();
    const bench::Argumentos argumentos = bench::LerArgumentos(app.arguments(), 3);
    const QString perfil = argumentos.perfil;
    const int repetitions = argumentos.repeticoes;
    try {
        QTemporaryDir temp;
        qputenv("VELA_HOME", QFile::encodeName(temp.path()));
        const bench::Profile profile = bench::ProfileByName(perfil);
        std::vector<bench::MovementRow> rows;
        std::fprintf(stderr, "piso F e carga do trimestre (%s)...\n", qPrintable(perfil));
        const double floor = Floor(profile, temp.path(), rows);
        bench::CreateLoadedDataFile(temp.filePath(QStringLiteral("relatorios.sipd")), profile, &rows);
        TZNDialogSeam::Install();
        TFiguras figuras;
        for (int i = 0; i < repetitions; ++i)
            UmaVez(figuras, temp.path(), argumentos.Valor(QStringLiteral("--pdf")));
        if (!TZNDialogSeam::Messages().isEmpty())
            throw Error(TZNDialogSeam::Messages().first().text);
        std::printf("perfil %s: %zu linhas geradas, %d linhas na grade, %d páginas, %d repetições; F = %.0f ms\n\n",
                    qPrintable(perfil), rows.size(), figuras.linhas, figuras.paginas, repetitions, floor);
        std::printf("| etapa | mediana (ms) | razão a F | memória máxima (MiB) |\n|---|---|---|---|\n");
        const auto linha = [floor](const char *name, const std::vector<double> &ms, long peakMiB = 0) {
            std::printf("| %s | %.0f | %.2f | %s |\n", name, Median(ms), Median(ms) / floor,
                        peakMiB > 0 ? qPrintable(QString::number(peakMiB)) : "-");
        };
        linha("ler as linhas da grade (consulta)", figuras.consulta);
        linha("abrir a grade analítica", figuras.abrir);
        linha("ordenar a grade (a coluna mais lenta)", figuras.ordenar);
        linha("primeira página na tela após OK", figuras.primeira);
        linha("todas as páginas na visualização", figuras.todas, figuras.todasMiB);
        linha("relatório inteiro exportado em PDF", figuras.pdf, figuras.pdfMiB);
        bench::CloseDataFile();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}
