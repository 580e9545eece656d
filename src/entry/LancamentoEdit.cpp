/*
 * Loads one item's definition for a given operator, quarter, contract type and segmentation, then
 * lists, checks, saves and deletes its movement rows per quarter of occurrence and UF. The
 * constructor fixes the key, the allowed lists and the item's flags, and the later checks and
 * statements work from that state. A save goes through the refusals first, then restores what the
 * user may not change, validates, computes the row's totals and finally writes and rolls up inside
 * one transaction. A delete follows the same pattern with fewer checks. Refusals come back as a
 * title and text, and an empty optional means success. Two free functions at the end turn typed
 * text into counts and cents.
 */
#include "entry/LancamentoEdit.h"

#include "db/DBConnection.h"
#include "db/Faixas.h"
#include "db/MarcaMovimento.h"
#include "db/ZNData.h"
#include "entry/LancamentoLista.h"
#include "framework/AlertList.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "sip/ItemCatalogo.h"
#include "sip/KRVigenciaTrimestralBase.h"
#include "totals/TotalizaItem.h"

#include <QRegularExpression>
#include <cmath>

namespace vela {
namespace {

const QString kAtencao = QStringLiteral("Atenção");
// These two items can stand in for each other in BeneficiarioSugerido. Both are compared there
// without regard to case.
const QString kConsultasMedicasAmb = QStringLiteral("consultasMedicasAmb");
const QString kConsultaMedProntSoc = QStringLiteral("consultaMedProntSoc");

QString Barra(const QString &trimestre) { return ZNString::FormatMask(trimestre, TFormatMask::fmTrimestre); }

std::optional<qint64> OptInteger(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(std::llround(value.toDouble()));
}

// The positions follow the select list in Linhas. Adding or moving a column there means
// renumbering here, since a mismatch would put figures into the wrong fields without an error.
TLancamentoLinha LerLinha(const TZNQuery &query)
{
    TLancamentoLinha row;
    // By position: the driver reads column metadata from the catalogue on each lookup by name.
    row.ocorrencia = query.Value(0).toString();
    row.uf = query.Value(1).toString();
    row.eventos = OptInteger(query.Value(2));
    row.beneficiarios = OptInteger(query.Value(3));
    // The row's own amount keeps NULL as nullopt, like the two counts above. The sub-item and
    // total figures below are plain numbers with no such distinction.
    const QVariant despesa = query.Value(4);
    row.despesa = despesa.isNull() ? std::nullopt : std::optional<Cents>(CentsFromVariant(despesa));
    row.siEventos = query.Value(5).toLongLong();
    row.siDespesa = CentsFromVariant(query.Value(6));
    row.ttEventos = query.Value(7).toLongLong();
    row.ttBeneficiarios = query.Value(8).toLongLong();
    row.ttDespesa = CentsFromVariant(query.Value(9));
    return row;
}

}  // namespace

// Map form of the row key, for the ZNData calls that take their parameters in one go (Existe and
// Excluir). The names must match the placeholders in those statements.
QVariantMap TLancamentoEdit::ChaveLinha(const QString &ocorrencia, const QString &uf) const
{
    return {{QStringLiteral("pop"), FChave.operadora},
            {QStringLiteral("ptri"), FChave.trimestre},
            {QStringLiteral("ptipo"), FId_Tipo_Contratacao},
            {QStringLiteral("pseg"), FId_Segmentacao},
            {QStringLiteral("pitem"), FId_Item},
            {QStringLiteral("pocor"), ocorrencia},
            {QStringLiteral("puf"), uf}};
}

// Binds the five item-level parameters shared by the statements on both tables. A statement that
// addresses a single row has to bind its quarter of occurrence and UF as well, as Escrever does.
void TLancamentoEdit::BindChave(TZNQuery &query) const
{
    query.Bind(QStringLiteral("pop"), FChave.operadora);
    query.Bind(QStringLiteral("ptri"), FChave.trimestre);
    query.Bind(QStringLiteral("ptipo"), FId_Tipo_Contratacao);
    query.Bind(QStringLiteral("pseg"), FId_Segmentacao);
    query.Bind(QStringLiteral("pitem"), FId_Item);
}

TLancamentoEdit::TLancamentoEdit(const TChaveRegistro &chave, int idTipoContratacao, int idSegmentacao,
                                 const QString &idItem)
    : FId_Tipo_Contratacao(idTipoContratacao), FId_Segmentacao(idSegmentacao), FId_Item(idItem), FChave(chave)
{
    // These are the bounds quoted in the message that Erros gives for a quarter outside the list,
    // so the two have to change together.
    FTrimestres = TKRVigenciaTrimestralBase::GetLista(QStringLiteral("200201"), FChave.trimestre);
    const QString apontamento =
        ZNData::Scalar(QStringLiteral("select tipo_apontamento from operadora where id_operadora = :pop and "
                                      "id_trimestre = :ptri"),
                       {{QStringLiteral("pop"), FChave.operadora}, {QStringLiteral("ptri"), FChave.trimestre}})
            .toString();
    // An operator that reports in aggregate gets the single pseudo-UF "NC", and NovaLinha then
    // fills it in by itself. Any other operator gets the real UFs without "NC", so Erros refuses
    // "NC" for it.
    if (apontamento.toUpper().contains(QLatin1String("AGREGADA"))) {
        FUFs = {QStringLiteral("NC")};
    } else {
        auto ufs = ZNData::CreateQuery(QStringLiteral("select id_uf from tb_uf where id_uf <> \"NC\" order by id_uf"),
                                       nullptr, true);
        while (ufs->Next())
            FUFs << ufs->Value(0).toString();
    }
    auto item = ZNData::CreateQuery(QStringLiteral(
        "select id_sequencia, descricao, preenche_evento_ocorrido, preenche_beneficiario, preenche_despesa_liquida, "
        "aceita_apontamento from assistencial where id_operadora = :pop and id_trimestre = :ptri and "
        "id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_item = :pitem"));
    BindChave(*item);
    item->Open();
    // When no row is found, the flags keep their false defaults. FAceita_Apontamento then stays
    // false, which is what makes Gravar and Excluir refuse an unknown item.
    if (item->Next()) {
        FItemEncontrado = true;
        // Kept because a new movement row stores the same sequence: Escrever binds it as pseq on
        // insert.
        FId_Sequencia = item->Value(0).toString().trimmed();
        FDescricao = item->Value(1).toString();
        FPreenche_Evento_Ocorrido = item->Value(2).toInt() != 0;
        FPreenche_Beneficiario_Fora_Periodo = item->Value(3).toInt() != 0;
        FPreenche_Despesa_Liquida = item->Value(4).toInt() != 0;
        FAceita_Apontamento = item->Value(5).toInt() != 0;
    }
}

// Tests run from the most general cause to the most specific and stop at the first that applies,
// so the text names one cause. For example, contract type 5 with segmentation 9 reports just the
// contract type.
QString TLancamentoEdit::ItemDesconhecido() const
{
    if (FItemEncontrado)
        return {};
    if (FId_Tipo_Contratacao < 1 || FId_Tipo_Contratacao > 3)
        return QStringLiteral("O Tipo de Contratação '") + QString::number(FId_Tipo_Contratacao) +
               QStringLiteral("' não é válido.") + kLineBreak +
               QStringLiteral("Valores válidos são: 1-Individual Familiar, 2-Coletivo Empresarial, 3-Coletivo por "
                              "Adesão");
    if (FId_Segmentacao < 1 || FId_Segmentacao > 4)
        return QStringLiteral("A Segmentação '") + QString::number(FId_Segmentacao) +
               QStringLiteral("' não é válida.") + kLineBreak +
               QStringLiteral("Valores válidos são: 1-Ambulatorial, 2-Hospitalar, 3-Hospitalar c/obstetricia, "
                              "4-Odontológico");
    // This looks in the general item table, without operator or quarter, to tell an item that does
    // not exist at all from one that is merely absent under this key.
    if (ZNData::Scalar(QStringLiteral("select count(*) from tb_item where id_item = :pitem"),
                       {{QStringLiteral("pitem"), FId_Item}})
            .toLongLong() == 0)
        return QStringLiteral("O ítem informado '") + FId_Item + QStringLiteral("' não existe para o SIP XML.");
    // Asked after the range checks above, so type and segmentation are already within 1 to 3 and 1
    // to 4 here.
    const QString recusa = LancamentoLista::Recusa(FChave, FId_Tipo_Contratacao, FId_Segmentacao);
    if (!recusa.isEmpty())
        return recusa;
    // Reached when type, segmentation and item are each valid on their own and no specific refusal
    // applies, which leaves the combination as the cause.
    return QStringLiteral("A Forma de Contratação + Segmentação informada para o ítem '") + FId_Item +
           QStringLiteral("' não enquadra-se na estrutura definida para o SIP.");
}

// Gravar and Excluir reuse this text as their refusal, so it must not be empty when
// FAceita_Apontamento is false. An item that was not found also has that flag false, hence the
// separate test before the read-only message.
QString TLancamentoEdit::AvisoSomenteConsulta() const
{
    if (FAceita_Apontamento)
        return {};
    if (!FItemEncontrado)
        return ItemDesconhecido();
    return QLatin1Char('"') + FDescricao + QLatin1Char('"') + kLineBreak + kLineBreak +
           QStringLiteral("Este ítem não aceita lançamentos. Ele é calculado automaticamente pelos Subítens.") +
           kLineBreak + kLineBreak + QStringLiteral("Você poderá somente consultar as Ocorrências.");
}

bool TLancamentoEdit::CampoEditavel(const QString &field) const
{
    // Normalised so that the lower-case column names used in the queries match the upper-case
    // literals below.
    const QString name = field.trimmed().toUpper();
    // Sub-item and grand-total columns are computed, not typed. The editable figures begin with
    // "TOTAL_", so neither prefix catches them: "tttotal_despesa_liquida" is blocked here while
    // "total_despesa_liquida" goes on to its flag.
    if (name.startsWith(QLatin1String("SI")) || name.startsWith(QLatin1String("TT")))
        return false;
    if (name == QLatin1String("TOTAL_EVENTO_OCORRIDO"))
        return FPreenche_Evento_Ocorrido;
    // This is the shortened column name of assistencial_uf. The item table assistencial spells the
    // same quantity total_beneficiario_fora_periodo, which would fall through to the default here.
    if (name == QLatin1String("TOTAL_BENEFICIARIO_FORA_PERIO"))
        return FPreenche_Beneficiario_Fora_Periodo;
    if (name == QLatin1String("TOTAL_DESPESA_LIQUIDA"))
        return FPreenche_Despesa_Liquida;
    // Other columns, the quarter of occurrence and UF among them, are open to editing. Changing
    // either one moves the row, which Gravar treats as a special case.
    return true;
}

// The UF is preset just when there is a single choice. Otherwise it stays empty, and Erros refuses
// the row until one from the list is picked. The three figures start as nullopt, not zero.
TLancamentoLinha TLancamentoEdit::NovaLinha() const
{
    TLancamentoLinha row;
    row.ocorrencia = FChave.trimestre;
    if (FUFs.size() == 1)
        row.uf = FUFs.first();
    return row;
}

// Returns 0 without any look-up when the item does not report beneficiaries, so a prefill never
// offers a figure that a save would refuse.
qint64 TLancamentoEdit::BeneficiarioSugerido(const QString &ocorrencia) const
{
    if (!FPreenche_Beneficiario_Fora_Periodo)
        return 0;
    qint64 figure = TVELALib::ObterQuantidadeBeneficiarioTrimestre(
        FChave.operadora, FChave.trimestre, FId_Tipo_Contratacao, FId_Segmentacao, ocorrencia, FId_Item);
    const bool consultas = FId_Item.compare(kConsultasMedicasAmb, Qt::CaseInsensitive) == 0 ||
                           FId_Item.compare(kConsultaMedProntSoc, Qt::CaseInsensitive) == 0;
    // The second look-up runs when the first gives nothing positive. If consultasMedicasAmb yields
    // 0 and consultaMedProntSoc yields 1200 for the same quarter of occurrence, the suggestion is
    // 1200. If both lack a figure, the result of the second is returned as it is.
    if (consultas && figure < 1) {
        const QString other = FId_Item.compare(kConsultasMedicasAmb, Qt::CaseInsensitive) == 0 ? kConsultaMedProntSoc
                                                                                               : kConsultasMedicasAmb;
        figure = TVELALib::ObterQuantidadeBeneficiarioTrimestre(
            FChave.operadora, FChave.trimestre, FId_Tipo_Contratacao, FId_Segmentacao, ocorrencia, other);
    }
    return figure;
}

// Rows come grouped by UF, with the latest quarter of occurrence first inside each group. This
// works on the text because AAAATT puts the year before the quarter.
std::vector<TLancamentoLinha> TLancamentoEdit::Linhas() const
{
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select id_trimestre_ocorrencia, id_uf, total_evento_ocorrido, total_beneficiario_fora_perio, "
        "total_despesa_liquida, sitotal_evento_ocorrido, sitotal_despesa_liquida, tttotal_evento_ocorrido, "
        "tttotal_beneficiario_fora_per, tttotal_despesa_liquida from Assistencial_uf where id_operadora = :pop and "
        "id_trimestre = :ptri and id_tipo_contratacao = "
        ":ptipo and id_segmentacao = :pseg and id_item = :pitem order by id_uf, ID_trimestre_ocorrencia desc"));
    BindChave(*query);
    query->Open();
    std::vector<TLancamentoLinha> rows;
    while (query->Next())
        rows.push_back(LerLinha(*query));
    return rows;
}

