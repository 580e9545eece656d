/*
 * Turns the ending signals into ordinary calls. Vigiar() blocks them and starts a detached thread
 * that waits with sigwait() and runs the callback; Terminar() undoes the blocking and raises the
 * signal again.
 */
#include "framework/SinaisDeTermino.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace vela::SinaisDeTermino {
namespace {

constexpr int kSinais[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t Conjunto()
{
    sigset_t conjunto;
    sigemptyset(&conjunto);
    for (const int sinal : kSinais)
        sigaddset(&conjunto, sinal);
    return conjunto;
}

// Never runs: the signals stay blocked and are taken by the watching thread.
void Ignorado(int) {}

void DesbloquearNoFilho()
{
    const sigset_t conjunto = Conjunto();
    pthread_sigmask(SIG_UNBLOCK, &conjunto, nullptr);
}

}  // namespace

void Vigiar(void (*aoReceber)(int sinal))
{
    for (const int sinal : kSinais) {
        struct sigaction acao {};
        // A handler rather than SIG_IGN: exec resets a handled signal to its default, while an
        // ignored one would stay ignored.
        acao.sa_handler = Ignorado;
        sigemptyset(&acao.sa_mask);
        sigaction(sinal, &acao, nullptr);
    }
    const sigset_t conjunto = Conjunto();
    pthread_sigmask(SIG_BLOCK, &conjunto, nullptr);
    // The mask survives fork and exec, so the child has to unblock the signals itself.
    pthread_atfork(nullptr, nullptr, DesbloquearNoFilho);
    std::thread([aoReceber] {
        const sigset_t sinais = Conjunto();
        for (;;) {
            int sinal = 0;
            if (sigwait(&sinais, &sinal) == 0)
                aoReceber(sinal);
        }
    }).detach();
}

void Terminar(int sinal)
{
    // Restored before unblocking, or the empty handler would swallow the signal.
    std::signal(sinal, SIG_DFL);
    const sigset_t conjunto = Conjunto();
    pthread_sigmask(SIG_UNBLOCK, &conjunto, nullptr);
    std::raise(sinal);
    // Reached only if raise() returns; SIGTERM (15) then gives 143.
    std::_Exit(128 + sinal);
}

}  // namespace vela::SinaisDeTermino
