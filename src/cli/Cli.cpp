#include "cli/Cli.h"

#include "cli/CliProgress.h"
#include "db/BancoServidor.h"
#include "framework/Errors.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "submission/GeraXmlRecuperacao.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vela::cli {

QString Args::Take(const QString &name, bool *found)
{
    QString value;
    bool seen = false;
    for (int i = 0; i < FArgs.size();) {
        if (FArgs.at(i) == name) {
            if (i + 1 >= FArgs.size())
                throw UsageError(QStringLiteral("A opção ") + name + QStringLiteral(" precisa de um valor."));
            value = FArgs.at(i + 1);
            seen = true;
            FArgs.remove(i, 2);
        } else {
            ++i;
        }
    }
    if (found)
        *found = seen;
    return value;
}

QStringList Args::TakeAll(const QString &name)
{
    QStringList values;
    for (int i = 0; i < FArgs.size();) {
        if (FArgs.at(i) == name) {
            if (i + 1 >= FArgs.size())
                throw UsageError(QStringLiteral("A opção ") + name + QStringLiteral(" precisa de um valor."));
            values << FArgs.at(i + 1);
            FArgs.remove(i, 2);
        } else {
            ++i;
        }
    }
    return values;
}

bool Args::TakeFlag(const QString &name)
{
    const bool present = FArgs.contains(name);
    FArgs.removeAll(name);
    return present;
}

QStringList Args::Positionals() const
{
    for (const QString &arg : FArgs) {
        if (arg.startsWith(QLatin1String("--")))
            throw UsageError(QStringLiteral("Opção desconhecida: ") + arg);
    }
    return FArgs;
}

void Context::Print(const QString &text) const
{
    if (progress)
        progress->Clear();
    out << text << '\n';
    out.flush();
}

void Context::Error(const QString &text) const
{
    if (progress)
        progress->Clear();
    QString plain = text;
    err << plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    err.flush();
}

void Context::PrintJson(const QJsonValue &value) const
{
    if (progress)
        progress->Clear();
    QJsonDocument document;
    if (value.isArray())
        document.setArray(value.toArray());
    else
        document.setObject(value.toObject());
    out << QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    out.flush();
}

int Context::OpenDataFile(const QString &path) const
{
    TKRMain main;
    main.LerINI();
    QString file = path.isEmpty() ? banco : path;
    if (!file.isEmpty())
        TSessao::Instance().DefinirBancoDados(CaminhoCompleto(file));
    try {
        if (!main.AbrirBancoDados()) {
            Error(main.RefusalTitle + QStringLiteral(": ") + main.RefusalText);
            main.FecharArquivo();
            return Refused;
        }
        QStringList sobras = main.FSobras;
        const QVariant pastaXml = ZNData::Scalar(QStringLiteral("select pasta_xml from opcao where opcaoid = 1"));
        sobras << GeraXmlRecuperacao::Concluir(
            {QFileInfo(TSessao::Instance().NomeBancoDados()).absolutePath(), pastaXml.toString()});
        if (!silencioso) {
            for (const QString &sobra : std::as_const(sobras))
                Error(sobra);
        }
    } catch (const std::exception &error) {
        Error(ErrorMessage(error));
        return Failure;
    }
    return Done;
}

bool RegisterCommand(Command command)
{
    const_cast<std::vector<Command> &>(Commands()).push_back(std::move(command));
    return true;
}

const std::vector<Command> &Commands()
{
    static std::vector<Command> commands;
    return commands;
}

}  // namespace vela::cli