// Reads the whole list and compares in memory, so the match on quarter and UF is exact, including
// case. Each call runs the query of Linhas again and therefore sees the current stored state.
std::optional<TLancamentoLinha> TLancamentoEdit::Linha(const QString &ocorrencia, const QString &uf) const
{
    for (const TLancamentoLinha &row : Linhas()) {
        if (row.ocorrencia == ocorrencia && row.uf == uf)
            return row;
    }
    return std::nullopt;
}

// Taken from the item's own row in assistencial, not summed from the movement rows, so it shows
// what the roll-up stored. An item without a row gives zeros.
TTotaisItem TLancamentoEdit::Totais() const
{
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select total_evento_ocorrido, total_beneficiario_fora_periodo, total_despesa_liquida from assistencial where "
        "id_operadora = :pop and id_trimestre = :ptri and id_tipo_contratacao = :ptipo and id_segmentacao = :pseg "
        "and id_item = :pitem"));
    BindChave(*query);
    query->Open();
    if (!query->Next())
        return {};
    return {query->Value(0).toLongLong(), query->Value(1).toLongLong(), CentsFromVariant(query->Value(2))};
}

bool TLancamentoEdit::Existe(const QString &ocorrencia, const QString &uf) const
{
    return ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf where id_operadora = :pop and "
                                         "id_trimestre = :ptri and id_tipo_contratacao = :ptipo and id_segmentacao = "
                                         ":pseg and id_trimestre_ocorrencia = :pocor and id_uf = :puf and id_item = "
                                         ":pitem"),
                          ChaveLinha(ocorrencia, uf))
               .toInt() > 0;
}

