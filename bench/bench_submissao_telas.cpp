// The validation and generation screens' benchmark, offscreen, on the loaded quarter of a
// profile: validation through the engine against validation through the findings view (its
// run window on a thread of its own), and generation through the engine against the
// generation dialog's OK (its generation window on a thread of its own). While a
// screen works, a 5 ms timer measures the longest gap in the window's event loop. Prints
// medians, the ratio screen/engine and the longest gap. The generation is timed with the option
// that skips the validation before it, so that both sides do the same work.
//
// usage: vela_bench_submissao [--perfil referencia|pequeno] [--repeticoes N]
#include "Argumentos.h"
#include "Medidas.h"
#include "BenchFile.h"
#include "MovementProfile.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNWindows.h"
#include "import/ui/TarefaSegundoPlano.h"
#include "db/OpcaoDAL.h"
#include "submission/GeraXml.h"
#include "submission/GeraXmlDialogo.h"
#include "submission/ui/GeraXmlView.h"
#include "validation/TabelaErros.h"
#include "validation/ValidaMovimento.h"
#include "validation/ui/ValidaMovimentoView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vela;
using bench::Elapsed;
using bench::Median;

namespace {

// The longest time between two ticks of a 5 ms timer of the window's thread.
class GapMeter : public QObject {
public:
    GapMeter()
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] {
            if (FClock.isValid())
                FMax = std::max(FMax, FClock.nsecsElapsed() / 1e6);
            FClock.start();
        });
        FTimer.start();
    }
    double Max() const { return FMax; }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    double FMax = 0;
};

// Windows run modally by the screens: shown and waited for in an event loop, as exec() does;
// the automatic findings view is closed with its button once its run has ended.
int RunDialog(QDialog &dialog)
{
    dialog.setResult(-1);
    dialog.show();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    auto *view = qobject_cast<TValidaMovimentoView *>(&dialog);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The view's run starts from a timer and has ended when the call that ran it returns.
        const bool pronto = view ? TZNDialogSeam::Dialogs().contains(QStringLiteral("TValidaMovimentoProcessaView"))
                                 : !dialog.isVisible();
        if (pronto)
            loop.quit();
    });
    poll.start();
    loop.exec();
    if (view)
        view->BotaoFechar()->click();
    return dialog.result();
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
        std::fprintf(stderr, "carregando o trimestre (%s)...\n", qPrintable(perfil));
        bench::CreateLoadedDataFile(temp.filePath(QStringLiteral("submissao.sipd")), profile);
        TZNDialogSeam::Install();
        TZNDialogSeam::SetDialogHandler(RunDialog);
        // The generation is timed without its validation first (timed on its own above): the
        // profile's movement is not meant to be free of findings.
        TOpcaoDAL opcoes;
        TOpcaoModel opcao = opcoes.GetOrCreate(TSessao::Instance().Chave());
        opcao.Enviar_XML_Sem_Validar = true;
        opcoes.Save(opcao);
        const QString pasta = temp.path() + QStringLiteral("/xml");
        QDir().mkpath(pasta);

        std::vector<double> validacaoMotor, validacaoThread, validacaoTela, geracaoMotor, geracaoTela;
        int achados = 0;
        double lacunaValidacao = 0, lacunaGeracao = 0;
        int sequencial = 1;
        for (int i = 0; i < repetitions; ++i) {
            validacaoMotor.push_back(Elapsed([] {
                TTabelaErros tabela;
                TValidaMovimento run(TSessao::Instance().Chave(), tabela);
                run.Validar();
                if (run.OcorreuErro())
                    throw Error(run.MensagemErro());
            }));
            // The same run on a thread with a connection of its own, without a window: what the
            // screen adds beyond that is the screen's own cost.
            validacaoThread.push_back(Elapsed([&] {
                TTabelaErros tabela;
                TValidaMovimento run(TSessao::Instance().Chave(), tabela);
                TTarefaSegundoPlano tarefa;
                tarefa.IniciarComConexao([&run](TZNConnection &) { run.Validar(); });
                tarefa.Aguardar();
                achados = tabela.RecordCount();
            }));
            {
                TValidaMovimentoView view;
                view.show();
                QCoreApplication::processEvents();
                GapMeter gap;
                validacaoTela.push_back(Elapsed([&] { view.Validar(); }));
                lacunaValidacao = std::max(lacunaValidacao, gap.Max());
            }
            geracaoMotor.push_back(Elapsed([&] {
                TGeraXml geracao(TSessao::Instance().Chave(),
                                 QDir(pasta).filePath(QStringLiteral("motor_%1.xsip").arg(i)), sequencial++);
                if (geracao.GerarArquivo() != TResultadoGeracao::Gerado)
                    throw Error(QStringLiteral("Geração cancelada"));
            }));
            {
                TGeraXmlView view;
                view.show();
                QCoreApplication::processEvents();
                view.Pasta()->setText(pasta);
                TZNDialogSeam::ClearRecords();
                GapMeter gap;
                geracaoTela.push_back(Elapsed([&] { view.ButtonOK()->click(); }));
                lacunaGeracao = std::max(lacunaGeracao, gap.Max());
                sequencial = view.Sequencial()->value();
                if (view.UltimoArquivo().isEmpty())
                    throw Error(
                        QStringLiteral("A tela não gerou o arquivo: ") +
                        (TZNDialogSeam::Messages().isEmpty() ? QString() : TZNDialogSeam::Messages().first().text));
            }
        }
        std::printf("perfil %s, %d vezes, %d achados na validação\n\n| passo | motor (ms) | tela (ms) | tela/motor | "
                    "maior lacuna da "
                    "janela (ms) |\n|---|---|---|---|---|\n",
                    qPrintable(perfil), repetitions, achados);
        std::printf("| validação | %.0f | %.0f | %.2f | %.0f |\n", Median(validacaoMotor), Median(validacaoTela),
                    Median(validacaoTela) / Median(validacaoMotor), lacunaValidacao);
        std::printf("| validação numa thread com conexão própria, sem tela | %.0f | %.0f | %.2f | - |\n",
                    Median(validacaoMotor), Median(validacaoThread), Median(validacaoThread) / Median(validacaoMotor));
        std::printf("| geração | %.0f | %.0f | %.2f | %.0f |\n", Median(geracaoMotor), Median(geracaoTela),
                    Median(geracaoTela) / Median(geracaoMotor), lacunaGeracao);
        TZNDialogSeam::Uninstall();
        bench::CloseDataFile();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorMessage(error)));
        return 3;
    }
    return 0;
}
