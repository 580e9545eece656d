/*
 * Carries the change of one movement row up the item tree in two layers: the rows of
 * assistencial_uf, one per UF and quarter of occurrence, and the item rows of assistencial, summed
 * from them. TotalizaItem finds the ancestors by cutting the dotted sequence, creates the ancestor
 * rows that are lacking, writes the beneficiary figure, adds the differences, then sums the items
 * again and drops rows left at zero. The order counts, since the later steps read what the earlier
 * ones wrote. Events and expenses climb as differences, while the beneficiary figure, repeated in
 * the UF rows, is counted once per quarter of occurrence.
 */
#include "totals/TotalizaItem.h"

#include "db/Faixas.h"
#include "db/ZNData.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace vela::TVELALib {
namespace {

// Item ids used by RegraConsultas: it writes the beneficiary figure to the first and reads it from
// the other two, in this order of preference.
const QString kConsultasMedicas = QStringLiteral("consultasMedicas");
const QString kConsultasMedicasAmb = QStringLiteral("consultasMedicasAmb");
const QString kConsultaMedProntSoc = QStringLiteral("consultaMedProntSoc");

// Beneficiary figures are whole numbers, kept in a decimal column in movement rows.
qint64 WholeNumber(const QVariant &value) { return value.isNull() ? 0 : std::llround(value.toDouble()); }

// An item's total of beneficiaries: one national figure per quarter of occurrence, summed. Its
// UF rows all carry that figure; where one lacks it (0), the others' figure counts.
class TBeneficiariosPorOcorrencia {
public:
    // A quarter seen for the first time starts at 0, and the largest figure wins whatever the
    // order of the rows: UF rows with 0, 120 and 120 give 120, not 240.
    void Adicionar(const QString &ocorrencia, qint64 figura)
    {
        qint64 &national = FPorOcorrencia[ocorrencia];
        national = std::max(national, figura);
    }
    // Adds one figure per quarter of occurrence: quarters standing at 120 and 80 give 200, and no
    // rows at all give 0.
    qint64 Total() const
    {
        qint64 total = 0;
        for (const auto &[ocorrencia, figura] : FPorOcorrencia)
            total += figura;
        return total;
    }

private:
    std::map<QString, qint64> FPorOcorrencia;
};

// Key of the edited row: the registration, contract type, segmentation, quarter of
// occurrence and UF.
struct TChave {
    TChaveRegistro registro;
    int tipo = 0;
    int segmentacao = 0;
    QString ocorrencia;
    QString uf;

