// manutencao compactar | reparar
#include "cli/Cli.h"
#include "cli/CliProgress.h"

#include "backup/KRManutencaoDB.h"
#include "backup/ZNFBEFix.h"
#include "framework/Errors.h"
#include "db/KRMain.h"
#include "db/Sessao.h"
#include "framework/ZNApplication.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace vela::cli {
namespace {

// Compacts or repairs the data file named on the command line; the two commands differ just in the
// operation they pass. The path is checked first, then any question about the file must be settled
// with --confirmar, and after that the operation runs with a progress observer. Its log and
// closing message are read from the TKRManutencaoDB object afterwards, whether it succeeded or
// not.
int Run(Context &context, Args &args, TManutencaoOperacao operacao)
{
    const bool confirmed = args.TakeFlag(QStringLiteral("--confirmar"));
    const QStringList positionals = args.Positionals();
    if (positionals.size() != 1)
        throw UsageError(QStringLiteral("uso: vela manutencao compactar|reparar ARQUIVO [--confirmar]"));
    if (const auto aviso = TKRManutencaoDB::VerificarCaminho(positionals.first())) {
        context.Error(aviso->FTitulo + QStringLiteral(": ") + aviso->FTexto);
        // A path that exists but is not accepted is a refusal; one that does not exist is a
        // failure.
        return QFileInfo::exists(positionals.first()) ? Refused : Failure;
    }
    const QString path = QFileInfo(positionals.first()).absoluteFilePath();

    // The data file named by --banco (or the settings file) counts as the open one.
    TKRMain main;
    // Must run before NomeBancoDados is read below, which supplies the open file's name when
    // --banco is absent.
    main.LerINI();
    const QString aberto =
        context.banco.isEmpty() ? TSessao::Instance().NomeBancoDados() : QFileInfo(context.banco).absoluteFilePath();
    // Without a question the operation goes ahead even if --confirmar was not given.
    if (const auto pergunta = TKRManutencaoDB::Pergunta(path, operacao, aberto); pergunta && !confirmed) {
        context.Error(pergunta->FTitulo + QStringLiteral(": ") + pergunta->FTexto +
                      QStringLiteral("\n(use --confirmar para continuar)"));
        return Refused;
    }

    TZNFBEFix fbeFix;
    TKRManutencaoDB manutencao(fbeFix, context.Conexao());
    bool done = false;
    {
        CliProgress progress(context);
        manutencao.AddObserver(&progress);
        done = manutencao.Executar(path, operacao);
        // Detached before the block ends, because progress is destroyed there while manutencao
        // lives on.
        manutencao.DeleteObserver(&progress);
    }
    context.PrintJson(QJsonObject{{QStringLiteral("arquivo"), path},
                                  {QStringLiteral("sucesso"), done},
                                  {QStringLiteral("registro"), QJsonArray::fromStringList(manutencao.FMemo)}});
    // Left out with JSON, where "registro" already carries the same lines.
    if (!context.silencioso && !context.json)
        context.Print(manutencao.FMemo.join(QLatin1Char('\n')));
    const QString message = manutencao.FMensagem.FTitulo + QStringLiteral(": ") + manutencao.FMensagem.FTexto;
    if (done)
        context.Print(message);
    else
        context.Error(message);
    return done ? Done : Failure;
}

int Compactar(Context &context, Args &args) { return Run(context, args, TManutencaoOperacao::Compactar); }

int Reparar(Context &context, Args &args) { return Run(context, args, TManutencaoOperacao::Reparar); }

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("manutencao compactar"), QStringLiteral("manutencao compactar ARQUIVO [--confirmar]"),
                 Compactar);
VELA_CLI_COMMAND(QStringLiteral("manutencao reparar"), QStringLiteral("manutencao reparar ARQUIVO [--confirmar]"),
                 Reparar);

}  // namespace vela::cli
