/*
 * Adds to a database engine's error an explanation and, for the kinds with a known remedy, the
 * next step to take. ComDica classifies the text once: kind Outro returns unchanged, while the
 * rest goes through ComExplicacao and then receives the sentence ProximoPasso picks for that kind,
 * on a line of its own.
 */
#include "cli/DicaErro.h"

#include "db/ErroMotor.h"

namespace vela::cli {
namespace {

QString ProximoPasso(TTipoErroMotor tipo)
{
    switch (tipo) {
    case TTipoErroMotor::ArquivoAusente:
        return QStringLiteral("Para criar um arquivo de dados novo: vela banco criar ARQUIVO");
    case TTipoErroMotor::LoginRecusado:
        return QStringLiteral("Guarde o usuário e a senha do servidor com \"vela banco senha --usuario NOME < "
                              "ARQUIVO_COM_A_SENHA\" (ou informe-os em VELA_DB_USER e VELA_DB_PASSWORD).");
    case TTipoErroMotor::SemPermissao:
        return QStringLiteral("Peça ao administrador do servidor que lhe dê acesso ao arquivo de dados (vela banco "
                              "conceder USUARIO).");
    case TTipoErroMotor::ServidorInacessivel:
        return QStringLiteral("Verifique se o servidor Firebird está em execução e aceita conexões nesse endereço e "
                              "porta (RemoteBindAddress, RemoteServicePort, firewall).");
    case TTipoErroMotor::DiscoCheio:
        return QStringLiteral("Libere espaço no disco e tente novamente.");
    // Kinds without a remedy here give an empty string, which ComDica takes as nothing to append.
    default:
        return {};
    }
}

}  // namespace

QString ComDica(const QString &text)
{
    const TTipoErroMotor tipo = ClassificarErroMotor(text);
    if (tipo == TTipoErroMotor::Outro)
        return text;
    QString full = ComExplicacao(text);
    const QString passo = ProximoPasso(tipo);
    // The contains test keeps the step from appearing twice when the text already carries it.
    if (!passo.isEmpty() && !full.contains(passo))
        full += QLatin1Char('\n') + passo;
    return full;
}

}  // namespace vela::cli