    // The flag has to suit the statement: kWhereK names :pid_uf, which is bound only with withUf =
    // true, while kWhereQ alone addresses the rows of all UFs and does without it.
    QVariantMap Params(bool withUf) const
    {
        QVariantMap params{{QStringLiteral("pid_tipo_contratacao"), tipo},
                           {QStringLiteral("pid_segmentacao"), segmentacao},
                           {QStringLiteral("pid_trimestre_ocorrencia"), ocorrencia}};
        if (withUf)
            params.insert(QStringLiteral("pid_uf"), uf);
        return registro.Parametros(params);
    }
    // The registration's parameters beside the item-row ones (:ptipo, :pseg, :pid_item).
    QVariantMap ParamsItem(const QString &item) const
    {
        // Quarter of occurrence and UF are left out on purpose: these parameters find the single
        // item row in assistencial and, in AtualizaItem, all the movement rows that add up to it.
        return registro.Parametros({{QStringLiteral("ptipo"), tipo},
                                    {QStringLiteral("pseg"), segmentacao},
                                    {QStringLiteral("pid_item"), item}});
    }
};

// kWhereQ selects one quarter of occurrence across all UFs, and kWhereK narrows it to one UF.
// kWhereK is built from kWhereQ at start-up, so it must stay below it.
const QString kWhereQ =
    QStringLiteral(" where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre and id_tipo_contratacao = "
                   ":pid_tipo_contratacao and id_segmentacao = :pid_segmentacao and id_trimestre_ocorrencia = "
                   ":pid_trimestre_ocorrencia");
const QString kWhereK = kWhereQ + QStringLiteral(" and id_uf = :pid_uf");

struct TItemNivel {
    QString item;
    QString sequencia;
};

// The item's sequence at C, or an empty string when the quarter has no row for it.
QString SequenciaDoItem(const TChave &k, const QString &item)
{
    // Trimmed because the text is cut at its dots and compared with "A.01" and "A.02" later, where
    // padding would spoil the match.
    return ZNData::Scalar(QStringLiteral("select id_sequencia from assistencial where id_operadora = :pid_operadora "
                                         "and id_trimestre = :pid_trimestre and id_tipo_contratacao = :ptipo and "
                                         "id_segmentacao = :pseg and id_item = :pid_item"),
                          k.ParamsItem(item))
        .toString()
        .trimmed();
}

// Ancestors of the item at C, nearest first, without `internacoes` (which never takes
// the roll-up of its sub-items).
std::vector<TItemNivel> Ancestrais(const TChave &k, QString sequencia)
{
    std::vector<TItemNivel> ancestors;
    // One query serves all levels: each pass binds a shorter :pseq and closes the result before
    // the next pass opens it again.
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select id_item, id_sequencia from assistencial where id_operadora = :pid_operadora and id_trimestre = "
        ":pid_trimestre and id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_sequencia = :pseq "
        "order by id_sequencia"));
    // Cuts the last part off the sequence until no dot is left: "A.01.02" looks up "A.01" and then
    // "A", while "A" has no ancestors. A level without a row in the quarter adds nothing, but the
    // levels above it are still visited.
    for (qsizetype dot = sequencia.lastIndexOf(QLatin1Char('.')); dot >= 0;
         dot = sequencia.lastIndexOf(QLatin1Char('.'))) {
        sequencia = sequencia.left(dot);
        query->Bind(k.registro.Parametros({{QStringLiteral("ptipo"), k.tipo},
                                           {QStringLiteral("pseg"), k.segmentacao},
                                           {QStringLiteral("pseq"), sequencia}}));
        query->Open();
        while (query->Next()) {
            const QString item = query->Value(0).toString();
            // Only this item is passed over. The loop goes on, so the ancestors above it still
            // receive the differences.
            if (item.compare(QStringLiteral("internacoes"), Qt::CaseInsensitive) != 0)
                ancestors.push_back({item, query->Value(1).toString().trimmed()});
        }
        query->Close();
    }
    return ancestors;
}

// Declared ahead because CriaLinhasAncestrais calls it before its definition.
bool PreencheBeneficiario(const TChave &k, const QString &item);

// A new ancestor row carries the ancestor's own national beneficiary figure of the quarter of
// occurrence, the one its other UF rows hold (none when they hold none): every UF row of an
// item and quarter of occurrence carries the same figure, and its sub-items' never go up.
void CriaLinhasAncestrais(const TChave &k, const std::vector<TItemNivel> &ancestors)
{
    for (const TItemNivel &ancestor : ancestors) {
        // The UF is needed for the existence check and as a value of the new row, even though the
        // insert below reads its source rows with kWhereQ, across all UFs.
        QVariantMap params = k.Params(true);
        params.insert(QStringLiteral("pid_item"), ancestor.item);
        const bool exists = ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf") + kWhereK +
                                               QStringLiteral(" and id_item = :pid_item"),
                                           params)
                                .toInt() > 0;
        // A row that is already there keeps its figures; AtualizaLinhasDaChave adds the
        // differences to it later.
        if (exists)
            continue;
        params.insert(
            QStringLiteral("pid_sequencia"),
            ZNData::Scalar(QStringLiteral("select id_sequencia from tb_assistencial where id_item = :pid_item"),
                           {{QStringLiteral("pid_item"), ancestor.item}}));
        params.insert(QStringLiteral("preporta"), PreencheBeneficiario(k, ancestor.item) ? 1 : 0);
        // max without a group by yields one row even when nothing matches, so the insert adds one
        // row in either case. With other UF rows at 50 the new row gets 50; with none, or only
        // zeros, nullif leaves null, as it does for an item that does not report beneficiaries.
        ZNData::Execute(QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                                       "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, "
                                       "total_beneficiario_fora_perio) select :pid_operadora, :pid_trimestre, "
                                       ":pid_tipo_contratacao, :pid_segmentacao, :pid_trimestre_ocorrencia, :pid_uf, "
                                       ":pid_item, :pid_sequencia, iif(:preporta = 1, nullif(max("
                                       "total_beneficiario_fora_perio), 0), null) from assistencial_uf") +
                            kWhereQ + QStringLiteral(" and id_item = :pid_item"),
                        params);
    }
}

