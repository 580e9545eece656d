/*
 * Writes timing lines to stderr when an environment variable is set; the variable is read once and
 * its value kept.
 */
#include "framework/MarcasInicio.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>
#include <cstdio>

namespace vela::MarcasInicio {
namespace {

const QByteArray &Valor()
{
    static const QByteArray valor = qgetenv("VELA_TEMPOS_INICIO");
    return valor;
}

}  // namespace

void Marcar(const char *nome)
{
    if (Valor().isEmpty())
        return;
    // The clock starts at the first mark, which therefore reads about 0.0; 2500000 ns prints as
    // 2.5.
    static QElapsedTimer relogio;
    if (!relogio.isValid())
        relogio.start();
    std::fprintf(stderr, "vela-inicio %s %.1f\n", nome, relogio.nsecsElapsed() / 1e6);
    std::fflush(stderr);
}

void Pronto() { Marcar("pronta"); }

bool SairAoFicarPronto() { return Valor() == "sair"; }

}  // namespace vela::MarcasInicio
