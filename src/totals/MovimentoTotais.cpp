/*
 * Keeps the movement rows of one registration in memory and computes roll-ups, totals and missing
 * rows on them. Carregar fills FLinhas, and the other methods change or sum that vector without
 * writing to the database. Dropped rows are marked excluida instead of erased. Order matters:
 * AtualizarNiveis adds to the sub-item sums, so ZerarTotais comes before it, and
 * CalcularTotaisOcorrencias after it, because SomasPorItem reads the totals made there. Null and
 * zero are different figures, and several steps depend on that.
 */
#include "totals/MovimentoTotais.h"

#include "db/ZNData.h"
#include "framework/TextosCompartilhados.h"

#include <algorithm>
#include <set>

namespace vela {
namespace {

// A null column stays without a value instead of becoming 0, because Vazia and SoBeneficiario
// treat the two differently.
std::optional<qint64> OptInteger(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

std::optional<Cents> OptCents(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<Cents>(CentsFromVariant(value));
}

// A missing value is not zero here, whereas OrZero below counts it as zero. Swapping the two
// changes which rows are dropped.
template <typename T> bool Zero(const std::optional<T> &value) { return value && *value == 0; }

template <typename T> T OrZero(const std::optional<T> &value) { return value.value_or(T{0}); }

// Beneficiaries are whole numbers, kept in cents like the other decimal figures.
qint64 Inteiro(Cents cents) { return cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100); }

// Row key for the parent lookup: the row's place (contract type, segmentation, quarter of
// occurrence, UF) and a sequence, each text numbered in the order first seen, packed in one
// number (a quarter holds a few dozen quarters of occurrence, UFs and sequences).
class TLugares {
public:
    quint64 Lugar(const TLinhaMovimento &row, const QString &sequencia)
    {
        // Contract type and segmentation take 8 bits each, the three text numbers 16 each. Type 1,
        // segmentation 2 and text numbers 0, 1 and 2 give 0x0102000000010002. Type and
        // segmentation must lie within 0 to 255, or different places would share a key.
        return (quint64(quint8(row.tipo)) << 56) | (quint64(quint8(row.segmentacao)) << 48) |
               (quint64(Numero(row.ocorrencia)) << 32) | (quint64(Numero(row.uf)) << 16) | Numero(sequencia);
    }

private:
    // One numbering serves quarters, UFs and sequences; equal texts of different kinds may share a
    // number because they occupy different bits. The order of numbering has no meaning, just
    // identity within this object. The cast limits it to 65536 distinct texts.
    quint16 Numero(const QString &texto)
    {
        const auto found = FNumeros.constFind(texto);
        if (found != FNumeros.cend())
            return found.value();
        const auto numero = static_cast<quint16>(FNumeros.size());
        FNumeros.insert(texto, numero);
        return numero;
    }