// An item that has no row in the quarter, a null flag and a 0 all count as not reporting
// beneficiaries.
bool PreencheBeneficiario(const TChave &k, const QString &item)
{
    const QVariant flag = ZNData::Scalar(
        QStringLiteral("select preenche_beneficiario from assistencial where id_operadora = :pid_operadora and "
                       "id_trimestre = :pid_trimestre and id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and "
                       "id_item = :pid_item"),
        k.ParamsItem(item));
    return flag.isValid() && flag.toInt() != 0;
}

// Writes the national beneficiary figure into every UF row of the item at Q. The total
// column follows, so that every row keeps total = own + sub-item figure.
void GravaBeneficiario(const TChave &k, const QString &item, qint64 beneficiarios)
{
    // Without the UF, so that the update reaches the item's rows in all UFs of the quarter of
    // occurrence and keeps their figures equal.
    QVariantMap params = k.Params(false);
    params.insert(QStringLiteral("pid_item"), item);
    params.insert(QStringLiteral("pbenef"), beneficiarios);
    // A null sub-item figure counts as 0 in the total: a figure of 120 beside a null gives 120.
    // Without the coalesce the total would become null.
    ZNData::Execute(
        QStringLiteral("update assistencial_uf set total_beneficiario_fora_perio = :pbenef, "
                       "tttotal_beneficiario_fora_per = :pbenef + coalesce(sitotal_beneficiario_fora_per, 0)") +
            kWhereQ + QStringLiteral(" and id_item = :pid_item"),
        params);
}

// Adds the differences to the sub-item figures of the ancestors and recomputes the
// totals of the touched rows. The sums are made here in exact cents.
void AtualizaLinhasDaChave(const TChave &k, const QString &item, const std::vector<TItemNivel> &ancestors,
                           qint64 diffEventos, Cents diffDespesa)
{
    auto read = ZNData::CreateQuery(
        QStringLiteral("select total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida, "
                       "sitotal_evento_ocorrido, sitotal_beneficiario_fora_per, sitotal_despesa_liquida from "
                       "assistencial_uf") +
        kWhereK + QStringLiteral(" and id_item = :pid_item"));
    auto write = ZNData::CreateQuery(
        QStringLiteral("update assistencial_uf set sitotal_evento_ocorrido = :psi_evento, sitotal_despesa_liquida = "
                       ":psi_despesa, tttotal_evento_ocorrido = :ptt_evento, tttotal_beneficiario_fora_per = "
                       ":ptt_benef, tttotal_despesa_liquida = :ptt_despesa") +
        kWhereK + QStringLiteral(" and id_item = :pid_item"));
    // The edited item goes first, because the loop tells it from its ancestors by index 0.
    std::vector<QString> items{item};
    for (const TItemNivel &ancestor : ancestors)
        items.push_back(ancestor.item);
    const QVariantMap key = k.Params(true);
    for (size_t i = 0; i < items.size(); ++i) {
        read->Bind(key);
        read->Bind(QStringLiteral("pid_item"), items[i]);
        read->Open();
        // An item without a row at this key, such as the edited one after its row was deleted, has
        // nothing to update. The ancestors after it are still handled.
        if (!read->Next())
            continue;
        const bool ancestor = i > 0;
        // By position: the driver reads column metadata from the catalogue on each lookup by name.
        const QVariant siEventos = read->Value(3);
        const QVariant siDespesa = read->Value(5);
        // Only ancestors take the difference, as the item's own change is already in its saved
        // row. If events go from 5 to 8, an ancestor with 2 of its own and 10 from sub-items gets
        // 10 + 3 = 13 and a total of 15. A null sub-item figure of an ancestor starts from 0.
        const qint64 eventosSub = siEventos.toLongLong() + (ancestor ? diffEventos : 0);
        const Cents despesaSub = CentsFromVariant(siDespesa) + (ancestor ? diffDespesa : 0);
        const qint64 eventos = read->Value(0).toLongLong() + eventosSub;
        // No difference is added here: the total is the row's own figure plus the sub-item figure
        // it already holds.
        const qint64 beneficiarios = WholeNumber(read->Value(1)) + read->Value(4).toLongLong();
        const Cents despesa = CentsFromVariant(read->Value(2)) + despesaSub;
        // The values needed have been taken out by now. siEventos and siDespesa are copies, whose
        // null state still decides below between writing a number and writing null.
        read->Close();
        ConferirTotais(items[i], eventos, beneficiarios, despesa);
        ConferirInteiro(eventosSub, CampoDoItem(QStringLiteral("Quantidade nos Subítens"), items[i]));
        ConferirCentavos(despesaSub, CampoDoItem(QStringLiteral("Valor nos Subítens"), items[i]));
        write->Bind(key);
        write->Bind(QStringLiteral("pid_item"), items[i]);
        // The item's own sub-item figures are not touched: they stay as they were (null included).
        write->Bind(QStringLiteral("psi_evento"), ancestor || !siEventos.isNull() ? QVariant(eventosSub) : QVariant());
        // Same choice as for the events: an ancestor gets a number, while the edited item keeps a
        // null it had.
        if (ancestor || !siDespesa.isNull())
            write->BindCents(QStringLiteral("psi_despesa"), despesaSub);
        else
            write->BindNull(QStringLiteral("psi_despesa"));
        write->Bind(QStringLiteral("ptt_evento"), eventos);
        write->Bind(QStringLiteral("ptt_benef"), beneficiarios);
        write->BindCents(QStringLiteral("ptt_despesa"), despesa);
        write->ExecSQL();
    }
}

