// cabecalho-xml: the header of a submission file, as the import wizard shows it.
#include "cli/Cli.h"

#include "db/ArquivoComum.h"
#include "framework/Errors.h"
#include "import/LeCabecalhoArquivoConferencia.h"

#include <QFileInfo>
#include <QJsonObject>

namespace vela::cli {
namespace {

// The wizard reads this many ended elements: the whole header and no more.
constexpr int kHeaderElements = 15;

// Prints whatever header fields were obtained, even when reading ends in an error, and lets the
// status tell the two cases apart.
int CabecalhoXml(Context &context, Args &args)
{
    const QStringList positionals = args.Positionals();
    // A blank name is treated as a usage error here, before it can be turned into a full path.
    if (positionals.size() != 1 || positionals.first().trimmed().isEmpty())
        throw UsageError(QStringLiteral("Informe o arquivo XML."));
    const QString path = QFileInfo(positionals.first()).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        context.Error(QStringLiteral("O arquivo não existe ") + path);
        return Failure;
    }
    if (const QString naoComum = MensagemArquivoNaoComum(path); !naoComum.isEmpty()) {
        context.Error(naoComum);
        return Failure;
    }
    TLeCabecalhoArquivoConferencia header;
    // A false result does not stop the command: the fields are still listed, then the error text
    // follows and the status is Refused.
    const bool read = header.LerCabecalhoXML(path, kHeaderElements);
    QJsonObject fields;
    for (const QString &name : TLeCabecalhoArquivoConferencia::PropertyNames()) {
        // JSON keys go through ChaveJson(), while the terminal shows the property name unchanged.
        // The lines are skipped with --json because Print() would repeat them in "mensagem".
        fields.insert(ChaveJson(name), header.Value(name));
        if (!context.json)
            context.Print(name + QStringLiteral(": ") + header.Value(name));
    }
    context.PrintJson(fields);
    if (!read)
        context.Error(header.ErrorText());
    return read ? Done : Refused;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("cabecalho-xml"), QStringLiteral("cabecalho-xml ARQUIVO"), CabecalhoXml);

}  // namespace vela::cli