    QHash<QString, quint16> FNumeros;
};

const QString kConsultasMedicas = QStringLiteral("consultasMedicas");
const QString kConsultasMedicasAmb = QStringLiteral("consultasMedicasAmb");
const QString kConsultaMedProntSoc = QStringLiteral("consultaMedProntSoc");

}  // namespace

// True when all seven figures tested are present and zero; one null makes the row count as not
// empty. The sub-item and total beneficiary counts are not looked at.
bool TFigurasMovimento::Vazia() const
{
    return Zero(eventos) && Zero(beneficiarios) && Zero(despesa) && Zero(siEventos) && Zero(siDespesa) &&
           Zero(ttEventos) && Zero(ttDespesa);
}

// Needs a non-zero beneficiary figure and stored zeros in the other six. A null among those six
// gives false, so such a row is kept.
bool TFigurasMovimento::SoBeneficiario() const
{
    return Zero(eventos) && Zero(despesa) && Zero(siEventos) && Zero(siDespesa) && Zero(ttEventos) && Zero(ttDespesa) &&
           beneficiarios && *beneficiarios != 0;
}

void TMovimentoTotais::Carregar(TZNConnection &connection, const TChaveRegistro &chave)
{
    FLinhas.clear();
    // The left join keeps rows whose item is not in tb_item; they get an empty sequenciaItem and
    // are not totalisers. No order is requested, so nothing may rely on the order of FLinhas.
    auto query = ZNData::CreateQuery(
        QStringLiteral("select u.id_tipo_contratacao, u.id_segmentacao, u.id_trimestre_ocorrencia, u.id_uf, u.id_item, "
                       "u.id_sequencia, t.id_sequencia, t.totalizador, u.total_evento_ocorrido, "
                       "u.total_beneficiario_fora_perio, u.total_despesa_liquida, u.sitotal_evento_ocorrido, "
                       "u.sitotal_despesa_liquida, u.tttotal_evento_ocorrido, u.tttotal_despesa_liquida, "
                       "u.sitotal_beneficiario_fora_per, u.tttotal_beneficiario_fora_per from "
                       "assistencial_uf u left join tb_item t on t.id_item = u.id_item where u.id_operadora = "
                       ":pid_operadora and u.id_trimestre = :pid_trimestre"),
        &connection);
    query->Bind(chave.Parametros());
    query->Open();
    TTextosCompartilhados textos;
    while (query->Next()) {
        TLinhaMovimento row;
        row.tipo = query->Value(0).toInt();
        row.segmentacao = query->Value(1).toInt();
        row.ocorrencia = textos(query->Value(2).toString());
        row.uf = textos(query->Value(3).toString());
        row.item = textos(query->Value(4).toString());
        // Sequences are compared as whole texts and by prefix, so padding blanks would break the
        // parent lookup.
        row.sequencia = textos(query->Value(5).toString().trimmed());
        row.sequenciaItem = textos(query->Value(6).toString().trimmed());
        row.totalizador = query->Value(7).toString().trimmed() == QLatin1String("S");
        // Values are assigned by position, so the select list, these indexes and the field order
        // of the structure must change together.
        row.figuras = {OptInteger(query->Value(8)),  OptCents(query->Value(9)),    OptCents(query->Value(10)),
                       OptInteger(query->Value(11)), OptCents(query->Value(12)),   OptInteger(query->Value(13)),
                       OptCents(query->Value(14)),   OptInteger(query->Value(15)), OptInteger(query->Value(16))};
        // The figures as loaded; the later steps change figuras and leave this copy alone.
        row.gravadas = row.figuras;
        FLinhas.push_back(std::move(row));
    }
}

// Counts just the rows marked by this call; those already excluded are passed over.
int TMovimentoTotais::ExcluirVazias()
{
    int count = 0;
    for (TLinhaMovimento &row : FLinhas) {
        if (!row.excluida && row.figuras.Vazia()) {
            row.excluida = true;
            ++count;
        }
    }
    return count;
}

int TMovimentoTotais::ExcluirSoBeneficiario()
{
    int count = 0;
    for (TLinhaMovimento &row : FLinhas) {
        if (!row.excluida && row.figuras.SoBeneficiario()) {
            row.excluida = true;
            ++count;
        }
    }
    return count;
}

// Gives each totalising item a row wherever a row below it exists but it has none itself. Rows are
// first filed by item, then the quarter and UF pairs found below an item are compared with its
// own.
void TMovimentoTotais::IncluirFaltantes(const std::vector<TItemTotalizador> &items, const QSet<QString> &naoPreenche,
                                        const std::function<void(size_t)> &step)
{
    using Par = std::pair<QString, QString>;  // quarter of occurrence, UF
    struct Estrutura {
        std::set<Par> own;
        std::set<Par> descendants;
        std::map<QString, Cents> national;  // quarter of occurrence -> the item's own figure
    };
    // One entry per totalising item (contract type, segmentation, sequence); every row is
    // filed under its own sequence and under each shorter prefix of it that is one of them.
    std::map<std::tuple<int, int, QString>, Estrutura> structure;
    // Creates the entries up front; file() looks entries up without adding, so rows of other
    // sequences are not filed as items.
    for (const TItemTotalizador &item : items)
        structure[{item.tipo, item.segmentacao, item.sequencia}];
    const auto file = [&structure](const TLinhaMovimento &row) {
        const Par pair{row.ocorrencia, row.uf};
        if (auto found = structure.find({row.tipo, row.segmentacao, row.sequencia}); found != structure.end()) {
            found->second.own.insert(pair);
            Cents &national = found->second.national[row.ocorrencia];
            // The beneficiary figure is national and repeated per UF, so the largest one of the
            // quarter is kept instead of a sum.
            national = std::max(national, OrZero(row.figuras.beneficiarios));
        }
        // For "E.1.2" the prefixes tried are the empty text, "E", "E.", "E.1" and "E.1."; those
        // that are totalising items receive the pair.
        for (qsizetype length = 0; length < row.sequencia.size(); ++length) {
            auto found = structure.find({row.tipo, row.segmentacao, row.sequencia.left(length)});
            if (found != structure.end())
                found->second.descendants.insert(pair);
        }
    };
    for (const TLinhaMovimento &row : FLinhas) {
        if (!row.excluida)
            file(row);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        step(i);
        const TItemTotalizador &item = items[i];
        const Estrutura &entry = structure[{item.tipo, item.segmentacao, item.sequencia}];
        std::vector<std::pair<Par, std::optional<Cents>>> missing;
        for (const Par &pair : entry.descendants) {
            if (entry.own.contains(pair))
                continue;
            // Stays null unless the item has its own positive figure in that quarter and may be
            // filled. If the item has 120 beneficiaries in SP and just sub-items in RJ, the new RJ
            // row also gets 120.
            std::optional<Cents> beneficiarios;
            if (const auto national = entry.national.find(pair.first);
                national != entry.national.end() && national->second > 0 && !naoPreenche.contains(item.item))
                beneficiarios = national->second;
            missing.emplace_back(pair, beneficiarios);
        }
        for (const auto &[pair, beneficiarios] : missing) {
            Incluir(item, pair.first, pair.second, beneficiarios);
            // Filing the new row puts its pair among the item's own, so a second list entry with
            // the same type, segmentation and sequence does not add it again.
            file(FLinhas.back());
        }
    }
}

void TMovimentoTotais::Incluir(const TItemTotalizador &item, const QString &ocorrencia, const QString &uf,
                               const std::optional<Cents> &beneficiarios)
{
    TLinhaMovimento row;
    row.tipo = item.tipo;
    row.segmentacao = item.segmentacao;
    row.ocorrencia = ocorrencia;
    row.uf = uf;
    row.item = item.item;
    row.sequencia = item.sequencia;
    row.sequenciaItem = item.sequencia;
    row.totalizador = true;
    row.figuras.beneficiarios = beneficiarios;
    // A new row starts with equal current and stored figures; nova is what tells it apart from a
    // loaded row.
    row.gravadas = row.figuras;
    row.nova = true;
    FLinhas.push_back(std::move(row));
}

// Sets the beneficiaries of consultasMedicas from the two related items, without adding them. The
// consultasMedicasAmb figure is used first, and consultaMedProntSoc steps in when the result is
// null or zero: 80 and 50 give 80, 0 and 50 give 50.
void TMovimentoTotais::BeneficiariosConsultas()
{
    using Chave = std::tuple<int, int, QString>;
    std::map<Chave, std::optional<Cents>> amb;
    std::map<Chave, std::optional<Cents>> prontoSocorro;
    for (const TLinhaMovimento &row : FLinhas) {
        if (row.excluida || (row.item != kConsultasMedicasAmb && row.item != kConsultaMedProntSoc))
            continue;
        auto &figures = row.item == kConsultasMedicasAmb ? amb : prontoSocorro;
        const Chave key{row.tipo, row.segmentacao, row.ocorrencia};
        // Keeps the largest figure over the UFs. A null is stored too, so the key exists and later
        // overwrites the target with null, which leads to the fallback.
        auto found = figures.find(key);
        if (found == figures.end())
            figures.emplace(key, row.figuras.beneficiarios);
        else if (row.figuras.beneficiarios && (!found->second || *row.figuras.beneficiarios > *found->second))
            found->second = row.figuras.beneficiarios;
    }
    for (TLinhaMovimento &row : FLinhas) {
        if (row.excluida || row.item != kConsultasMedicas)
            continue;
        const Chave key{row.tipo, row.segmentacao, row.ocorrencia};
        if (auto found = amb.find(key); found != amb.end())
            row.figuras.beneficiarios = found->second;
        if (OrZero(row.figuras.beneficiarios) == 0) {
            if (auto found = prontoSocorro.find(key); found != prontoSocorro.end())
                row.figuras.beneficiarios = found->second;
        }
    }
}

// Clears the sums that AtualizarNiveis adds to; without this a second roll-up would count
// sub-items twice. Excluded rows are cleared as well, while the beneficiary sums are left as they
// are.
void TMovimentoTotais::ZerarTotais()
{
    for (TLinhaMovimento &row : FLinhas) {
        row.figuras.siEventos = 0;
        row.figuras.siDespesa = 0;
        row.figuras.ttEventos = 0;
        row.figuras.ttDespesa = 0;
    }
}

// Adds the events and expense of each row to the sub-item sums of its parent, which is the row one
// level up with the same contract type, segmentation, quarter and UF. If that parent row does not
// exist, the figures are not passed further up.
void TMovimentoTotais::AtualizarNiveis(bool abater, const std::function<void(int, int)> &step)
{
    TLugares lugares;
    QHash<quint64, size_t> bySequence;
    std::vector<size_t> order;
    for (size_t i = 0; i < FLinhas.size(); ++i) {
        const TLinhaMovimento &row = FLinhas[i];
        if (row.excluida)
            continue;
        // Rows are indexed by their own stored sequence, but the parent is derived from the item's
        // sequence in tb_item. If two rows share a key, the later one replaces the earlier.
        bySequence.insert(lugares.Lugar(row, row.sequencia), i);
        // A row without an item sequence cannot name a parent, yet it stays in the index and can
        // receive sums.
        if (!row.sequenciaItem.isEmpty())
            order.push_back(i);
    }
    // Deepest first: every item comes after all its sub-items.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return FLinhas[a].sequenciaItem > FLinhas[b].sequenciaItem; });
    const int count = static_cast<int>(order.size());
    // Descending text order puts "A.1.2" before "A.1" and that before "A", since a prefix sorts
    // lower. A row's sub-item sums are thus complete when it passes them on.
    for (int index = 0; index < count; ++index) {
        const TLinhaMovimento &row = FLinhas[order[static_cast<size_t>(index)]];
        const qsizetype dot = row.sequenciaItem.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString parentSequence = row.sequenciaItem.left(dot);
            auto parent = bySequence.constFind(lugares.Lugar(row, parentSequence));
            // `internacoes` never takes the roll-up of its sub-items.
            if (parent != bySequence.cend() && parentSequence != QLatin1String("E")) {
                qint64 eventos = OrZero(row.figuras.eventos);
                Cents despesa = OrZero(row.figuras.despesa);
                // A totaliser with 5 events of its own and 10 from sub-items passes up 15, or just
                // 5 when abater is set. Other rows pass their own figures alone in both cases.
                if (row.totalizador && !abater) {
                    eventos += OrZero(row.figuras.siEventos);
                    despesa += OrZero(row.figuras.siDespesa);
                }
                TFigurasMovimento &target = FLinhas[*parent].figuras;
                target.siEventos = OrZero(target.siEventos) + eventos;
                target.siDespesa = OrZero(target.siDespesa) + despesa;
            }
        }
        // Called for rows without a parent too, so progress reaches count - 1.
        step(index, count);
    }
}