// Tells a missing row from a figure of 0: `found` is false only when the item has no row in the
// quarter of occurrence, and a null figure comes back as 0 with `found` true.
qint64 PrimeiroBeneficiario(const TChave &k, const QString &item, bool *found)
{
    QVariantMap params = k.Params(false);
    params.insert(QStringLiteral("pid_item"), item);
    // One row is enough because the UF rows of an item share the figure; ordering by UF makes the
    // choice repeatable.
    const QVariant row = ZNData::Scalar(QStringLiteral("select first 1 coalesce(total_beneficiario_fora_perio, 0) from "
                                                       "assistencial_uf") +
                                            kWhereQ + QStringLiteral(" and id_item = :pid_item order by id_uf"),
                                        params);
    *found = row.isValid();
    return WholeNumber(row);
}

// A carries the beneficiaries of A.01 whenever A.01 has rows at Q, and those of A.02 otherwise.
void RegraConsultas(const TChave &k, const QString &item, const QString &sequencia, qint64 beneficiarios, bool excluiu)
{
    bool found = false;
    // A delete brings no new figure, so it is looked up in the rows that are left: first those of
    // A.01 and, if that gives 0, those of A.02.
    if (excluiu) {
        const qint64 amb = PrimeiroBeneficiario(k, kConsultasMedicasAmb, &found);
        if (found)
            beneficiarios = amb;
        if (beneficiarios == 0) {
            const qint64 ps = PrimeiroBeneficiario(k, kConsultaMedProntSoc, &found);
            if (found)
                beneficiarios = ps;
        }
    }
    // Unlike the write in TotalizaItem, this one also stores a 0, so clearing the figure of A.01
    // or A.02 reaches its rows in all UFs.
    GravaBeneficiario(k, item, beneficiarios);
    // An edit of A.02 must not replace the figure A takes from A.01. With A.01 at 120 and A.02
    // saved as 80, A.02 gets 80 and A gets 120; without rows for A.01, A gets 80.
    if (sequencia == QLatin1String("A.02")) {
        const qint64 amb = PrimeiroBeneficiario(k, kConsultasMedicasAmb, &found);
        if (found)
            beneficiarios = amb;
    }
    // An update touches only existing rows, so the row of A must have been created by
    // CriaLinhasAncestrais before this.
    GravaBeneficiario(k, kConsultasMedicas, beneficiarios);
}

