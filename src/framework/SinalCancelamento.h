#pragma once
// The cancel request of a task that runs on another thread than the window that follows it,
// and the pause while that window asks whether to cancel: the task holds at its next check
// until the question is answered, as a task on the window's own thread does while the
// question is open.
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vela {

class TSinalCancelamento {
public:
    // Any thread.
    void Pausar();
    void Retomar();
    // Also ends a pause: the task goes on only to stop.
    void Cancelar();
    bool Cancelado() const { return FCancelado.load(std::memory_order_acquire); }
    bool Pausado() const;

    // On the task's thread, at a check point: holds while paused; true when cancelled.
    bool Verificar();

private:
    mutable std::mutex FMutex;
    std::condition_variable FMudou;
    bool FPausado = false;
    std::atomic<bool> FCancelado = false;
};

}  // namespace vela
