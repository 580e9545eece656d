/*
 * Loads the reference tables once and turns XML names, ids and UF codes into the small numbers
 * that make up a row key. An item's number is its position in the list sorted by sequence, so the
 * sort has to come before any hash that stores positions. A last pass over the items finds the
 * nearest written ancestor of each. Two static functions convert quarter codes into running
 * numbers and back.
 */
#include "comparison/CatalogoComparacao.h"

#include "db/ZNData.h"
#include "submission/GeraXml.h"

#include <algorithm>

namespace vela {
namespace {

// Lowers the first letter and leaves the rest, ABC becoming aBC, to match the element names in the
// file.
QString PrimeiraMinuscula(const QString &id) { return id.isEmpty() ? id : id.left(1).toLower() + id.mid(1); }

}  // namespace

TCatalogoComparacao::TCatalogoComparacao()
{
    auto tipos = ZNData::CreateQuery(
        QStringLiteral("select id_tipo_contratacao, identificador_xml from tb_tipo_contratacao"), nullptr, true);
    while (tipos->Next())
        FTiposXml.insert(tipos->Value(1).toString().trimmed().toUtf8(), tipos->Value(0).toInt());
    auto segmentacoes = ZNData::CreateQuery(
        QStringLiteral("select id_segmentacao, identificacao_xml from tb_segmentacao"), nullptr, true);
    while (segmentacoes->Next())
        FSegmentacoesXml.insert(segmentacoes->Value(1).toString().trimmed().toUtf8(), segmentacoes->Value(0).toInt());
    auto ufs = ZNData::CreateQuery(QStringLiteral("select id_uf from tb_uf order by id_uf"), nullptr, true);
    while (ufs->Next()) {
        // The size is read before the push, so the number stored is the position the UF is about
        // to take, and UfNo can turn it back into the code.
        FUfs.insert(ufs->Value(0).toString().trimmed(), static_cast<int>(FListaUfs.size()));
        FListaUfs.push_back(ufs->Value(0).toString().trimmed());
    }
    auto itens =
        ZNData::CreateQuery(QStringLiteral("select id_item, id_sequencia, descricao from tb_item"), nullptr, true);
    while (itens->Next()) {
        TItemCatalogo item;
        item.id = itens->Value(0).toString().trimmed();
        item.sequencia = itens->Value(1).toString().trimmed();
        item.descricao = itens->Value(2).toString().trimmed();
        item.grupo = item.sequencia.isEmpty() ? QChar() : item.sequencia.at(0);
        FItens.push_back(std::move(item));
    }
    // Keys sort as the items do in a quadro.
    std::sort(FItens.begin(), FItens.end(),
              [](const TItemCatalogo &a, const TItemCatalogo &b) { return a.sequencia < b.sequencia; });
    QHash<QString, int> escritos;
    for (size_t i = 0; i < FItens.size(); ++i)
        if (TGeraXml::ItemEscrito(FItens[i].id))
            escritos.insert(FItens[i].sequencia, static_cast<int>(i));
    for (size_t i = 0; i < FItens.size(); ++i) {
        TItemCatalogo &item = FItens[i];
        const int indice = static_cast<int>(i);
        FItensId.insert(item.id, indice);
        FItensXml.insert(PrimeiraMinuscula(item.id).toUtf8(), indice);
        // A sequence without a dot is a level-one item, whose description names the whole group.
        if (!item.sequencia.contains(QLatin1Char('.')))
            FGrupos.insert(item.grupo, item.descricao);
        item.topo = true;
        // Cuts the sequence at its dots from the right: E.1.2.3 tries E.1.2, then E.1, then E, and
        // stops at the first one that is written. If none is, the item stays a top item with no
        // parent.
        for (qsizetype ponto = item.sequencia.lastIndexOf(QLatin1Char('.')); ponto > 0;
             ponto = item.sequencia.lastIndexOf(QLatin1Char('.'), ponto - 1)) {
            const auto pai = escritos.constFind(item.sequencia.left(ponto));
            if (pai != escritos.constEnd()) {
                item.topo = false;
                item.pai = *pai;
                break;
            }
        }
    }
}

// Numbers quarters without gaps: 202403 gives 2024 * 4 + 3 - 1 = 8098. The limit on the year keeps
// the result at 39999 or less, well within the 18 bits the key reserves for it.
int TCatalogoComparacao::OcorrenciaDoCodigo(const QString &trimestre)
{
    bool anoOk = false;
    bool periodoOk = false;
    const int ano = trimestre.left(4).toInt(&anoOk);
    const int periodo = trimestre.mid(4).toInt(&periodoOk);
    if (trimestre.size() != 6 || !anoOk || !periodoOk || periodo < 1 || periodo > 4 || ano < 1900 || ano > 9999)
        return -1;
    return ano * 4 + periodo - 1;
}

QString TCatalogoComparacao::CodigoDaOcorrencia(int ocorrencia)
{
    // Reverses the numbering: 8098 / 4 is 2024 and 8098 % 4 + 1 is 3, padded to 202403. It does no
    // checking and expects a number made by OcorrenciaDoCodigo.
    return QStringLiteral("%1%2")
        .arg(ocorrencia / 4, 4, 10, QLatin1Char('0'))
        .arg(ocorrencia % 4 + 1, 2, 10, QLatin1Char('0'));
}

}  // namespace vela