// Computes the item row afresh from its movement rows instead of adding a difference, so it has to
// run after the last change to the rows of assistencial_uf that affects their figures.
void AtualizaItem(const TChave &k, const QString &item)
{
    const QVariantMap params = k.ParamsItem(item);
    const QString where =
        QStringLiteral(" where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre and "
                       "id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_item = :pid_item");
    // One read gives the event and expense sums and the beneficiary total, which counts the
    // national figure once per quarter of occurrence (as ObterQuantidadeBeneficiario does),
    // for an item that reports beneficiaries: the same totals as the full recalculation.
    auto sums = ZNData::CreateQuery(QStringLiteral("select id_trimestre_ocorrencia, tttotal_evento_ocorrido, "
                                                   "tttotal_despesa_liquida, total_beneficiario_fora_perio from "
                                                   "assistencial_uf") +
                                    where + QStringLiteral(" order by id_trimestre_ocorrencia, id_uf"));
    sums->Bind(params);
    sums->Open();
    qint64 eventos = 0;
    Cents despesa = 0;
    TBeneficiariosPorOcorrencia beneficiarios;
    while (sums->Next()) {
        // The total columns already include the sub-items, so the item's own rows are enough and
        // the tree is not walked down.
        eventos += sums->Value(1).toLongLong();
        despesa += CentsFromVariant(sums->Value(2));
        beneficiarios.Adicionar(sums->Value(0).toString(), WholeNumber(sums->Value(3)));
    }
    // For example, two UF rows with 120 in one quarter of occurrence and one row with 80 in
    // another give 200. An item that does not report beneficiaries gets 0, whatever its rows hold.
    const qint64 totalBeneficiarios = PreencheBeneficiario(k, item) ? beneficiarios.Total() : 0;
    ConferirTotais(item, eventos, totalBeneficiarios, despesa);
    auto update =
        ZNData::CreateQuery(QStringLiteral("update assistencial set total_evento_ocorrido = :peventos, "
                                           "total_beneficiario_fora_periodo = :pbenef, total_despesa_liquida = "
                                           ":pdespesa") +
                            where);
    update->Bind(params);
    update->Bind(QStringLiteral("peventos"), eventos);
    update->Bind(QStringLiteral("pbenef"), totalBeneficiarios);
    update->BindCents(QStringLiteral("pdespesa"), despesa);
    update->ExecSQL();
}

// Looks at all UF rows of the quarter of occurrence, not just the edited one. All the listed
// columns must be 0: a row with a beneficiary figure stays, and so does one with a null in any of
// them, since null = 0 is not true in SQL.
void ExcluiLinhasVazias(const TChave &k, const QStringList &items)
{
    for (const QString &item : items) {
        QVariantMap params = k.Params(false);
        params.insert(QStringLiteral("pid_item"), item);
        ZNData::Execute(QStringLiteral("delete from assistencial_uf") + kWhereQ +
                            QStringLiteral(" and id_item = :pid_item and total_evento_ocorrido = 0 and "
                                           "total_beneficiario_fora_perio = 0 and total_despesa_liquida = 0 and "
                                           "sitotal_evento_ocorrido = 0 and sitotal_despesa_liquida = 0 and "
                                           "tttotal_evento_ocorrido = 0 and tttotal_despesa_liquida = 0"),
                        params);
    }
}

}  // namespace

