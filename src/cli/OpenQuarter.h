#pragma once
// The open operator and quarter of a command: --operadora/--trimestre, or those kept in
// the options row. Shared by the commands that work on one quarter.
#include "cli/Cli.h"
#include "db/Sessao.h"

namespace vela::cli {

// The registration a command asks for: the options given, the remembered ones for the rest.
inline TChaveRegistro ChavePedida(const Context &context)
{
    // "12345-6" and "2014/02" are accepted as they are shown.
    TChaveRegistro chave = TChaveRegistro::DoTexto(context.operadora, context.trimestre);
    if (chave.operadora.isEmpty() || chave.trimestre.isEmpty()) {
        const TChaveRegistro lembrada = TSessao::ChaveLembrada();
        if (chave.operadora.isEmpty())
            chave.operadora = lembrada.operadora;
        if (chave.trimestre.isEmpty())
            chave.trimestre = lembrada.trimestre;
    }
    return chave;
}

// Opens the registration through the session; prints why not and returns false otherwise.
inline bool AbrirOperadoraTrimestre(const Context &context)
{
    const TChaveRegistro chave = ChavePedida(context);
    if (TSessao::Instance().Abrir(chave))
        return true;
    context.Error(QStringLiteral("Operadora/trimestre não encontrado: ") + chave.operadora + QLatin1Char(' ') +
                  chave.trimestre + QStringLiteral(" (use --operadora e --trimestre)"));
    return false;
}

}  // namespace vela::cli
