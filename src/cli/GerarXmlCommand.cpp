// gerar-xml: the SIP submission file of the open operator and quarter, as the generation
// dialog produces it, with the validation first and the file check afterwards when --schema
// names a schema or the stored option asks for it (then against the agency's schema).
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"
#include "cli/OpenQuarter.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "submission/EnderecosANS.h"
#include "submission/GeraXmlDialogo.h"
#include "submission/VerificaArquivoSIP.h"
#include "submission/ZNXMLValid.h"
#include "db/Sessao.h"

#include <QFileInfo>
#include <QJsonObject>

namespace vela::cli {
namespace {

QString Terminal(QString text) { return text.replace(kLineBreak, QStringLiteral("\n")); }

int VerificarSchema(const Context &context, const QString &arquivo, const QString &schema)
{
    TZNXMLValid validator;
    QStringList erros;
    try {
        erros = ValidarArquivoEnvio(validator, arquivo, schema, true);
    } catch (const std::exception &error) {
        context.Error(Terminal(QStringLiteral("Erro ao tentar validar os schemas do xml.") + kLineBreak + kLineBreak +
                               ErrorMessage(error)));
        return Failure;
    }
    if (erros.isEmpty())
        return Done;
    context.Error(QStringLiteral("Ao validar o XML foram encontrados erros que deverão ser corrigidos."));
    for (const QString &line : erros.join(kLineBreak).split(kLineBreak, Qt::SkipEmptyParts))
        context.Error(line);
    return Refused;
}

int GerarXml(Context &context, Args &args)
{
    bool pastaDada = false;
    const QString pasta = args.Take(QStringLiteral("--pasta"), &pastaDada);
    bool sequencialDado = false;
    const QString sequencial = args.Take(QStringLiteral("--sequencial"), &sequencialDado);
    const bool semValidar = args.TakeFlag(QStringLiteral("--sem-validar"));
    const QString schema = args.Take(QStringLiteral("--schema"));
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("uso: gerar-xml --pasta DIR [--sequencial N] [--sem-validar] [--schema XSD]"));
    bool numero = true;
    const int valorSequencial = sequencialDado ? sequencial.trimmed().toInt(&numero) : 0;
    if (!numero)
        throw UsageError(QStringLiteral("--sequencial: número inválido: ") + sequencial);
    const TrimestreAberto aberto = AbrirTrimestre(context);
    if (!aberto)
        return aberto.status;

    const TChaveRegistro &chave = aberto.chave;
    TGeraXmlDialogo view(chave);
    view.Opcoes(QStringLiteral("Carregar"));
    // Without --pasta the folder of the last generation is used, as the dialog proposes it.
    if (pastaDada)
        view.PastaXml = pasta.trimmed().isEmpty() ? pasta : QFileInfo(pasta).absoluteFilePath();
    view.EnviarXMLSemValidar = view.EnviarXMLSemValidar || semValidar;
    view.Sequencial = sequencialDado ? valorSequencial : TGeraXmlDialogo::ProximoSequencial(chave);
    view.NomeArquivoXml = TGeraXmlDialogo::NomeArquivoProposto(chave.operadora, chave.trimestre, view.Relogio());
    TResultadoDialogo saida;
    try {
        InterruptGuard guard;
        CliProgress progress(context);
        TValidacaoMovimentoPrevia validacao(chave, &progress);
        saida = view.BtnOKClick(validacao, &progress);
    } catch (const std::exception &error) {
        context.Error(Terminal(ErrorMessage(error)));
        return Failure;
    }
    for (const QString &recuperado : saida.recuperados)
        context.Error(Terminal(recuperado));
    // A Ctrl-C after the send was recorded changes nothing: the file is there.
    const bool gerado = saida.resultado == TResultadoGeracao::Gerado;
    if (!gerado && (InterruptGuard::Interrupted() || saida.resultado == TResultadoGeracao::Cancelado)) {
        context.Error(QStringLiteral("Geração do XML cancelada pelo usuário.") + QStringLiteral("\n") +
                      QStringLiteral("O arquivo não foi gerado."));
        return Refused;
    }
    if (saida.aviso) {
        context.Error(Terminal(saida.aviso->mensagem));
        return Refused;
    }
    for (const QString &aviso : saida.avisosNivel)
        context.Error(Terminal(aviso));
    context.PrintJson(
        QJsonObject{{QStringLiteral("arquivo"), saida.arquivo}, {QStringLiteral("sequencial"), view.Sequencial - 1}});
    context.Print(Terminal(saida.mensagem.mensagem));
    // The schema given, or the agency's when the stored option asks for the check after generating.
    const QString esquema = !schema.trimmed().isEmpty() ? schema : view.ValidarXML ? EnderecoSchemaSIP() : QString();
    if (esquema.isEmpty() || !gerado)
        return Done;
    return VerificarSchema(context, saida.arquivo, esquema);
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("gerar-xml"),
                 QStringLiteral("gerar-xml --pasta DIR [--sequencial N] [--sem-validar] [--schema XSD]"), GerarXml);

}  // namespace vela::cli