// Collects all problems into one text instead of stopping at the first, and an empty text means
// the row is acceptable. Gravar calls it after putting back the sub-item and unreported figures,
// because the checks on empty rows and on ranges count them.
QString TLancamentoEdit::Erros(const std::optional<TLancamentoLinha> &antiga, const TLancamentoLinha &nova) const
{
    QString text;
    if (!FTrimestres.contains(nova.ocorrencia)) {
        text += QStringLiteral("O trimestre de ocorrência '") + Barra(nova.ocorrencia) +
                QStringLiteral("' informado, não é válido.") + kLineBreak +
                QStringLiteral("O intervalo de trimestre válido é 2002/01 a ") + Barra(FChave.trimestre) +
                QLatin1Char('.');
    }
    if (!FUFs.contains(nova.uf))
        text += QStringLiteral("A UF '") + nova.uf + QStringLiteral("' informada, não é válida.") + kLineBreak;
    // An absent figure and a zero count alike here. Sub-item figures are included, so a row whose
    // own figures are cleared to zero is still accepted while sub-items contribute to it.
    if (nova.eventos.value_or(0) == 0 && nova.beneficiarios.value_or(0) == 0 && nova.despesa.value_or(0) == 0 &&
        nova.siEventos == 0 && nova.siDespesa == 0)
        text += QStringLiteral("Não foi informado valor para nenhum do(s) campo(s).");
    if (nova.eventos.value_or(0) < 0)
        text += QStringLiteral("O total de Evento Ocorrido não pode ser menor que 0.");
    if (nova.beneficiarios.value_or(0) < 0)
        text += QStringLiteral("O total de Beneficiário fora do Período não pode ser menor que 0.");
    if (nova.despesa.value_or(0) < 0)
        text += QStringLiteral("O total de Despesa Liquída não pode ser menor que 0.");
    text += ErrosDeFaixa(nova);
    // An edited row that keeps its key would find itself in Existe, so the duplicate check applies
    // just to new rows and to rows whose quarter or UF changed.
    const bool moved = antiga && (antiga->uf != nova.uf || antiga->ocorrencia != nova.ocorrencia);
    if ((!antiga || moved) && Existe(nova.ocorrencia, nova.uf))
        text += QStringLiteral("Já existe lançamento para este Trimestre + UF + Ítem !") + kLineBreak;
    return text;
}

