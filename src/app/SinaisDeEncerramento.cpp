#include "app/SinaisDeEncerramento.h"

#include "framework/SinaisDeTermino.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace vela {
namespace {

int pipeDeSinais[2] = {-1, -1};
int codigoPedido = 0;

// In the watching thread: hands the signal's number to the event loop.
void AoReceber(int sinal)
{
    const unsigned char numero = static_cast<unsigned char>(sinal);
    if (write(pipeDeSinais[1], &numero, 1) != 1)
        SinaisDeTermino::Terminar(sinal);
}

}  // namespace

void TSinaisDeEncerramento::Instalar()
{
    if (pipeDeSinais[0] >= 0 || pipe2(pipeDeSinais, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    SinaisDeTermino::Vigiar(AoReceber);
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
        codigoPedido = codigo;
        QObject::connect(repeticao, &QTimer::timeout, repeticao, [codigo] { QCoreApplication::exit(codigo); });
        repeticao->start();
        QCoreApplication::exit(codigo);
    });
}

int TSinaisDeEncerramento::CodigoDeSaida(int resultado) { return codigoPedido != 0 ? codigoPedido : resultado; }

}  // namespace vela
