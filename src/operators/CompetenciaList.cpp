/*
 * Reads the identity of one registration by operator and quarter, and describes the columns that
 * display it.
 */
#include "operators/CompetenciaList.h"

#include "db/ZNData.h"
#include "sip/KRLib.h"

namespace vela {

std::optional<TOperadoraAberta> TCompetenciaList::Abrir(const TChaveRegistro &chave)
{
    auto query = ZNData::CreateQuery(
        QStringList{QStringLiteral("select distinct ID_Operadora, Nome, CNPJ"), QStringLiteral("FROM Operadora "),
                    QStringLiteral("where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre")});
    TKRLib::AtribuiOperadoraTrimestre(*query, chave);
    query->Open();
    // A key without a row is a normal result, not an error.
    if (!query->Next())
        return std::nullopt;
    // Values are taken by position, so the select list and the fields of TOperadoraAberta must
    // keep the same order.
    return TOperadoraAberta{query->Value(0).toString(), query->Value(1).toString(), query->Value(2).toString()};
}

std::vector<TColunaLista> TCompetenciaList::Colunas()
{
    return {{QStringLiteral("ID_Operadora"), QStringLiteral("Registro ANS"), 13, QStringLiteral("#####-#;0; ")},
            {QStringLiteral("Nome"), QStringLiteral("Razão Social"), 60, QString()},
            {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 18, QStringLiteral("##.###.###/####-##;0; ")}};
}

}  // namespace vela