// Total is own figure plus sub-item sum, so the roll-up must be finished. Null own figures become
// 0 here, which lets Vazia recognise such rows afterwards. Beneficiaries are rounded from cents to
// whole numbers: 1250 counts as 13.
void TMovimentoTotais::CalcularTotaisOcorrencias()
{
    for (TLinhaMovimento &row : FLinhas) {
        TFigurasMovimento &f = row.figuras;
        f.eventos = OrZero(f.eventos);
        f.beneficiarios = OrZero(f.beneficiarios);
        f.despesa = OrZero(f.despesa);
        f.ttEventos = *f.eventos + OrZero(f.siEventos);
        f.ttDespesa = *f.despesa + OrZero(f.siDespesa);
        f.ttBeneficiarios = Inteiro(*f.beneficiarios) + OrZero(f.siBeneficiarios);
    }
}

// Takes the sub-item sums out of the own figures, never going below zero: 100 with 30 below
// becomes 70, and 20 with 30 becomes 0. Null stays null. It needs the sums of AtualizarNiveis and
// must run once per roll-up, as a second call would deduct them again.
void TMovimentoTotais::AbaterSubitens()
{
    for (TLinhaMovimento &row : FLinhas) {
        TFigurasMovimento &f = row.figuras;
        if (OrZero(f.eventos) > 0)
            f.eventos = *f.eventos - OrZero(f.siEventos);
        if (f.eventos && *f.eventos < 0)
            f.eventos = 0;
        if (OrZero(f.despesa) > 0)
            f.despesa = *f.despesa - OrZero(f.siDespesa);
        if (f.despesa && *f.despesa < 0)
            f.despesa = 0;
    }
}