std::optional<TRecusa> TLancamentoEdit::FigurasNaoAceitas(const std::optional<TLancamentoLinha> &antiga,
                                                          const TLancamentoLinha &nova) const
{
    // A figure counts as changed when it is not zero and differs from the stored one. With 5
    // stored, sending 5, 0 or nothing passes, and Gravar then puts the 5 back, while sending 7 is
    // refused. For a new row the stored value counts as 0.
    const auto mudou = [&](auto campo) {
        const auto valor = (nova.*campo).value_or(0);
        return valor != 0 && valor != (antiga ? ((*antiga).*campo).value_or(0) : 0);
    };
    const QString item = QStringLiteral("O Ítem '") + FId_Item + QLatin1Char('\'');
    const QString valor = QStringLiteral("###,###,###,###,##0.00");
    QString text;
    // The dereference below relies on mudou: it is true just for a non-zero value, so the optional
    // holds one.
    if (!FPreenche_Evento_Ocorrido && mudou(&TLancamentoLinha::eventos))
        text += item + QStringLiteral(" não aceita lançamentos para Total de Eventos Ocorridos. Valor Informado: ") +
                ZNNumber::FormatInteger(valor, *nova.eventos) + kLineBreak;
    if (!FPreenche_Beneficiario_Fora_Periodo && mudou(&TLancamentoLinha::beneficiarios))
        text += item +
                QStringLiteral(" não aceita lançamentos para Total de Beneficiários fora do Período de "
                               "Carência.") +
                kLineBreak;
    if (!FPreenche_Despesa_Liquida && mudou(&TLancamentoLinha::despesa))
        text += item + QStringLiteral(" não aceita lançamentos para Total de Despesa Líquida. Valor Informado: ") +
                ZNNumber::FormatCents(valor, *nova.despesa) + kLineBreak;
    if (text.isEmpty())
        return std::nullopt;
    return TRecusa{kAtencao,
                   QStringLiteral("Foram encontradados Erros, por favor corrija !") + kLineBreak + kLineBreak + text};
}

