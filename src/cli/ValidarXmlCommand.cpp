// validar-xml: checks a file against an XML schema and, for a SIP message, what no schema
// can say (hash, order of the quadros, one beneficiary count per item), as the validation
// window does.
#include "cli/Cli.h"
#include "cli/CliProgress.h"
#include "cli/InterruptGuard.h"

#include "framework/Errors.h"
#include "submission/VerificaArquivoSIP.h"
#include "submission/ZNXMLValid.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace vela::cli {
namespace {

int ValidarXml(Context &context, Args &args)
{
    // The options are taken out before the positionals are read, so the path that follows --schema
    // is not counted as a second file.
    const QString schema = args.Take(QStringLiteral("--schema"));
    const bool firstError = args.TakeFlag(QStringLiteral("--primeiro-erro"));
    const QStringList positionals = args.Positionals();
    // Exactly one file is accepted, and an argument of blanks counts as none.
    if (positionals.size() != 1 || positionals.first().trimmed().isEmpty())
        throw UsageError(QStringLiteral("Informe o arquivo que deseja validar"));
    const QString path = QFileInfo(positionals.first()).absoluteFilePath();
    // Tested before the schema, so a file that does not exist gives Failure even if --schema is
    // missing too.
    if (!QFileInfo::exists(path)) {
        context.Error(QStringLiteral("O arquivo informado não existe.") + kLineBreak + kLineBreak +
                      QStringLiteral("Arquivo: ") + path);
        return Failure;
    }
    if (schema.trimmed().isEmpty())
        throw UsageError(QStringLiteral("O arquivo XSD não foi informado. Para essa opção.") + kLineBreak +
                         QStringLiteral("A validação do XML não pode continuar"));
    TZNXMLValid validator;
    QStringList errors;
    try {
        InterruptGuard guard;
        CliProgress progress(context);
        validator.AddObserver(&progress);
        errors = ValidarArquivoEnvio(validator, path, schema, !firstError);
    } catch (const std::exception &error) {
        context.Error(QStringLiteral("Erro ao tentar validar o XML") + kLineBreak + kLineBreak + ErrorMessage(error));
        return Failure;
    }
    // Looked at before the list of errors: an interrupted check may return few errors or none, and
    // an empty list would read as a valid file.
    if (InterruptGuard::Interrupted()) {
        context.Error(QStringLiteral("A validação do XML foi cancelada."));
        return Refused;
    }
    const bool valid = errors.isEmpty();
    // One error may span several lines. Joining and splitting again gives one entry per line
    // without blank ones, so an error of two lines followed by one of a single line gives three
    // entries. The verdict comes from the errors themselves, not from these lines.
    const QStringList lines = errors.join(kLineBreak).split(kLineBreak, Qt::SkipEmptyParts);
    context.PrintJson(QJsonObject{{QStringLiteral("arquivo"), path},
                                  {QStringLiteral("valido"), valid},
                                  {QStringLiteral("erros"), QJsonArray::fromStringList(lines)}});
    if (valid) {
        context.Print(QStringLiteral("O XML foi validado com sucesso!"));
    } else {
        context.Print(QStringLiteral("Ao validar o XML foram encontrados erros que deverão ser corrigidos."));
        // With --json the lines are already in the erros array.
        if (!context.json)
            for (const QString &line : lines)
                context.Print(line);
    }
    // Refused means the file was checked and has errors; Failure is kept for a check that could
    // not be carried out.
    return valid ? Done : Refused;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("validar-xml"), QStringLiteral("validar-xml ARQUIVO --schema XSD [--primeiro-erro]"),
                 ValidarXml);

}  // namespace vela::cli
