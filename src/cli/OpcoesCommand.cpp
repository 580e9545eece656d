// opcoes [CHAVE [VALOR]]: prints the options of the data file (passwords masked) or sets one.
#include "cli/Cli.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "db/OpcaoBLL.h"
#include "db/OpcaoDAL.h"

#include <QJsonObject>
#include <QMetaProperty>
#include <QSqlField>
#include <QSqlRecord>
#include <QTextStream>
#include <cstdio>

namespace vela::cli {
namespace {

const QString kMascara = QStringLiteral("********");

bool IsPassword(const QString &name) { return TOpcaoModel::PasswordProperties().contains(name, Qt::CaseInsensitive); }

// The option's property name as declared, found ignoring case; empty when unknown.
QString PropertyName(const TOpcaoModel &model, const QString &key)
{
    const QMetaObject &meta = model.EntityMetaObject();
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta.property(i).name());
        // The JSON document's key ("pastaXml") names it too.
        if (name.compare(key.trimmed(), Qt::CaseInsensitive) == 0 ||
            ChaveJson(name).compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

// How an option is shown: flags as "S"/"N", empty ports empty, passwords masked.
QString Shown(const TOpcaoModel &model, const QString &name)
{
    const QVariant value = model.PropertyValue(name);
    if (IsPassword(name))
        return value.toString().isEmpty() && !model.SenhaIlegivel(name) ? QString() : kMascara;
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    if (value.metaType() == QMetaType::fromType<std::optional<int>>()) {
        const auto porta = value.value<std::optional<int>>();
        return porta ? QString::number(*porta) : QString();
    }
    return value.toString();
}

int Print(const Context &context, const TOpcaoModel &model, const QString &only)
{
    const QMetaObject &meta = model.EntityMetaObject();
    QJsonObject json;
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta.property(i).name());
        if (!only.isEmpty() && name != only)
            continue;
        if (context.json)
            json.insert(ChaveJson(name), Shown(model, name));
        else
            context.Print(only.isEmpty() ? QStringLiteral("%1 = %2").arg(name, -28).arg(Shown(model, name))
                                         : Shown(model, name));
    }
    if (context.json)
        context.PrintJson(json);
    return Done;
}

// "-" reads the value from the standard input, so that a password stays off the command line.
QString ReadValue(const QString &value)
{
    if (value != QLatin1String("-"))
        return value;
    QTextStream in(stdin);
    return in.readLine();
}

// A flag is given as S or N (SIM, NAO, TRUE, FALSE too; empty is N): any other word would be
// stored as N.
bool IsFlagText(const QString &value)
{
    static const QStringList flags{QStringLiteral("S"),    QStringLiteral("N"),   QStringLiteral("SIM"),
                                   QStringLiteral("NAO"),  QStringLiteral("NÃO"), QStringLiteral("TRUE"),
                                   QStringLiteral("FALSE")};
    return value.trimmed().isEmpty() || flags.contains(value.trimmed().toUpper());
}

// The value converted by the option's own type, as a row read from the table would be.
void Assign(TOpcaoModel &model, const QString &name, const QString &value)
{
    if (model.PropertyValue(name).metaType() == QMetaType::fromType<bool>() && !IsFlagText(value))
        throw UsageError(QStringLiteral("Valor inválido para ") + name + QStringLiteral(": ") + value +
                         QStringLiteral("\nInforme S ou N."));
    QSqlRecord row;
    row.append(QSqlField(name, QMetaType(QMetaType::QString)));
    if (!value.isEmpty())
        row.setValue(0, value);
    try {
        model.GetValuesFromDataset(row);
    } catch (const vela::Error &error) {
        throw UsageError(QStringLiteral("Valor inválido para ") + name + QStringLiteral(": ") + value +
                         QLatin1Char('\n') + error.message());
    }
    if (name == QLatin1String("HabilitarSMTP") && !model.HabilitarSMTP)
        TOpcaoBLL::DesabilitarSMTP(model);
    model.SenhasIlegiveis.remove(name);  // a password given now replaces one unreadable here
}

int Opcoes(Context &context, Args &args)
{
    const QStringList positionals = args.Positionals();
    if (positionals.size() > 2)
        throw UsageError(QStringLiteral("Uso: opcoes [CHAVE [VALOR]]"));
    const int opened = context.OpenDataFile();
    if (opened != Done)
        return opened;
    const TOpcaoDAL dal;
    if (positionals.size() < 2) {
        TOpcaoModel model;
        TOpcaoBLL::GetDefaultValues(model, TSessao::Instance().Chave());
        model = dal.Get().value_or(model);
        const QString name = positionals.isEmpty() ? QString() : PropertyName(model, positionals.first());
        if (!positionals.isEmpty() && name.isEmpty())
            throw UsageError(QStringLiteral("Opção desconhecida: ") + positionals.first());
        for (const QString &aviso : TOpcaoBLL::AvisosSenhas(model))
            context.Error(aviso);
        return Print(context, model, name);
    }

    TOpcaoModel model = dal.GetOrCreate(TSessao::Instance().Chave());
    const QString name = PropertyName(model, positionals.first());
    if (name.isEmpty() || name == QLatin1String("OpcaoID"))
        throw UsageError(QStringLiteral("Opção desconhecida: ") + positionals.first());
    // The remembered registration is chosen among the registrations, never typed in.
    if (name == QLatin1String("Id_Operadora") || name == QLatin1String("Id_Trimestre"))
        throw UsageError(QStringLiteral("A operadora e o trimestre são escolhidos com \"vela operadora selecionar R "
                                        "T\"; ") +
                         name + QStringLiteral(" não foi alterado."));
    Assign(model, name, ReadValue(positionals.at(1)));
    const TZNAlertList alerts = TOpcaoBLL::Verificar(model);
    if (alerts.HasError()) {
        context.Alertas(alerts);
        return Refused;
    }
    dal.Save(model);
    if (!context.silencioso)
        Print(context, model, name);
    return Done;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("opcoes"),
                 QStringLiteral("opcoes [CHAVE [VALOR]]   mostra as opções (senhas mascaradas) ou altera uma; "
                                "VALOR \"-\" lê da entrada padrão"),
                 Opcoes);

}  // namespace vela::cli
