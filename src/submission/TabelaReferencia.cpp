/*
 * Reads the three segmentation strings of one registration from table operadora and turns each
 * into four 0/1 flags, one row per contract type. One index picks both the label and the query
 * column, so the two lists must keep the same order.
 */
#include "submission/TabelaReferencia.h"

#include "db/ZNData.h"

namespace vela {

std::array<int, 4> SegmentacoesDeclaradas(const QString &texto)
{
    // "sN" gives {1, 0, 0, 0}: the last two positions lie past the end of the text.
    std::array<int, 4> flags{};
    const QString upper = texto.toUpper();
    for (int i = 0; i < 4; ++i)
        flags[static_cast<size_t>(i)] = i < upper.size() && upper.at(i) == QLatin1Char('S') ? 1 : 0;
    return flags;
}

std::vector<TLinhaReferencia> TabelaReferenciaGeracao(const TChaveRegistro &chave)
{
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select individual_familiar_segmentacao, coletivo_empresarial_segmentaca, coletivo_por_adesao_segmentacao "
        "from operadora where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre"));
    const QVariantMap parametros = chave.Parametros();
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        query->Bind(it.key(), it.value());
    query->Open();
    // Without a row no column is read; the empty text passed instead yields zeros.
    const bool existe = query->Next();
    std::vector<TLinhaReferencia> linhas;
    const QString tipos[] = {QStringLiteral("Individual ou Familiar"), QStringLiteral("Coletivo Empresarial"),
                             QStringLiteral("Coletivo por Adesão")};
    for (int i = 0; i < 3; ++i)
        linhas.push_back({tipos[i], SegmentacoesDeclaradas(existe ? query->Value(i).toString() : QString())});
    return linhas;
}

}  // namespace vela