// Figures beyond what their columns hold (a count of 32 bits, an amount of 13 whole digits),
// also once the sub-item figures are added.
QString TLancamentoEdit::ErrosDeFaixa(const TLancamentoLinha &nova)
{
    const QString maximo =
        ZNNumber::FormatInteger(QStringLiteral("###,###,###,##0"), kMaximoInteiro) + QLatin1Char('.');
    QString text;
    // The own count is tested first, and the sum with the sub-items only if that passes, so one
    // excess does not produce two messages. The sum is formed in 64 bits and can exceed the column
    // limit without wrapping.
    if (nova.eventos.value_or(0) > kMaximoInteiro)
        text += QStringLiteral("O total de Evento Ocorrido não pode ser maior que ") + maximo + kLineBreak;
    else if (nova.eventos.value_or(0) + nova.siEventos > kMaximoInteiro)
        text += QStringLiteral("O total de Evento Ocorrido somado aos subítens não pode ser maior que ") + maximo +
                kLineBreak;
    // Beneficiaries have no sub-item figure in the row, so the own count is the whole total.
    if (nova.beneficiarios.value_or(0) > kMaximoInteiro)
        text += QStringLiteral("O total de Beneficiário fora do Período não pode ser maior que ") + maximo + kLineBreak;
    if (nova.despesa.value_or(0) + nova.siDespesa > kMaximoCentavos)
        text += QStringLiteral("O total de Despesa Liquída não pode ser maior que ") +
                ZNNumber::FormatCents(QStringLiteral("###,###,###,##0.00"), kMaximoCentavos) + QLatin1Char('.') +
                kLineBreak;
    return text;
}

// Queries the table again instead of trusting FItemEncontrado, which dates from construction.
// Gravar and Excluir call it before they write anything.
std::optional<TRecusa> TLancamentoEdit::ItemAusente() const
{
    auto query = ZNData::CreateQuery(
        QStringLiteral("select count(*) from assistencial where id_operadora = :pop and id_trimestre = :ptri and "
                       "id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_item = :pitem"));
    BindChave(*query);
    query->Open();
    if (query->Next() && query->Value(0).toInt() > 0)
        return std::nullopt;
    // The catalogue's look-up of the ancestors words the warning.
    TZNAlertList avisos;
    QStringList ancestrais;
    if (TVELALib::ObterItensNivelSuperior(FChave.operadora, FChave.trimestre, FId_Tipo_Contratacao, FId_Segmentacao,
                                          FId_Item, ancestrais, &avisos))
        return std::nullopt;
    // The refusal stands even if the look-up left no alert; its text is then empty.
    return TRecusa{kAtencao, avisos.Count() > 0 ? avisos.At(0).FText : QString()};
}

