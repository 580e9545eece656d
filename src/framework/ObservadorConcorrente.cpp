/*
 * Carries progress from an operation's thread to a window's thread. Update() copies the record
 * under a mutex, counts it, gives a notice at a limited rate and then waits while the signal is
 * paused.
 */
#include "framework/ObservadorConcorrente.h"

namespace vela {

TObservadorConcorrente::TObservadorConcorrente(std::function<void()> aviso, int intervaloMs)
    : FAviso(std::move(aviso)), FIntervaloMs(intervaloMs)
{
}

void TObservadorConcorrente::Update(const TSubject &subject)
{
    {
        std::lock_guard lock(FMutex);
        FUltimo = subject.FSubjectInfo;
        FUltimo.UserCanceled = Cancelado();
    }
    FNotificacoes.fetch_add(1, std::memory_order_relaxed);
    Avisar(subject.FSubjectInfo.GlobalPosition);
    // The mutex is free again by now, so the window can still call Ultimo() during a pause.
    FSinal.Verificar();
}

void TObservadorConcorrente::Avisar(qint32 etapa)
{
    if (!FAviso)
        return;
    // Only the operation's thread gets here, so the clock and the stage need no lock.
    const bool novaEtapa = etapa != FEtapaAvisada;
    // At 40 ms, a record 10 ms after the last notice in the same stage gives none, but Ultimo()
    // already returns it.
    if (!novaEtapa && FRelogio.isValid() && FRelogio.elapsed() < FIntervaloMs)
        return;
    FEtapaAvisada = etapa;
    FRelogio.start();
    FAviso();
}

TSubjectInfo TObservadorConcorrente::Ultimo() const
{
    std::lock_guard lock(FMutex);
    return FUltimo;
}

}  // namespace vela
