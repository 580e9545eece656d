/*
 * Answers questions about catalogue items by reading the tree out of the dotted id_sequencia text,
 * where cutting the last part gives the parent. SequenciaPai makes that cut, and
 * ObterItensNivelSuperior repeats it to climb from an item to the top, querying Assistencial at
 * each level. The display label comes from tb_item instead, with the sequence placed in front of
 * the description. The group lists are fixed in code, and the catalogue reading that builds a
 * quarter filters by them.
 */
#include "sip/ItemCatalogo.h"

#include "db/ZNData.h"
#include "framework/AlertList.h"

namespace vela::TVELALib {

// Groups may be shared: grupoDemDespMedHosp belongs to segmentations 1, 2 and 3, so its items turn
// up under each of them. Segmentation 3 holds all the groups of 2 plus grupoParto and
// grupoNascidoVivo.
QStringList GruposDaSegmentacao(int idSegmentacao)
{
    switch (idSegmentacao) {
    case 1:
        return {QStringLiteral("grupoConsultasMedicas"), QStringLiteral("grupoOutrosAtendAmbu"),
                QStringLiteral("grupoExames"), QStringLiteral("grupoTerapias"), QStringLiteral("grupoDemDespMedHosp")};
    case 2:
        return {QStringLiteral("grupoInternacoes"), QStringLiteral("grupoInterObstetricas"),
                QStringLiteral("grupoCausaInterna"), QStringLiteral("grupoDemDespMedHosp")};
    case 3:
        return {QStringLiteral("grupoInternacoes"), QStringLiteral("grupoInterObstetricas"),
                QStringLiteral("grupoParto"),       QStringLiteral("grupoCausaInterna"),
                QStringLiteral("grupoNascidoVivo"), QStringLiteral("grupoDemDespMedHosp")};
    case 4:
        return {QStringLiteral("grupoProcOdonto")};
    default:
        return {};
    }
}

QString SequenciaPai(const QString &idSequencia)
{
    const QString sequencia = idSequencia.trimmed();
    const qsizetype dot = sequencia.lastIndexOf(QLatin1Char('.'));
    // "E.01.04.02" has its last dot at index 7, which leaves "E.01.04"; "E" has no dot and gives
    // the empty text that ends the climb in ObterItensNivelSuperior.
    return dot < 0 ? QString() : sequencia.left(dot);
}

bool ObterItensNivelSuperior(const QString &cId_Operadora, const QString &cId_Trimestre, int nId_tipo_contratacao,
                             int nId_segmentacao, const QString &cId_Item, QStringList &SlItens, TZNAlertList *avisos)
{
    const QVariantMap params = TChaveRegistro{cId_Operadora, cId_Trimestre}.Parametros(
        {{QStringLiteral("pid_tipo_contratacao"), nId_tipo_contratacao},
         {QStringLiteral("pid_segmentacao"), nId_segmentacao}});
    const QString keys =
        QStringLiteral(" where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre"
                       " and id_tipo_contratacao = :pid_tipo_contratacao and id_segmentacao = :pid_segmentacao");
    QVariantMap itemParams = params;
    itemParams.insert(QStringLiteral("pid_item"), cId_Item);
    // An invalid value means that no row matched, which is how a missing item is told apart below.
    const QVariant found = ZNData::Scalar(QStringLiteral("select id_sequencia from Assistencial") + keys +
                                              QStringLiteral(" and id_item = :pid_item"),
                                          itemParams);
    if (!found.isValid()) {
        if (avisos)
            avisos->AddWarning(QStringLiteral("Erro crítico, o ítem '") + cId_Item +
                               QStringLiteral("' não foi encontrado na tabela Assistencial."));
        return false;
    }

    // The parent is the row whose sequence is the cut sequence, found by prefix and length.
    TZNQuery query;
    // Both conditions are needed: for "E.01" the prefix test alone would also accept "E.01.04",
    // which the length limit rejects, while a shorter sequence such as "E" fails the prefix test.
    query.SetSQL(QStringLiteral("select id_item from Assistencial") + keys +
                 QStringLiteral(" and Char_Length(id_sequencia) <= :plength"
                                " and substring(id_sequencia from 1 for cast(:plength as integer)) = :psequencia"
                                " order by id_sequencia"));
    // Each turn drops one level, which produces the nearest-first order: an item at "E.01.04.02"
    // looks up "E.01.04", then "E.01", then "E". A level without a row adds nothing and the climb
    // goes on.
    for (QString sequencia = SequenciaPai(found.toString()); !sequencia.isEmpty();
         sequencia = SequenciaPai(sequencia)) {
        query.Bind(params);
        query.Bind(QStringLiteral("plength"), static_cast<int>(sequencia.size()));
        query.Bind(QStringLiteral("psequencia"), sequencia);
        query.Open();
        while (query.Next()) {
            const QString item = query.AsString(QStringLiteral("id_item"));
            // The comparison ignores case, and skipping this item does not stop the climb, so its
            // own ancestors are still collected.
            if (item.compare(QStringLiteral("internacoes"), Qt::CaseInsensitive) != 0)
                SlItens << item;
        }
        query.Close();
    }
    return true;
}

QString ItemParaSequencia(const QString &Id_Item)
{
    const QVariant sequencia =
        ZNData::Scalar(QStringLiteral("select First 1 id_sequencia from assistencial where id_item = :pid_item"),
                       {{QStringLiteral("pid_item"), Id_Item}});
    return sequencia.isValid() ? sequencia.toString().toUpper() : QString();
}

QString DescricaoPorItem(const QString &ItemID)
{
    // Stands in for the description when tb_item has no row for the item.
    QString label = QStringLiteral("(") + ItemID + QStringLiteral(")");
    QString sequencia;
    TZNQuery query;
    query.SetSQL(QStringLiteral("select id_item, id_sequencia, descricao from tb_item where id_item = :pid_item"));
    query.Bind(QStringLiteral("pid_item"), ItemID);
    query.Open();
    if (query.Next()) {
        label = query.AsString(QStringLiteral("descricao"));
        sequencia = query.AsString(QStringLiteral("id_sequencia"));
    }
    // Drops the catalogue's own numbering ("1.2 ") in front of the description.
    if (label.contains(QLatin1Char('.')) && label.contains(QLatin1Char(' ')))
        label = label.mid(label.indexOf(QLatin1Char(' ')) + 1);
    label = sequencia + QStringLiteral(". ") + label;
    // Removes the zero padding of the sequence: "A.01.02. Angiologia" becomes "A.1.2. Angiologia",
    // while "A.10" keeps its zero because no digit from 1 to 9 follows it. The replacement runs
    // over the whole label, description included.
    for (int digit = 1; digit <= 9; ++digit)
        label.replace(QStringLiteral("0") + QString::number(digit), QString::number(digit));
    return label;
}

QString GetSufixoRelatorio(const TChaveRegistro &chave)
{
    return QStringLiteral("_") + chave.operadora + QStringLiteral("_") + chave.trimestre;
}

}  // namespace vela::TVELALib