// The order of steps matters: permission and presence of the item, refusal of unreported figures,
// restoring of stored values, the move check, validation, and then the totals. `nova` is taken by
// value because it is completed along the way. The caller's copy does not change, so the stored
// row has to be read again to show the result.
std::optional<TRecusa> TLancamentoEdit::Gravar(const std::optional<TLancamentoLinha> &antiga, TLancamentoLinha nova)
{
    if (!FAceita_Apontamento)
        return TRecusa{kAtencao, AvisoSomenteConsulta()};
    if (std::optional<TRecusa> ausente = ItemAusente())
        return ausente;
    // A figure the item does not report is refused when it was changed; otherwise it stays
    // as it was. Sub-item figures are the system's.
    if (std::optional<TRecusa> recusa = FigurasNaoAceitas(antiga, nova))
        return recusa;
    // Whatever the caller put in the sub-item fields is overwritten from the stored row. The later
    // checks and totals depend on these values.
    nova.siEventos = antiga ? antiga->siEventos : 0;
    nova.siDespesa = antiga ? antiga->siDespesa : 0;
    // Must come after FigurasNaoAceitas. Done earlier, it would replace a typed figure with the
    // stored one before the refusal could see it, and the user's input would vanish silently.
    if (!FPreenche_Evento_Ocorrido)
        nova.eventos = antiga ? antiga->eventos : std::nullopt;
    if (!FPreenche_Beneficiario_Fora_Periodo)
        nova.beneficiarios = antiga ? antiga->beneficiarios : std::nullopt;
    if (!FPreenche_Despesa_Liquida)
        nova.despesa = antiga ? antiga->despesa : std::nullopt;
    const bool moved = antiga && (antiga->uf != nova.uf || antiga->ocorrencia != nova.ocorrencia);
    // The update in Escrever rewrites the key but leaves the sub-item columns alone, so a moved
    // row would carry its sub-items' figures to a key those sub-items do not have. The last field
    // tells the caller to drop the edit.
    if (moved && (antiga->siEventos >= 1 || antiga->siDespesa >= 100)) {
        return TRecusa{kAtencao,
                       QStringLiteral("Você não pode alterar o Trimestre ou UF desta Ocorrência, pois "
                                      "existem ocorrências vinculadas em subítens."),
                       true};
    }
    const QString errors = Erros(antiga, nova);
    if (!errors.isEmpty()) {
        return TRecusa{kAtencao, QStringLiteral("Foram encontradados Erros, por favor corrija !") + kLineBreak +
                                     kLineBreak + errors};
    }
    // A reported quantity left blank is stored as 0, while an unreported one may stay NULL. This
    // keeps "none" and "not applicable" distinct in the table.
    if (FPreenche_Evento_Ocorrido && !nova.eventos)
        nova.eventos = 0;
    if (FPreenche_Beneficiario_Fora_Periodo && !nova.beneficiarios)
        nova.beneficiarios = 0;
    if (FPreenche_Despesa_Liquida && !nova.despesa)
        nova.despesa = 0;
    // Own figure plus sub-items: 10 events typed and 4 from sub-items give a total of 14.
    // Beneficiaries have no sub-item part, so their total equals the own figure.
    nova.ttEventos = nova.eventos.value_or(0) + nova.siEventos;
    nova.ttBeneficiarios = nova.beneficiarios.value_or(0);
    nova.ttDespesa = nova.despesa.value_or(0) + nova.siDespesa;

    try {
        // Only the range error becomes a refusal; other exceptions pass to the caller. Because the
        // throw leaves GravarComTotais before its Commit, the row written by Escrever is not kept
        // either.
        GravarComTotais(antiga, nova, moved);
    } catch (const ValorForaDaFaixaError &error) {
        // A total of an ancestor would not fit: nothing was written.
        return TRecusa{kAtencao, error.message()};
    }
    return std::nullopt;
}

