/*
 * Recognises an engine message by fixed English fragments in its text and puts a Portuguese
 * sentence in front of it. ComExplicacao runs the whole path: ClassificarErroMotor turns the text
 * into a kind, ExplicacaoErroMotor turns the kind into a sentence, and an empty sentence lets the
 * text through unchanged. No state is kept between calls.
 */
#include "db/ErroMotor.h"

#include "framework/Errors.h"

namespace vela {

TTipoErroMotor ClassificarErroMotor(const QString &texto)
{
    // The fragment may stand anywhere and in any case, so a message wrapped in other text is still
    // recognised.
    const auto has = [&texto](const char *sinal) { return texto.contains(QLatin1String(sinal), Qt::CaseInsensitive); };
    if (has("Your user name and password are not defined"))
        return TTipoErroMotor::LoginRecusado;
    if (has("no permission for"))
        return TTipoErroMotor::SemPermissao;
    if (has("is not allowed by server configuration"))
        return TTipoErroMotor::AcessoRestrito;
    if (has("Unable to complete network request") || has("Failed to establish a connection"))
        return TTipoErroMotor::ServidorInacessivel;
    if (has("No space left on device") || has("Disk full"))
        return TTipoErroMotor::DiscoCheio;
    // A missing file and a refused one both arrive as an I/O error, so the second fragment
    // decides; "Permission denied" without "I/O error" stays Outro.
    if (has("I/O error") && has("No such file or directory"))
        return TTipoErroMotor::ArquivoAusente;
    if (has("I/O error") && has("Permission denied"))
        return TTipoErroMotor::SistemaNegou;
    return TTipoErroMotor::Outro;
}

QString ExplicacaoErroMotor(TTipoErroMotor tipo)
{
    switch (tipo) {
    case TTipoErroMotor::ArquivoAusente:
        return QStringLiteral("O arquivo de dados não existe.");
    case TTipoErroMotor::SistemaNegou:
        return QStringLiteral("O sistema não permite abrir o arquivo de dados com o seu usuário (permissão negada).");
    case TTipoErroMotor::LoginRecusado:
        return QStringLiteral("O servidor Firebird recusou o usuário e a senha.");
    case TTipoErroMotor::SemPermissao:
        return QStringLiteral("O usuário do servidor Firebird não tem permissão de acesso a este arquivo de dados.");
    case TTipoErroMotor::AcessoRestrito:
        return QStringLiteral("O servidor Firebird não serve arquivos desta pasta (DatabaseAccess na configuração do "
                              "servidor).");
    case TTipoErroMotor::ServidorInacessivel:
        return QStringLiteral("Não foi possível conectar ao servidor Firebird nesse endereço e porta.");
    case TTipoErroMotor::DiscoCheio:
        return QStringLiteral("Não há espaço livre no disco.");
    case TTipoErroMotor::Outro:
        // Leads to the empty result below, which ComExplicacao takes as nothing to add.
        break;
    }
    return {};
}

QString ComExplicacao(const QString &texto)
{
    const QString explicacao = ExplicacaoErroMotor(ClassificarErroMotor(texto));
    // The second test makes repeated calls harmless: an explained text still contains the engine's
    // fragment and would otherwise get its sentence twice.
    if (explicacao.isEmpty() || texto.contains(explicacao))
        return texto;
    return explicacao + kLineBreak + texto;
}

}  // namespace vela
