// The observer of an operation on another thread: the last record reaches the window's
// thread, a cancel asked there stops the operation at its next notification, and the
// notices to the window are spaced except at a change of stage.
#include "framework/ObservadorConcorrente.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace vela;

TEST(ObservadorConcorrente, CancelFromTheWindowStopsTheOperationOnItsThread)
{
    std::atomic<int> avisos = 0;
    TObservadorConcorrente observador([&avisos] { ++avisos; }, 1000);
    std::atomic<bool> comecou = false;
    int paradaEm = -1;
    std::thread operacao([&] {
        TSubject subject;
        subject.AddObserver(&observador);
        subject.FSubjectInfo.GlobalPosition = 1;
        for (int i = 1; i <= 1000000; ++i) {
            subject.FSubjectInfo.Position = i;
            subject.FSubjectInfo.VarText = QString::number(i);
            subject.NotifyObservers();
            comecou = true;
            if (subject.FSubjectInfo.UserCanceled) {
                paradaEm = i;
                return;
            }
            if (i == 10)
                subject.FSubjectInfo.GlobalPosition = 2;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    while (!comecou)
        std::this_thread::yield();
    EXPECT_FALSE(observador.Cancelado());
    observador.Cancelar();
    operacao.join();

    ASSERT_GT(paradaEm, 0) << "the operation saw the cancel";
    EXPECT_LT(paradaEm, 1000000);
    const TSubjectInfo ultimo = observador.Ultimo();
    EXPECT_EQ(ultimo.Position, paradaEm) << "the last record is kept";
    EXPECT_EQ(ultimo.VarText, QString::number(paradaEm));
    EXPECT_TRUE(ultimo.UserCanceled);
    EXPECT_EQ(observador.Notificacoes(), paradaEm);
    // Within the one-second spacing only the first record and the change of stage call out.
    if (paradaEm > 10)
        EXPECT_EQ(avisos.load(), 2);
    else
        EXPECT_EQ(avisos.load(), 1);
}
