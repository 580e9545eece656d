// excluir-movimento [--confirmar]: wipes the movement of the open quarter and rebuilds its
// empty item structure.
#include "cli/Cli.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "import/ExcluiMovimento.h"

#include <QJsonObject>

namespace vela::cli {
namespace {

// The operator and quarter of --operadora/--trimestre, or those remembered in the options.
std::pair<QString, QString> RegistroAberto(const Context &context)
{
    QString operadora = QString(context.operadora).remove(QLatin1Char('-')).trimmed();
    QString trimestre = QString(context.trimestre).remove(QLatin1Char('/')).trimmed();
    if (operadora.isEmpty() || trimestre.isEmpty()) {
        auto options = ZNData::CreateQuery(
            QStringLiteral("select id_operadora, id_trimestre from opcao where opcaoid = 1"), nullptr, true);
        if (options->Next()) {
            operadora = operadora.isEmpty() ? options->Value(0).toString().trimmed() : operadora;
            trimestre = trimestre.isEmpty() ? options->Value(1).toString().trimmed() : trimestre;
        }
    }
    return {operadora, trimestre};
}

int ExcluirMovimento(Context &context, Args &args)
{
    const bool confirmar = args.TakeFlag(QStringLiteral("--confirmar"));
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("uso: excluir-movimento [--confirmar]"));
    const int opened = context.OpenDataFile();
    if (opened != Done)
        return opened;
    const auto [operadora, trimestre] = RegistroAberto(context);
    const QVariant found = ZNData::Scalar(
        QStringLiteral("select count(*) from operadora where id_operadora = :pop and id_trimestre = :ptri"),
        {{QStringLiteral("pop"), operadora}, {QStringLiteral("ptri"), trimestre}});
    if (operadora.isEmpty() || trimestre.isEmpty() || found.toInt() == 0) {
        context.Error(QStringLiteral("Operadora/trimestre não encontrado: ") + operadora + QLatin1Char(' ') + trimestre +
                      QStringLiteral(" (use --operadora e --trimestre)"));
        return Refused;
    }
    if (!confirmar) {
        context.Print(TExcluiMovimento::Pergunta());
        context.Print(QStringLiteral("Todos os Movimentos do Trimestre corrente serão excluídos"));
        context.Print(QStringLiteral("Use --confirmar para excluir."));
        return Done;
    }
    TZNApplication::GetInstance().SetVar(QStringLiteral("id_operadora"), operadora);
    TZNApplication::GetInstance().SetVar(QStringLiteral("id_trimestre"), trimestre);
    QString mensagem;
    try {
        mensagem = TExcluiMovimento::Excluir(operadora, trimestre);
    } catch (const std::exception &error) {
        context.Error(ErrorMessage(error));
        return Failure;
    }
    if (context.json)
        context.PrintJson(QJsonObject{{QStringLiteral("excluido"), true}, {QStringLiteral("mensagem"), mensagem}});
    else if (!context.silencioso)
        context.Print(mensagem);
    return Done;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("excluir-movimento"), QStringLiteral("excluir-movimento [--confirmar]"),
                 ExcluirMovimento);

}  // namespace vela::cli