// Takes a row that Gravar has already validated and completed; nothing is checked again here. The
// row, the ancestors' totals and the change mark have to succeed together, so Commit is the last
// step.
void TLancamentoEdit::GravarComTotais(const std::optional<TLancamentoLinha> &antiga, const TLancamentoLinha &nova,
                                      bool moved)
{
    TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
    Escrever(antiga, nova);
    if (moved) {
        // The old key gives its figures back, so that its ancestors stay exact.
        TVELALib::TotalizaItem(FChave, FId_Tipo_Contratacao, FId_Segmentacao, antiga->ocorrencia, antiga->uf, FId_Item,
                               antiga->eventos.value_or(0), antiga->beneficiarios.value_or(0),
                               antiga->despesa.value_or(0), 0, 0, 0, true);
    }
    // An edit in place passes old and new figures in one call: 10 events changed to 15 pass 10 and
    // 15. After a move the old key was already settled above, so the new key starts from 0. Moving
    // 10 events and changing them to 12 passes 10 and 0 for the old key, then 0 and 12 for the new
    // one. Passing the old figures again would count them twice.
    const bool carry = antiga && !moved;
    TVELALib::TotalizaItem(FChave, FId_Tipo_Contratacao, FId_Segmentacao, nova.ocorrencia, nova.uf, FId_Item,
                           carry ? antiga->eventos.value_or(0) : 0, carry ? antiga->beneficiarios.value_or(0) : 0,
                           carry ? antiga->despesa.value_or(0) : 0, nova.eventos.value_or(0),
                           nova.beneficiarios.value_or(0), nova.despesa.value_or(0), false);
    // Marked before the Commit, within the life of the transaction, so that the mark goes with the
    // data it describes.
    TMarcaMovimento::Alterou(FChave);
    transaction.Commit();
}

// Updates when there is a stored row and inserts otherwise. It writes the row alone, without
// touching ancestors, so it belongs inside the transaction of GravarComTotais.
void TLancamentoEdit::Escrever(const std::optional<TLancamentoLinha> &antiga, const TLancamentoLinha &nova)
{
    // The update finds the row by its old quarter and UF and sets the new ones, which lets one
    // statement serve both a plain edit and a move. It does not set the sub-item columns. The
    // insert starts them at 0, matching what Gravar assumes for a new row.
    auto query = ZNData::CreateQuery(
        antiga ? QStringLiteral("update assistencial_uf set id_trimestre_ocorrencia = :pocor, id_uf = :puf, "
                                "total_evento_ocorrido = :pev, total_beneficiario_fora_perio = :pbenef, "
                                "total_despesa_liquida = :pdesp, tttotal_evento_ocorrido = :pttev, "
                                "tttotal_beneficiario_fora_per = :pttbenef, tttotal_despesa_liquida = :pttdesp where "
                                "id_operadora = :pop and id_trimestre = :ptri and id_tipo_contratacao = :ptipo and "
                                "id_segmentacao = :pseg and id_trimestre_ocorrencia = :pold_ocor and id_uf = :pold_uf "
                                "and id_item = :pitem")
               : QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                                "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, "
                                "total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida, "
                                "sitotal_evento_ocorrido, sitotal_despesa_liquida, tttotal_evento_ocorrido, "
                                "tttotal_beneficiario_fora_per, tttotal_despesa_liquida) values (:pop, :ptri, :ptipo, "
                                ":pseg, :pocor, :puf, :pitem, :pseq, :pev, :pbenef, :pdesp, 0, 0, :pttev, :pttbenef, "
                                ":pttdesp)"));
    BindChave(*query);
    query->Bind(QStringLiteral("pocor"), nova.ocorrencia);
    query->Bind(QStringLiteral("puf"), nova.uf);
    // The two statements differ in their placeholders: the old key exists in the update alone and
    // the sequence in the insert alone.
    if (antiga) {
        query->Bind(QStringLiteral("pold_ocor"), antiga->ocorrencia);
        query->Bind(QStringLiteral("pold_uf"), antiga->uf);
    } else {
        query->Bind(QStringLiteral("pseq"), FId_Sequencia);
    }
    // An absent figure is written as NULL, which LerLinha reads back as nullopt. After Gravar this
    // can happen just for quantities the item does not report.
    query->Bind(QStringLiteral("pev"), nova.eventos ? QVariant(*nova.eventos) : QVariant());
    query->Bind(QStringLiteral("pbenef"), nova.beneficiarios ? QVariant(*nova.beneficiarios) : QVariant());
    if (nova.despesa)
        query->BindCents(QStringLiteral("pdesp"), *nova.despesa);
    else
        query->BindNull(QStringLiteral("pdesp"));
    query->Bind(QStringLiteral("pttev"), nova.ttEventos);
    query->Bind(QStringLiteral("pttbenef"), nova.ttBeneficiarios);
    query->BindCents(QStringLiteral("pttdesp"), nova.ttDespesa);
    query->ExecSQL();
}

