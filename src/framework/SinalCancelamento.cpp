/*
 * Holds a task at its check point with a mutex, a pause flag and a condition variable. The cancel
 * flag is atomic, so Cancelado() needs no lock.
 */
#include "framework/SinalCancelamento.h"

namespace vela {

void TSinalCancelamento::Pausar()
{
    std::lock_guard lock(FMutex);
    FPausado = true;
}

void TSinalCancelamento::Retomar()
{
    {
        std::lock_guard lock(FMutex);
        FPausado = false;
    }
    FMudou.notify_all();
}

void TSinalCancelamento::Cancelar()
{
    {
        std::lock_guard lock(FMutex);
        // Set under the same lock that ends the pause, so a task released here sees the cancel.
        FCancelado.store(true, std::memory_order_release);
        FPausado = false;
    }
    FMudou.notify_all();
}

bool TSinalCancelamento::Pausado() const
{
    std::lock_guard lock(FMutex);
    return FPausado;
}

bool TSinalCancelamento::Verificar()
{
    std::unique_lock lock(FMutex);
    FMudou.wait(lock, [this] { return !FPausado; });
    return Cancelado();
}

}  // namespace vela
