#include "app/SinaisDeEncerramento.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace vela {
namespace {

int pipeDeSinais[2] = {-1, -1};

sigset_t Sinais()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&sinais, sinal);
    return sinais;
}

// Never runs (the signals stay blocked and are taken by Vigiar), but a handler of our own
// keeps the database client from installing its one.
void Ignorado(int) {}

// Takes the signals in one thread of its own and hands their number to the event loop.
void Vigiar()
{
    const sigset_t sinais = Sinais();
    for (;;) {
        int sinal = 0;
        if (sigwait(&sinais, &sinal) != 0)
            continue;
        const unsigned char numero = static_cast<unsigned char>(sinal);
        [[maybe_unused]] const ssize_t escrito = write(pipeDeSinais[1], &numero, 1);
    }
}

// A program started from here (the file manager, a browser) gets the signals back.
void DesbloquearNoFilho()
{
    const sigset_t sinais = Sinais();
    pthread_sigmask(SIG_UNBLOCK, &sinais, nullptr);
}

}  // namespace

void TSinaisDeEncerramento::Instalar()
{
    if (pipeDeSinais[0] >= 0 || pipe2(pipeDeSinais, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    const sigset_t sinais = Sinais();
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction acao {};
        acao.sa_handler = Ignorado;
        sigemptyset(&acao.sa_mask);
        sigaction(sinal, &acao, nullptr);
    }
    // Blocked before any other thread exists, so every thread inherits the mask and only
    // the watching thread ever takes these signals.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    pthread_atfork(nullptr, nullptr, DesbloquearNoFilho);
    std::thread(Vigiar).detach();
}

void TSinaisDeEncerramento::Conectar()
{
    if (pipeDeSinais[0] < 0 || QCoreApplication::instance() == nullptr)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    auto *notificador = new QSocketNotifier(pipeDeSinais[0], QSocketNotifier::Read, app);
    // exit() ends only the event loops running at the moment (a start-up window may run one
    // of its own before the main loop starts), so it is repeated until main's loop has ended.
    auto *repeticao = new QTimer(app);
    repeticao->setInterval(50);
    QObject::connect(notificador, &QSocketNotifier::activated, notificador, [repeticao] {
        unsigned char numero = 0;
        if (read(pipeDeSinais[0], &numero, 1) != 1 || repeticao->isActive())
            return;
        const int codigo = 128 + numero;
        QObject::connect(repeticao, &QTimer::timeout, repeticao, [codigo] { QCoreApplication::exit(codigo); });
        repeticao->start();
        QCoreApplication::exit(codigo);
    });
}

}  // namespace vela
