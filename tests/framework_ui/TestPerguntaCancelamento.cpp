// The question before cancelling work that runs on another thread: the work holds while it
// is open, "Sim" cancels before the user is told, "Não" lets it go on, and a question still
// open when the work ends closes without effect.
#include "framework/ObservadorConcorrente.h"
#include "framework/ui/ZNFrmProgress.h"
#include "framework/ui/ZNWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace vela {
namespace {

// Work that notifies its observer at every turn until it is cancelled.
class TrabalhoEmOutraThread {
public:
    explicit TrabalhoEmOutraThread(TObservadorConcorrente &observador)
    {
        FTarefa.AddObserver(&observador);
        FThread = std::thread([this] {
            while (!FTarefa.FSubjectInfo.UserCanceled && FVoltas < 100000) {
                ++FTarefa.FSubjectInfo.Position;
                FTarefa.NotifyObservers();
                ++FVoltas;
                QThread::msleep(1);
            }
            FParou = true;
        });
    }
    ~TrabalhoEmOutraThread()
    {
        if (FThread.joinable())
            FThread.join();
    }
    int Voltas() const { return FVoltas; }
    bool Parou() const { return FParou; }
    // Turns made while `ms` pass.
    int VoltasEm(int ms) const
    {
        const int antes = FVoltas;
        QThread::msleep(ms);
        return FVoltas - antes;
    }

private:
    TSubject FTarefa;
    std::atomic<int> FVoltas = 0;
    std::atomic<bool> FParou = false;
    std::thread FThread;
};

bool Esperar(const std::function<bool()> &condicao)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > 10000)
            return false;
        QTest::qWait(5);
    }
    return true;
}

TEST(PerguntaCancelamentoTest, TheWorkHoldsWhileTheQuestionIsOpenAndTheAnswerDecides)
{
    TZNDialogSeamScope seam;
    TObservadorConcorrente observador;
    TZNFrmProgress progresso;
    progresso.Acompanhar(&observador.Sinal());
    progresso.show();
    TrabalhoEmOutraThread trabalho(observador);
    ASSERT_TRUE(Esperar([&] { return trabalho.Voltas() > 5; }));

    QMessageBox::StandardButton resposta = QMessageBox::No;
    int voltasComAPergunta = -1;
    bool canceladaAoAvisar = false;
    TZNDialogSeam::SetMessageHandler([&](const TMessageRecord &mensagem) {
        if (mensagem.kind != TMessageKind::Question) {
            canceladaAoAvisar = observador.Cancelado();
            return QMessageBox::Ok;
        }
        QThread::msleep(30);  // the work reaches its next check
        voltasComAPergunta = trabalho.VoltasEm(300);
        return resposta;
    });

    progresso.ButtonCancelar()->click();
    EXPECT_EQ(voltasComAPergunta, 0) << "the work went on under the question";
    EXPECT_FALSE(observador.Cancelado());
    EXPECT_TRUE(Esperar([&] { return trabalho.VoltasEm(50) > 0; })) << "\"Não\" did not let the work go on";

    resposta = QMessageBox::Yes;
    voltasComAPergunta = -1;
    progresso.ButtonCancelar()->click();
    EXPECT_EQ(voltasComAPergunta, 0);
    EXPECT_TRUE(canceladaAoAvisar) << "the cancel came after the message";
    EXPECT_TRUE(Esperar([&] { return trabalho.Parou(); }));
    EXPECT_TRUE(progresso.UserCanceled());
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 3);
    EXPECT_EQ(TZNDialogSeam::Messages().back().text, QStringLiteral("Processo cancelado pelo usuário."));
}

TEST(PerguntaCancelamentoTest, AQuestionStillOpenWhenTheWorkEndsClosesWithoutEffect)
{
    TObservadorConcorrente observador;
    auto *progresso = new TZNFrmProgress;
    progresso->Acompanhar(&observador.Sinal());
    progresso->show();
    const QPointer<TZNFrmProgress> vivo(progresso);
    bool perguntaAberta = false;
    // The work ends with the question open: its owner finishes the panel and frees it, as
    // the import wizard does.
    QTimer::singleShot(200, progresso, [&] {
        perguntaAberta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr;
        progresso->Finish();
        progresso->deleteLater();
    });
    // A box left open is answered "Sim" after a while, as a person would (and the test fails).
    QTimer resposta;
    QObject::connect(&resposta, &QTimer::timeout, [] {
        if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            caixa->done(QMessageBox::Yes);
    });
    resposta.start(3000);
    QElapsedTimer relogio;
    relogio.start();
    progresso->ButtonCancelar()->click();
    EXPECT_TRUE(perguntaAberta);
    EXPECT_LT(relogio.elapsed(), 2500) << "the question stayed open after the work ended";
    EXPECT_FALSE(observador.Cancelado());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(vivo);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace vela