// The figures taken out of the ancestors' totals are those in `linha`, not a fresh read. It must
// therefore be the row as stored, without unsaved edits, or the roll-up would remove the wrong
// amounts.
std::optional<TRecusa> TLancamentoEdit::Excluir(const std::optional<TLancamentoLinha> &linha)
{
    if (!FAceita_Apontamento)
        return TRecusa{kAtencao, AvisoSomenteConsulta()};
    if (!linha)
        return TRecusa{kAtencao, QStringLiteral("Não existem Ocorrências a serem excluídas !")};
    // Sub-item figures come from movement of the items below. Deleting this row first would leave
    // those without the row that holds their sum, so the deletion has to go from the bottom up.
    if (linha->siEventos > 0 || linha->siDespesa > 0) {
        return TRecusa{kAtencao, QStringLiteral("Você não pode excluir esta Ocorrência, pois existem ocorrências "
                                                "vinculadas em subítens !") +
                                     kLineBreak + kLineBreak +
                                     QStringLiteral("Exclua primeiro as Ocorrências nos subítens.")};
    }
    if (std::optional<TRecusa> ausente = ItemAusente())
        return ausente;
    TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
    ZNData::Execute(QStringLiteral("delete from assistencial_uf where id_operadora = :pop and id_trimestre = :ptri and "
                                   "id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and "
                                   "id_trimestre_ocorrencia = :pocor and id_uf = :puf and id_item = :pitem"),
                    ChaveLinha(linha->ocorrencia, linha->uf));
    // Same form as giving back the old key in a move: the stored figures as the old values, zeros
    // as the new ones and the last flag true.
    TVELALib::TotalizaItem(FChave, FId_Tipo_Contratacao, FId_Segmentacao, linha->ocorrencia, linha->uf, FId_Item,
                           linha->eventos.value_or(0), linha->beneficiarios.value_or(0), linha->despesa.value_or(0), 0,
                           0, 0, true);
    TMarcaMovimento::Alterou(FChave);
    transaction.Commit();
    return std::nullopt;
}

// Text that fails the pattern returns before `foraDaFaixa` is touched, so a caller that reads the
// flag should initialise it. A set flag separates a number that is too large from text that is no
// number.
std::optional<qint64> QuantidadeDigitada(const QString &text, bool *foraDaFaixa)
{
    // Dots must group by three throughout or be absent: "1.234" gives 1234, while "1.23" and
    // "1234.567" are refused instead of being read as another number.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    return LerInteiro(QString(trimmed).remove(QLatin1Char('.')), foraDaFaixa);
}

// Works on digits as text and never goes through floating point, so halves are detected exactly.
// "1.234,565" becomes 1234.565, that is 123456 cents with a rest of "5", and the even neighbour
// keeps 123456. "12.345" gives 1234500 cents and "2.5" gives 250.
std::optional<Cents> DespesaEmCentavos(const QString &text)
{
    QString number = text.trimmed();
    // Without a comma, dots that group the digits by three are thousands separators, as in a
    // quantity ("12.345" is twelve thousand); any other dot is the decimal point ("2.5", and
    // "0.015": no number starts with a group of zero).
    static const QRegularExpression thousands(QStringLiteral("^[+-]?[1-9]\\d{0,2}(\\.\\d{3})+$"));
    // A comma settles the question: it is the decimal mark and the dots before it are dropped
    // wherever they stand. A second comma would become a second dot, which the pattern below
    // rejects.
    if (number.contains(QLatin1Char(','))) {
        number.remove(QLatin1Char('.'));
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (thousands.match(number).hasMatch()) {
        number.remove(QLatin1Char('.'));
    }
    // At most 13 whole digits are accepted, so the multiplication by 100 stays within 64 bits.
    // Either side of the point may be missing, but not both: ",5" gives 50 cents and "5," gives
    // 500, while an empty text or a lone comma gives nullopt.
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d{0,13})(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = pattern.match(number);
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    const QString fraction = match.captured(3);
    // The fraction is padded on the right, so "5" counts as 50 cents and not as 5. Digits after
    // the second are left to the rounding below.
    Cents cents =
        match.captured(2).toLongLong() * 100 + fraction.left(2).leftJustified(2, QLatin1Char('0')).toLongLong();
    const QString rest = fraction.mid(2);
    if (!rest.isEmpty()) {
        // Half is built to the same length as the rest, because digit strings of equal length
        // compare in numeric order. A rest of "501" is above "500" and rounds up. An exact half
        // rounds up only from an odd cent: "0,015" has 1 cent and becomes 2, while "0,025" stays
        // at 2.
        const QString half = QStringLiteral("5").leftJustified(rest.size(), QLatin1Char('0'));
        const int order = rest.compare(half);
        if (order > 0 || (order == 0 && cents % 2 != 0))
            ++cents;
    }
    // The sign is applied after rounding the magnitude, so negative amounts mirror positive ones:
    // "-0,015" gives -2.
    return match.captured(1) == QLatin1String("-") ? -cents : cents;
}

}  // namespace vela
