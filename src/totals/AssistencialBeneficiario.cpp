/*
 * Rebuilds the assistencial_beneficiario table from the rows of assistencial_uf and reads single
 * figures back from it. The first function empties the table and copies the distinct positive
 * figures of one registration; the second looks up one full key. A lookup therefore finds
 * something only for the registration of the latest rebuild.
 */
#include "totals/AssistencialBeneficiario.h"

#include "db/ZNData.h"
#include "framework/Errors.h"

#include <cmath>

namespace vela {
void GeraTabelaAssistencial_Beneficiario(const TChaveRegistro &chave)
{
    // There is no where clause: the table holds one registration at a time, and rows of another
    // one are discarded too.
    ZNData::Execute(QStringLiteral("delete from assistencial_beneficiario"));
    // The figure is part of the distinct, so UFs repeating it collapse: SP 120 and RJ 120 give one
    // row, while 120 and 130 give two rows with the same key. Null and zero figures fail the > 0
    // test and are not copied.
    auto rows = ZNData::CreateQuery(QStringLiteral(
        "select distinct id_operadora, id_trimestre, id_item, id_trimestre_ocorrencia, id_tipo_contratacao, "
        "id_segmentacao, total_beneficiario_fora_perio from assistencial_uf where id_operadora = :pid_operadora and "
        "id_trimestre = :pid_trimestre and total_beneficiario_fora_perio > 0 order by id_operadora, id_trimestre, "
        "id_item"));
    rows->Bind(chave.Parametros());
    rows->Open();
    auto insert = ZNData::CreateQuery(QStringLiteral(
        "insert into assistencial_beneficiario (id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, "
        "id_trimestre_ocorrencia, id_item, total_beneficiario_fora_perio) values (:pid_operadora, :pid_trimestre, "
        ":ptipo, :pseg, :pocorrencia, :pid_item, :pbenef)"));
    while (rows->Next()) {
        // By position: the driver reads column metadata from the catalogue on each lookup by name.
        const QString ocorrencia = rows->Value(3).toString();
        const int tipo = rows->Value(4).toInt();
        const int segmentacao = rows->Value(5).toInt();
        const QString item = rows->Value(2).toString();
        insert->Bind(chave.Parametros());
        insert->Bind(QStringLiteral("ptipo"), tipo);
        insert->Bind(QStringLiteral("pseg"), segmentacao);
        insert->Bind(QStringLiteral("pocorrencia"), ocorrencia);
        insert->Bind(QStringLiteral("pid_item"), item);
        // Rounds to a whole number, halves away from zero: 12.5 is stored as 13.
        insert->Bind(QStringLiteral("pbenef"), std::llround(rows->Value(6).toDouble()));
        try {
            insert->ExecSQL();
        } catch (const DatabaseError &error) {
            // The database message alone would not tell which row failed, so the key is put in
            // front of it. The throw ends the copy midway; undoing the rows already inserted is
            // left to the caller's transaction.
            throw Error(QStringLiteral("Erro ao tentar gerar a tabela Assistencial_Beneficiario") + kLineBreak +
                        QStringLiteral("Trimestre Ocorrência:") + ocorrencia + kLineBreak +
                        QStringLiteral("Tipo Contratação:") + QString::number(tipo) + kLineBreak +
                        QStringLiteral("Segmentação: ") + QString::number(segmentacao) + kLineBreak +
                        QStringLiteral("ID Item: ") + item + kLineBreak + kLineBreak + error.message());
        }
    }
}

qint64 ObtemAssistencial_Beneficiario(const TChaveRegistro &chave, const QString &ID_Trimestre_ocorrencia,
                                      int nId_tipo_contratacao, const QString &cId_Item, int nId_segmentacao)
{
    const QVariant value = ZNData::Scalar(
        QStringLiteral("select total_beneficiario_fora_perio from assistencial_beneficiario where id_operadora = "
                       ":pid_operadora and id_trimestre = :pid_trimestre and id_tipo_contratacao = :ptipo and "
                       "id_segmentacao = :pseg and id_trimestre_ocorrencia = :pocorrencia and id_item = :pid_item"),
        chave.Parametros({{QStringLiteral("ptipo"), nId_tipo_contratacao},
                          {QStringLiteral("pseg"), nId_segmentacao},
                          {QStringLiteral("pocorrencia"), ID_Trimestre_ocorrencia},
                          {QStringLiteral("pid_item"), cId_Item}}));
    // An invalid value means no row matched. Since zero figures are not copied, 0 is the normal
    // answer for a key without beneficiaries.
    return value.isValid() ? value.toLongLong() : 0;
}

}  // namespace vela
