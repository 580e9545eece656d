// importar ARQUIVO [--xml] [--cabecalho] [--continuacao] [--subtrair]: loads the movement of
// the open quarter from a delimited file or a submission file, then recalculates the totals.
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"
#include "cli/OpenQuarter.h"

#include "db/ArquivoComum.h"
#include "db/Faixas.h"
#include "db/OpcaoDAL.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"
#include "framework/ZNTextFile.h"
#include "import/ImportaMovimento.h"
#include "import/ImportacaoExecucao.h"
#include "import/ImportaMovimentoValidacao.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace vela::cli {
namespace {

QString Status(int imagem)
{
    return imagem == 1 ? QStringLiteral("Erro") : imagem == 0 ? QStringLiteral("Aviso") : QStringLiteral("Correto");
}

// The error review: the refused lines with their messages, then the counts.
void MostrarRevisao(const Context &context)
{
    const auto linhas = TImportacaoExecucao::Revisao(TImportacaoExecucao::TFiltro::SomenteErros);
    const int erros = TImportacaoExecucao::ContarImagem(1);
    const int avisos = TImportacaoExecucao::ContarImagem(0);
    if (context.json) {
        QJsonArray rows;
        for (const TLinhaRevisao &l : linhas)
            rows.append(QJsonObject{{QStringLiteral("linha"), l.Linha},
                                    {QStringLiteral("situacao"), Status(l.Imagem)},
                                    {QStringLiteral("conteudoOriginal"), l.ConteudoOriginal},
                                    {QStringLiteral("erro"), l.Erro}});
        context.PrintJson(QJsonObject{{QStringLiteral("importado"), false},
                                      {QStringLiteral("linhas"), rows},
                                      {QStringLiteral("erros"), erros},
                                      {QStringLiteral("avisos"), avisos}});
        context.Print(QStringLiteral("Foram encontrados erros durante o processo de Importação."));
        return;
    }
    context.Print(QStringLiteral("Foram encontrados erros durante o processo de Importação."));
    for (const TLinhaRevisao &l : linhas) {
        context.Print(QStringLiteral("Linha ") + ZNNumber::FormatInteger(QStringLiteral("###,##0"), l.Linha) +
                      QStringLiteral(" [") + Status(l.Imagem) + QStringLiteral("] ") + l.ConteudoOriginal);
        for (const QString &mensagem : l.Erro.split(kLineBreak))
            context.Print(QStringLiteral("    ") + mensagem);
    }
    context.Print(QStringLiteral("Erros: ") + ZNNumber::FormatInteger(QStringLiteral("###,##0"), erros) +
                  QStringLiteral("  Avisos: ") + ZNNumber::FormatInteger(QStringLiteral("###,##0"), avisos));
}

int Importar(Context &context, Args &args)
{
    const bool xml = args.TakeFlag(QStringLiteral("--xml"));
    const bool cabecalho = args.TakeFlag(QStringLiteral("--cabecalho"));
    const bool continuacao = args.TakeFlag(QStringLiteral("--continuacao"));
    const bool subtrair = args.TakeFlag(QStringLiteral("--subtrair"));
    const QStringList positionals = args.Positionals();
    if (positionals.size() != 1 || positionals.first().trimmed().isEmpty())
        throw UsageError(QStringLiteral("uso: importar ARQUIVO [--xml] [--cabecalho] [--continuacao] [--subtrair]"));
    const QString arquivo = QFileInfo(positionals.first().trimmed()).absoluteFilePath();
    if (!QFileInfo::exists(arquivo)) {
        context.Error(QStringLiteral("O arquivo \"") + arquivo + QStringLiteral("\" não foi encontrado !"));
        return Failure;
    }
    if (const QString naoComum = MensagemArquivoNaoComum(arquivo); !naoComum.isEmpty()) {
        context.Error(naoComum);
        return Failure;
    }
    const TrimestreAberto aberto = AbrirTrimestre(context);
    if (!aberto)
        return aberto.status;
    TPedidoImportacao pedido;
    pedido.arquivo = arquivo;
    pedido.xml = xml;
    pedido.cabecalho = cabecalho;
    pedido.continuacao = continuacao;
    // Without --subtrair the stored choice holds, as the import wizard proposes it: the import
    // stores the choice it ran with, so a default of "no" would also switch the option off.
    pedido.subtrair = subtrair || TOpcaoDAL().GetSubtrairTotal(aberto.chave);
    TImportacaoExecucao execucao(aberto.chave, pedido);
    TResultadoImportacao resultado;
    try {
        InterruptGuard guard;
        CliProgress progress(context);
        resultado = execucao.Executar(&progress);
    } catch (const TErroConversao &error) {
        // A line that cannot be processed refuses the file like a line with errors.
        context.Error(error.message());
        return Refused;
    } catch (const TLinhaLongaError &error) {
        context.Error(error.message());
        return Refused;
    } catch (const ValorForaDaFaixaError &error) {
        // Sums that would not fit the data file refuse the file; nothing was stored.
        context.Error(error.message());
        return Refused;
    } catch (const std::exception &error) {
        context.Error(ErrorMessage(error));
        return Failure;
    }
    switch (resultado) {
    case TResultadoImportacao::Concluida:
        context.PrintJson(QJsonObject{{QStringLiteral("importado"), true}});
        if (!context.silencioso)
            context.Print(TImportacaoExecucao::MensagemSucesso());
        return Done;
    case TResultadoImportacao::Recusada:
        MostrarRevisao(context);
        return Refused;
    case TResultadoImportacao::Cancelada:
        context.Error(QStringLiteral("O Processo de importação foi Cancelado !"));
        return Refused;
    case TResultadoImportacao::ArquivoInvalido:
        break;
    }
    for (const QString &mensagem : execucao.Mensagens())
        context.Error(mensagem);
    // A submission file of another operator or kind, or a file without movement, is refused;
    // an unreadable file is a failure.
    const bool vazio = execucao.Mensagens().contains(TImportaMovimento::MensagemArquivoVazio());
    return pedido.xml || vazio ? Refused : Failure;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("importar"),
                 QStringLiteral("importar ARQUIVO [--xml] [--cabecalho] [--continuacao] [--subtrair]"), Importar);

}  // namespace vela::cli
