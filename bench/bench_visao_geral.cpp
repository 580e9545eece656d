// The overview page's benchmark, offscreen, on the loaded quarter of a profile (the movement
// imported and recalculated, validated and its file generated, untimed): the core reading every
// figure of the page, and showing the page itself (reading, tables and charts on screen).
// Prints medians and maxima.
//
// usage: vela_bench_visao_geral [--perfil referencia|pequeno] [--repeticoes N]
#include "Argumentos.h"
#include "Medidas.h"
#include "BenchFile.h"
#include "MovementProfile.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNWindows.h"
#include "overview/VisaoGeral.h"
#include "overview/ui/VisaoGeralView.h"
#include "submission/GeraXml.h"
#include "validation/TabelaErros.h"
#include "validation/ValidaMovimento.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vela;
using bench::Elapsed;
using bench::Figures;

namespace {

// What the page reads on a quarter in use: its movement, a validation run and a generated file.
void LoadQuarter(const bench::Profile &profile, const QString &folder)
{
    bench::CreateLoadedDataFile(folder + QStringLiteral("/visao.sipd"), profile);
    const TChaveRegistro chave{bench::kOperadora, profile.trimestre};
    TTabelaErros tabela;
    TValidaMovimento validacao(chave, tabela);
    validacao.Validar();
    TGeraXml generation(chave, folder + QStringLiteral("/visao.xsip"), 1);
    if (generation.GerarArquivo() != TResultadoGeracao::Gerado)
        throw Error(QStringLiteral("Geração recusada"));
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegionalFormats::Apply();
    InitialiseProductIdentity();
    const bench::Argumentos argumentos = bench::LerArgumentos(app.arguments(), 20);
    const QString perfil = argumentos.perfil;
    const int repetitions = argumentos.repeticoes;
    try {
        QTemporaryDir temp;
        qputenv("VELA_HOME", QFile::encodeName(temp.path()));
        const bench::Profile profile = bench::ProfileByName(perfil);
        std::fprintf(stderr, "carregando o trimestre (%s)...\n", qPrintable(perfil));
        LoadQuarter(profile, temp.path());
        // Message boxes would wait for a person; none is expected here.
        TZNDialogSeam::Install();
        const TChaveRegistro chave = TSessao::Instance().Chave();

        qint64 linhas = 0;
        Figures core;
        for (int i = 0; i < repetitions; ++i)
            core.ms.push_back(Elapsed([&] { linhas = VisaoGeral::Calcular(chave).linhas; }));

        Figures page;
        for (int i = 0; i < repetitions; ++i) {
            page.ms.push_back(Elapsed([&] {
                TVisaoGeralView view;
                view.resize(1200, 800);
                view.show();
                QCoreApplication::processEvents();
                if (!view.Visao() || view.Visao()->linhas != linhas)
                    throw Error(QStringLiteral("Página sem os números do trimestre"));
            }));
        }
        if (!TZNDialogSeam::Messages().isEmpty())
            throw Error(TZNDialogSeam::Messages().first().text);

        std::printf("perfil %s: %lld linhas de movimento, validado, um arquivo gerado\n\n", qPrintable(perfil),
                    static_cast<long long>(linhas));
        std::printf("| passo | mediana (ms) | máximo (ms) | vezes |\n|---|---|---|---|\n");
        bench::ImprimirLinha("ler os números da visão geral (núcleo)", core);
        bench::ImprimirLinha("mostrar a página de visão geral", page);
        bench::CloseDataFile();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}