void TotalizaItem(const TChaveRegistro &chave, int ID_tipo_contratacao, int ID_segmentacao,
                  const QString &ID_trimestre_ocorrencia, const QString &cId_uf, const QString &cId_Item,
                  qint64 nOld_Total_Evento_Ocorrido, qint64 nOld_Total_Beneficiario_fora_periodo,
                  Cents nOld_Total_Despesa_Liquida, qint64 nNew_Total_Evento_Ocorrido,
                  qint64 nNew_Total_Beneficiario_fora_periodo, Cents nNew_Total_Despesa_Liquida, bool lExcluiu)
{
    Q_UNUSED(nOld_Total_Beneficiario_fora_periodo);  // beneficiaries are not rolled up
    const TChave k{chave, ID_tipo_contratacao, ID_segmentacao, ID_trimestre_ocorrencia, cId_uf};
    const QString sequencia = SequenciaDoItem(k, cId_Item);
    // An item without a sequence in the quarter has no ancestors to update, but its own rows and
    // totals are still brought up to date.
    const std::vector<TItemNivel> ancestors =
        sequencia.isEmpty() ? std::vector<TItemNivel>{} : Ancestrais(k, sequencia);
    // Must come before the differences are added, because AtualizaLinhasDaChave passes over an
    // ancestor that has no row at this key.
    CriaLinhasAncestrais(k, ancestors);
    const bool preencheBeneficiario = PreencheBeneficiario(k, cId_Item);
    // A 0 is not spread to the other UFs here, so they keep the national figure. The write comes
    // before AtualizaLinhasDaChave, which reads the figure back to compute the total column.
    if (preencheBeneficiario && nNew_Total_Beneficiario_fora_periodo > 0)
        GravaBeneficiario(k, cId_Item, nNew_Total_Beneficiario_fora_periodo);
    // After a delete the new figures are 0, so the ancestors lose what the row had: 5 events
    // before give a difference of -5.
    AtualizaLinhasDaChave(k, cId_Item, ancestors, nNew_Total_Evento_Ocorrido - nOld_Total_Evento_Ocorrido,
                          nNew_Total_Despesa_Liquida - nOld_Total_Despesa_Liquida);
    // Uppercase, so that a sequence stored as "a.02" matches here and again inside RegraConsultas.
    const QString upper = sequencia.toUpper();
    if (preencheBeneficiario && (upper == QLatin1String("A.01") || upper == QLatin1String("A.02")))
        RegraConsultas(k, cId_Item, upper, nNew_Total_Beneficiario_fora_periodo, lExcluiu);
    QStringList touched;
    for (const TItemNivel &ancestor : ancestors)
        touched << ancestor.item;
    // The edited item joins its ancestors, as its own item row and empty rows need the same
    // treatment.
    touched << cId_Item;
    for (const QString &item : touched)
        AtualizaItem(k, item);
    // Comes last, when the figures are final. The rows it removes hold zeros in the columns
    // AtualizaItem sums, so the totals just written stay right.
    ExcluiLinhasVazias(k, touched);
}

// Counts as AtualizaItem does, through the same class, but does not ask whether the item reports
// beneficiaries: the figures in the rows are summed as they are.
qint64 ObterQuantidadeBeneficiario(const QString &cId_Operadora, const QString &cId_Trimestre, int nId_tipo_contratacao,
                                   int nId_segmentacao, const QString &cId_Item)
{
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select id_trimestre_ocorrencia, total_beneficiario_fora_perio from assistencial_uf where id_operadora = "
        ":pid_operadora and id_trimestre = :pid_trimestre and id_tipo_contratacao = :ptipo and id_segmentacao = "
        ":pseg and id_item = :pid_item order by id_trimestre_ocorrencia, id_uf"));
    query->Bind(
        TChaveRegistro{cId_Operadora, cId_Trimestre}.Parametros({{QStringLiteral("ptipo"), nId_tipo_contratacao},
                                                                 {QStringLiteral("pseg"), nId_segmentacao},
                                                                 {QStringLiteral("pid_item"), cId_Item}}));
    query->Open();
    TBeneficiariosPorOcorrencia beneficiarios;
    while (query->Next())
        beneficiarios.Adicionar(query->Value(0).toString(), WholeNumber(query->Value(1)));
    return beneficiarios.Total();
}

// Reads the first row by UF instead of comparing the UFs. A null figure and the lack of a row both
// give 0, so the caller cannot tell them apart.
qint64 ObterQuantidadeBeneficiarioTrimestre(const QString &cId_Operadora, const QString &cId_Trimestre,
                                            int nId_tipo_contratacao, int nId_segmentacao,
                                            const QString &cId_trimestre_ocorrencia, const QString &cId_Item)
{
    const QVariant value = ZNData::Scalar(
        QStringLiteral("select first 1 total_beneficiario_fora_perio from assistencial_uf where id_operadora = "
                       ":pid_operadora and id_trimestre = :pid_trimestre and id_tipo_contratacao = :ptipo and "
                       "id_segmentacao = :pseg and id_trimestre_ocorrencia = :pocorrencia and id_item = :pid_item "
                       "order by id_trimestre_ocorrencia, id_uf"),
        TChaveRegistro{cId_Operadora, cId_Trimestre}.Parametros(
            {{QStringLiteral("ptipo"), nId_tipo_contratacao},
             {QStringLiteral("pseg"), nId_segmentacao},
             {QStringLiteral("pocorrencia"), cId_trimestre_ocorrencia},
             {QStringLiteral("pid_item"), cId_Item}}));
    return WholeNumber(value);
}

}  // namespace vela::TVELALib
