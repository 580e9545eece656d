#pragma once
// The open operator and quarter of a command: --operadora/--trimestre, or those kept in
// the options row. Shared by the commands that work on one quarter.
#include "cli/Cli.h"
#include "db/DBConnection.h"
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

// What a command of one quarter works on: the data file, open on the default connection,
// and the open registration's key.
struct TrimestreAberto {
    int status = Failure;  // Done, or the exit status after printing why nothing opened
    TZNConnection *conexao = nullptr;
    TChaveRegistro chave;
    explicit operator bool() const { return status == Done; }
};

// Opens --banco (or the remembered data file) and the registration of --operadora and
// --trimestre (or the remembered one) through the session: the one place the commands of
// a quarter get what they work on.
inline TrimestreAberto AbrirTrimestre(const Context &context)
{
    TrimestreAberto aberto;
    aberto.status = context.OpenDataFile();
    if (aberto.status != Done)
        return aberto;
    const TChaveRegistro chave = ChavePedida(context);
    if (chave.operadora.isEmpty() || chave.trimestre.isEmpty()) {
        context.Error(QStringLiteral("Nenhuma operadora selecionada. (use --operadora e --trimestre, ou vela operadora "
                                     "selecionar R T)"));
        aberto.status = Refused;
        return aberto;
    }
    if (!TSessao::Instance().Abrir(chave)) {
        context.Error(QStringLiteral("Operadora/trimestre não encontrado: ") + chave.operadora + QLatin1Char(' ') +
                      chave.trimestre + QStringLiteral(" (use --operadora e --trimestre)"));
        aberto.status = Refused;
        return aberto;
    }
    aberto.conexao = TZNDBConnection::GetInstance().GetConnection();
    aberto.chave = TSessao::Instance().Chave();
    return aberto;
}

}  // namespace vela::cli
