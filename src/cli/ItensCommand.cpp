// itens --contratacao C --segmentacao S: the entry list's rows of the open quarter.
#include "cli/Cli.h"
#include "cli/OpenQuarter.h"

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

// Shows the items of one contract type and segmentation in the open quarter, as a text table or as
// one JSON array. Both codes are read and checked before the quarter is opened, so wrong usage
// ends in an exception first. Next the registration may refuse the pair, and then the query runs.
// Each record goes through Tdmdb::CalcularCampos before it is formatted, and both output forms
// read their fields by name from that completed record.
int ReadCode(Args &args, const QString &option, int last)
{
    bool given = false;
    const QString text = args.Take(option, &given);
    bool ok = false;
    const int code = text.toInt(&ok);
    // A missing option, a word and a code out of range share one message. With last = 3, "0", "4"
    // and "x" are all refused.
    if (!given || !ok || code < 1 || code > last)
        throw UsageError(QStringLiteral("Informe %1 com um código de 1 a %2.").arg(option).arg(last));
    return code;
}

// A null total stays an empty text; without the test toLongLong would turn it into 0.
QString Eventos(const QSqlRecord &row)
{
    const QVariant value = row.value(QStringLiteral("TOTAL_EVENTO_OCORRIDO"));
    return value.isNull() ? QString() : ZNNumber::FormatInteger(QStringLiteral("###,###,###,###"), value.toLongLong());
}

// The expense goes out twice: as decimal text made from the cents, and as the ready text in
// vTotal_Despesa_Liquida that the table also prints.
QJsonObject ToJson(const QSqlRecord &row)
{
    QJsonObject item;
    item.insert(QStringLiteral("idItem"), row.value(QStringLiteral("ID_ITEM")).toString());
    item.insert(QStringLiteral("idSequencia"), row.value(QStringLiteral("ID_SEQUENCIA")).toString());
    item.insert(QStringLiteral("descricaoIdentada"), row.value(QStringLiteral("Descricao_Identada")).toString());
    item.insert(QStringLiteral("totalEventoOcorrido"), Eventos(row));
    item.insert(QStringLiteral("textoTotalBeneficiario"),
                row.value(QStringLiteral("Texto_Total_Beneficiario")).toString());
    item.insert(QStringLiteral("totalDespesaLiquida"),
                CentsToDecimalText(CentsFromVariant(row.value(QStringLiteral("TOTAL_DESPESA_LIQUIDA")))));
    item.insert(QStringLiteral("vTotalDespesaLiquida"), row.value(QStringLiteral("vTotal_Despesa_Liquida")).toString());
    // A null converts to 0, so it comes out as false, like any number other than 1.
    item.insert(QStringLiteral("aceitaApontamento"), row.value(QStringLiteral("ACEITA_APONTAMENTO")).toInt() == 1);
    return item;
}

int Itens(Context &context, Args &args)
{
    const int contratacao = ReadCode(args, QStringLiteral("--contratacao"), 3);
    const int segmentacao = ReadCode(args, QStringLiteral("--segmentacao"), 4);
    if (!args.Positionals().isEmpty())
        throw UsageError(QStringLiteral("Argumento inesperado: ") + args.Positionals().first());
    const TrimestreAberto aberto = AbrirTrimestre(context);
    if (!aberto)
        return aberto.status;
    // The list offers only the contract types and segmentations the registration reports.
    QString recusa = LancamentoLista::Recusa(aberto.chave, contratacao, segmentacao);
    if (!recusa.isEmpty()) {
        // The replacement changes recusa in place, which is why it is not const.
        context.Error(recusa.replace(kLineBreak, QStringLiteral("\n")));
        return Refused;
    }

    TZNQuery query;
    query.SetSQL(QStringLiteral("select * from Assistencial where id_operadora = :pid_operadora and id_trimestre = "
                                ":pid_trimestre and id_tipo_contratacao = :pid_tipo_contratacao and id_segmentacao = "
                                ":pid_segmentacao order by id_sequencia"));
    query.Bind(aberto.chave.Parametros());
    query.Bind(QStringLiteral("pid_tipo_contratacao"), contratacao);
    query.Bind(QStringLiteral("pid_segmentacao"), segmentacao);
    query.Open();
    QJsonArray rows;
    while (query.Next()) {
        // The row is a copy, so the computed fields are written to it and not to the query.
        QSqlRecord row = query.Raw().record();
        Tdmdb::CalcularCampos(row);
        if (context.json) {
            rows.append(ToJson(row));
            continue;
        }
        // A negative width aligns left and a positive one right. Longer text is not cut; it pushes
        // the later columns along.
        context.Print(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(row.value(QStringLiteral("Descricao_Identada")).toString(), -90)
                          .arg(Eventos(row), 15)
                          .arg(row.value(QStringLiteral("Texto_Total_Beneficiario")).toString(), 5)
                          .arg(row.value(QStringLiteral("vTotal_Despesa_Liquida")).toString(), 22)
                          .arg(row.value(QStringLiteral("ID_ITEM")).toString()));
    }
    // Printed once after the loop, so a query without rows still gives an "itens" array, an empty
    // one.
    if (context.json)
        context.PrintJson({{QStringLiteral("itens"), rows}});
    return Done;
}

}  // namespace

VELA_CLI_COMMAND(QStringLiteral("itens"),
                 QStringLiteral("itens --contratacao C --segmentacao S   a lista de itens com os totais"), Itens);

}  // namespace vela::cli
