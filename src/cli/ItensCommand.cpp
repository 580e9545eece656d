// itens --contratacao C --segmentacao S: the entry list's rows of the open quarter.
#include "cli/Cli.h"

#include "db/Money.h"
#include "db/ZNData.h"
#include "db/dmdb.h"
#include "entry/LancamentoLista.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlRecord>

namespace vela::cli {
namespace {

int ReadCode(Args &args, const QString &option, int last)
{
    bool given = false;
    const QString text = args.Take(option, &given);
    bool ok = false;
    const int code = text.toInt(&ok);
    if (!given || !ok || code < 1 || code > last)
        throw UsageError(QStringLiteral("Informe %1 com um código de 1 a %2.").arg(option).arg(last));
    return code;
}

// The open operator and quarter: --operadora/--trimestre, else the ones kept in OPCAO.
std::pair<QString, QString> RegistroAberto(const Context &context)
{
    QString operadora = context.operadora;
    QString trimestre = QString(context.trimestre).remove(QLatin1Char('/'));
    TZNQuery query;
    query.SetSQL(QStringLiteral("select id_operadora, id_trimestre from opcao where opcaoid = 1"));
    query.Open();
    if (query.Next()) {
        operadora = operadora.isEmpty() ? query.AsString(QStringLiteral("id_operadora")) : operadora;
        trimestre = trimestre.isEmpty() ? query.AsString(QStringLiteral("id_trimestre")) : trimestre;
    }
    return {operadora.remove(QLatin1Char('-')).trimmed(), trimestre.trimmed()};
}

QString Eventos(const QSqlRecord &row)
{
    const QVariant value = row.value(QStringLiteral("TOTAL_EVENTO_OCORRIDO"));
    return value.isNull() ? QString() : ZNNumber::FormatInteger(QStringLiteral("###,###,###,###"), value.toLongLong());
}

QJsonObject ToJson(const QSqlRecord &row)
{
    QJsonObject item;
    item.insert(QStringLiteral("id_item"), row.value(QStringLiteral("ID_ITEM")).toString());
    item.insert(QStringLiteral("id_sequencia"), row.value(QStringLiteral("ID_SEQUENCIA")).toString());
    item.insert(QStringLiteral("descricao_identada"), row.value(QStringLiteral("Descricao_Identada")).toString());
    item.insert(QStringLiteral("total_evento_ocorrido"), Eventos(row));
    item.insert(QStringLiteral("texto_total_beneficiario"),
                row.value(QStringLiteral("Texto_Total_Beneficiario")).toString());
    item.insert(QStringLiteral("total_despesa_liquida"),
                CentsToDecimalText(CentsFromVariant(row.value(QStringLiteral("TOTAL_DESPESA_LIQUIDA")))));
    item.insert(QStringLiteral("vtotal_despesa_liquida"),
                row.value(QStringLiteral("vTotal_Despesa_Liquida")).toString());
    item.insert(QStringLiteral("aceita_apontamento"), row.value(QStringLiteral("ACEITA_APONTAMENTO")).toInt() == 1);
    return item;
}

int Itens(Context &context, Args &args)
{
    const int contratacao = ReadCode(args, QStringLiteral("--contratacao"), 3);
    const int segmentacao = ReadCode(args, QStringLiteral("--segmentacao"), 4);
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("Argumento inesperado: ") + args.Positionals().first());
    const int opened = context.OpenDataFile();
    if (opened != Done)
        return opened;
    const auto [operadora, trimestre] = RegistroAberto(context);
    if (operadora.isEmpty() || trimestre.isEmpty()) {
        context.Error(QStringLiteral("Nenhuma operadora selecionada."));
        return Refused;
    }
    // The list offers only the contract types and segmentations the registration reports.
    QString recusa = LancamentoLista::Recusa(TChaveRegistro{operadora, trimestre}, contratacao, segmentacao);
    if (!recusa.isEmpty()) {
        context.Error(recusa.replace(kLineBreak, QStringLiteral("\n")));
        return Refused;
    }

    TZNQuery query;
    query.SetSQL(QStringLiteral("select * from Assistencial where id_operadora = :pid_operadora and id_trimestre = "
                                ":pid_trimestre and id_tipo_contratacao = :pid_tipo_contratacao and id_segmentacao = "
                                ":pid_segmentacao order by id_sequencia"));
    query.Bind(QStringLiteral("pid_operadora"), operadora);
    query.Bind(QStringLiteral("pid_trimestre"), trimestre);
    query.Bind(QStringLiteral("pid_tipo_contratacao"), contratacao);
    query.Bind(QStringLiteral("pid_segmentacao"), segmentacao);
    query.Open();
    QJsonArray rows;
    while (query.Next()) {
        QSqlRecord row = query.Raw().record();
        Tdmdb::CalcularCampos(row);
        if (context.json) {
            rows.append(ToJson(row));
            continue;
        }
        context.Print(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(row.value(QStringLiteral("Descricao_Identada")).toString(), -90)
                          .arg(Eventos(row), 15)
                          .arg(row.value(QStringLiteral("Texto_Total_Beneficiario")).toString(), 5)
                          .arg(row.value(QStringLiteral("vTotal_Despesa_Liquida")).toString(), 22)
                          .arg(row.value(QStringLiteral("ID_ITEM")).toString()));
    }
    if (context.json)
        context.PrintJson(rows);
    return Done;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("itens"),
                 QStringLiteral("itens --contratacao C --segmentacao S   a lista de itens com os totais"), Itens);

}  // namespace vela::cli
