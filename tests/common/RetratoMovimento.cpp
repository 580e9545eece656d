/*
 * Flattens two tables into one sorted text map, so that a test can take it before and after an
 * operation and compare the two. Both queries list their key columns first, and the number passed
 * with them tells Retratar where the key ends and the figures begin.
 */
#include "common/RetratoMovimento.h"

#include "db/ZNData.h"

#include <QSqlRecord>
#include <QStringList>

namespace vela::test {
namespace {

// Every row of a query as "key columns" -> "other columns".
void Retratar(const QString &sql, int chaves, const QString &prefixo, std::map<QString, QString> &rows)
{
    auto query = ZNData::CreateQuery(sql, nullptr, true);
    // The driver reads the catalogue (in a transaction of its own) on every record() call.
    const int columns = query->Raw().record().count();
    while (query->Next()) {
        QStringList values;
        // A null becomes the word null, so a change between null and 0 or empty text shows.
        for (int i = 0; i < columns; ++i)
            values << (query->Value(i).isNull() ? QStringLiteral("null") : query->Value(i).toString());
        // With chaves 5 and prefix "item ", columns 1 to 8 give "item 1|2|3|4|5" -> "6|7|8". The
        // prefix keeps the two tables' keys apart; a repeated key would overwrite the earlier row.
        rows[prefixo + values.mid(0, chaves).join(QLatin1Char('|'))] = values.mid(chaves).join(QLatin1Char('|'));
    }
}

}  // namespace

std::map<QString, QString> RetratoDoMovimento()
{
    std::map<QString, QString> rows;
    Retratar(QStringLiteral("select id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, "
                            "id_trimestre_ocorrencia, id_uf, id_item, total_evento_ocorrido, "
                            "total_beneficiario_fora_perio, total_despesa_liquida, sitotal_evento_ocorrido, "
                            "sitotal_despesa_liquida, tttotal_evento_ocorrido, tttotal_despesa_liquida from "
                            "assistencial_uf"),
             7, QStringLiteral("uf "), rows);
    Retratar(QStringLiteral("select id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, id_item, "
                            "total_evento_ocorrido, total_beneficiario_fora_periodo, total_despesa_liquida from "
                            "assistencial"),
             5, QStringLiteral("item "), rows);
    return rows;
}

}  // namespace vela::test