// Events and expense are added over UFs and quarters, but beneficiaries take the largest UF figure
// per quarter and then add the quarters. SP 100 and RJ 100 in one quarter plus SP 40 in another
// give 140, not 240.
std::map<std::tuple<int, int, QString>, TSomaItem> TMovimentoTotais::SomasPorItem() const
{
    std::map<std::tuple<int, int, QString>, TSomaItem> sums;
    std::map<std::tuple<int, int, QString, QString>, Cents> national;
    for (const TLinhaMovimento &row : FLinhas) {
        if (row.excluida)
            continue;
        TSomaItem &sum = sums[{row.tipo, row.segmentacao, row.item}];
        sum.eventos += OrZero(row.figuras.ttEventos);
        sum.despesa += OrZero(row.figuras.ttDespesa);
        // A new map entry starts at 0, so null or negative figures add nothing.
        Cents &figure = national[{row.tipo, row.segmentacao, row.item, row.ocorrencia}];
        figure = std::max(figure, OrZero(row.figuras.beneficiarios));
    }
    for (const auto &[key, figure] : national)
        sums[{std::get<0>(key), std::get<1>(key), std::get<2>(key)}].beneficiarios += figure;
    return sums;
}

// Zeroes positive beneficiary figures of the items in naoPreenche and passes step a running count
// starting at 1. Totals already calculated are not updated.
void TMovimentoTotais::LimparBeneficiarios(const QSet<QString> &naoPreenche, const std::function<void(int)> &step)
{
    int count = 0;
    for (TLinhaMovimento &row : FLinhas) {
        if (row.excluida || OrZero(row.figuras.beneficiarios) <= 0 || !naoPreenche.contains(row.item))
            continue;
        row.figuras.beneficiarios = 0;
        step(++count);
    }
}

}  // namespace vela
