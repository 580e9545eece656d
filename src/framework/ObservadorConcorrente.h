#pragma once
// An observer for an operation that runs on another thread than the window showing it.
// The operation's thread writes the progress record into it; the window's thread reads the
// last record and asks for a cancel (or a pause while it asks whether to cancel) through a
// cancel signal. Neither thread touches the other's objects; the operation waits for the
// window only while it is paused.
#include "framework/SinalCancelamento.h"
#include "framework/Subject.h"

#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <mutex>

namespace vela {

class TObservadorConcorrente : public IObserver {
public:
    // `aviso` runs on the operation's thread after a record was kept, at most once every
    // `intervaloMs` (the first record and every change of stage always): it is the place to
    // post a queued notice to the window.
    explicit TObservadorConcorrente(std::function<void()> aviso = {}, int intervaloMs = 40);

    // Keeps the record, then holds the operation here while the window has it paused.
    void Update(const TSubject &subject) override;
    bool UserCanceled() override { return FSinal.Cancelado(); }

    // Any thread.
    void Cancelar() { FSinal.Cancelar(); }
    bool Cancelado() const { return FSinal.Cancelado(); }
    TSinalCancelamento &Sinal() { return FSinal; }
    // The last record kept (a copy).
    TSubjectInfo Ultimo() const;
    // How many records the operation has sent so far.
    qint64 Notificacoes() const { return FNotificacoes.load(std::memory_order_relaxed); }

private:
    void Avisar(qint32 etapa);

    mutable std::mutex FMutex;
    TSubjectInfo FUltimo;
    TSinalCancelamento FSinal;
    std::atomic<qint64> FNotificacoes = 0;
    std::function<void()> FAviso;
    int FIntervaloMs;
    QElapsedTimer FRelogio;
    qint32 FEtapaAvisada = -1;
};

}  // namespace vela
