/*
 * Recomputes the figures of one operator and quarter in memory and writes the differences in a
 * single transaction. Recalcular sets the order: Carregar fills the lists, Pipeline works on them,
 * and Gravar, which ends in GravarItens, issues the deletes, inserts and updates. Until Gravar,
 * the steps change figures and mark rows as new or deleted, so the database still holds the stored
 * state that the final comparison relies on. A cancel travels as a TCancelamento thrown by
 * Notificar, so each notification is also a point where the run can stop.
 */
#include "totals/RecalculaTotais.h"

#include "db/DBConnection.h"
#include "db/Faixas.h"
#include "db/MarcaMovimento.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"

#include <optional>

namespace vela {
namespace {

// Thrown at a notification when the observer answered that the user cancelled.
struct TCancelamento {};

// Both suffixes are appended to a statement; kDaLinha starts with "and", so it has to follow
// kDaChave. The placeholder names are those that BindLinha fills.
const QString kDaChave = QStringLiteral(" where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre");
const QString kDaLinha = QStringLiteral(
    " and id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_trimestre_ocorrencia = :pocorrencia and "
    "id_uf = :puf and id_item = :pid_item");

QString Falha(const QString &text, const std::exception &error)
{
    return text + kLineBreak + kLineBreak + QStringLiteral("Erro: ") + ErrorMessage(error);
}

// Runs a statement, raising the step's text followed by the engine's message on failure.
int Executar(const QString &sql, const QVariantMap &params, TZNConnection *connection, const QString &failure)
{
    try {
        return ZNData::Execute(sql, params, connection);
    } catch (const DatabaseError &error) {
        throw DatabaseError(Falha(failure, error));
    }
}

void BindOpt(TZNQuery &query, const QString &name, const std::optional<qint64> &value)
{
    // An absent figure goes in as an invalid QVariant, which keeps it distinct from a stored 0.
    query.Bind(name, value ? QVariant(*value) : QVariant());
}

void BindOptCents(TZNQuery &query, const QString &name, const std::optional<Cents> &value)
{
    if (value)
        query.BindCents(name, *value);
    else
        query.BindNull(name);
}

std::optional<qint64> OptInteger(const QVariant &value)
{
    // toLongLong turns a null into 0, so the null is tested first. Gravar needs the difference: a
    // stored null has to compare unequal to a computed 0.
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

std::optional<Cents> OptCents(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<Cents>(CentsFromVariant(value));
}

// The key of one movement row.
void BindLinha(TZNQuery &query, const TChaveRegistro &chave, const TLinhaMovimento &row)
{
    // The delete, the insert and the row update share these seven parameters; values that belong
    // to one statement, such as pid_sequencia, are bound by the caller.
    query.Bind(chave.Parametros());
    query.Bind(QStringLiteral("ptipo"), row.tipo);
    query.Bind(QStringLiteral("pseg"), row.segmentacao);
    query.Bind(QStringLiteral("pocorrencia"), row.ocorrencia);
    query.Bind(QStringLiteral("puf"), row.uf);
    query.Bind(QStringLiteral("pid_item"), row.item);
}

// A sum that does not fit its column stops the run, which is then undone, with the item named.
void ConferirFiguras(const TLinhaMovimento &row)
{
    // An absent sum is checked as 0. Gravar calls this before it compares figures, so a row that
    // would not be written is checked as well.
    const TFigurasMovimento &f = row.figuras;
    ConferirInteiro(f.siEventos.value_or(0), CampoDoItem(QStringLiteral("Quantidade nos Subítens"), row.item));
    ConferirInteiro(f.ttEventos.value_or(0), CampoDoItem(QStringLiteral("Quantidade Total"), row.item));
    ConferirCentavos(f.siDespesa.value_or(0), CampoDoItem(QStringLiteral("Valor nos Subítens"), row.item));
    ConferirCentavos(f.ttDespesa.value_or(0), CampoDoItem(QStringLiteral("Valor Total"), row.item));
}

void BindFiguras(TZNQuery &query, const TFigurasMovimento &f)
{
    // siBeneficiarios is left out on purpose of the statements: neither has a parameter for it, so
    // an update keeps the stored value of that column.
    BindOpt(query, QStringLiteral("pev"), f.eventos);
    BindOptCents(query, QStringLiteral("pbenef"), f.beneficiarios);
    BindOptCents(query, QStringLiteral("pdesp"), f.despesa);
    BindOpt(query, QStringLiteral("psiev"), f.siEventos);
    BindOptCents(query, QStringLiteral("psidesp"), f.siDespesa);
    BindOpt(query, QStringLiteral("pttev"), f.ttEventos);
    BindOptCents(query, QStringLiteral("pttdesp"), f.ttDespesa);
    BindOpt(query, QStringLiteral("pttbenef"), f.ttBeneficiarios);
}

QString FalhaInclusao(const TChaveRegistro &chave, const TLinhaMovimento &row)
{
    const QString lines[] = {
        QStringLiteral("Operadora: ") + ZNString::FormatMask(chave.operadora, TFormatMask::fmRegistroANS),
        QStringLiteral("Trimestre: ") + ZNString::FormatMask(chave.trimestre, TFormatMask::fmTrimestre),
        QStringLiteral("UF: ") + row.uf,
        QStringLiteral("Item: ") + row.item,
        QStringLiteral("Sequência: ") + row.sequencia,
        QStringLiteral("Trimestre Ocorrência: ") + ZNString::FormatMask(row.ocorrencia, TFormatMask::fmTrimestre),
        QStringLiteral("Contratação ID: ") + QString::number(row.tipo),
        QStringLiteral("Segmentação ID: ") + QString::number(row.segmentacao)};
    QString text =
        QStringLiteral("Ocorreu um erro ao tentar inserir um registro na tabela Assistencial_UF") + kLineBreak;
    for (const QString &line : lines)
        text += kLineBreak + line;
    return text;
}

// Beneficiaries are whole numbers; the item row and the total column keep them as integers.
qint64 Inteiro(Cents cents) { return cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100); }

// What the set-based update of rows of non-totalising items leaves in a row.
TFigurasMovimento Simples(const TFigurasMovimento &stored)
{
    // Has to mirror the set-based update in Gravar, which compares against this result instead of
    // reading the rows again. If the two drifted apart, a row could be skipped although its stored
    // figures are different. Starting from a copy keeps siBeneficiarios, which the statement reads
    // but does not set. Example: events null and expense 5000 cents give events 0, total events 0
    // and total expense 5000.
    TFigurasMovimento f = stored;
    f.eventos = stored.eventos.value_or(0);
    f.beneficiarios = stored.beneficiarios.value_or(0);
    f.despesa = stored.despesa.value_or(0);
    f.siEventos = 0;
    f.siDespesa = 0;
    f.ttEventos = f.eventos;
    f.ttDespesa = f.despesa;
    // The own figure is held in hundredths and the sub-item figure in units, so the first is
    // rounded before the sum: 1250 becomes (1250 + 50) / 100 = 13, and with 2 in the sub-items the
    // total is 15. The dereference is valid because beneficiarios was given a value above.
    f.ttBeneficiarios = Inteiro(*f.beneficiarios) + stored.siBeneficiarios.value_or(0);
    return f;
}

}  // namespace

TRecalculaTotais::TRecalculaTotais(const TChaveRegistro &chave) : FChave(chave) {}

TRecalculaTotais::~TRecalculaTotais() = default;

bool TRecalculaTotais::Recalcular(bool Corrigir)
{
    // Both flags are cleared so that a cancel of an earlier run on the same object does not end
    // this one at its first notification.
    FCancelado = false;
    FSubjectInfo.UserCanceled = false;
    FConnection = TZNDBConnection::GetInstance().GetConnection();
    // Stays empty when the connection is already in a transaction, and the commit below is then
    // skipped. When it is filled, leaving the function by a cancel or an exception destroys it
    // uncommitted.
    std::optional<TZNTransaction> transaction;
    if (!FConnection->InTransaction())
        transaction.emplace(*FConnection);
    try {
        // Gives the observer a chance to cancel before anything is read.
        Notificar();
        Carregar();
        Pipeline(Corrigir);
        // The first pass ran with the flag set, so the sub-item figures hold own figures alone and
        // can be subtracted. The flag is cleared before the second pass, which then rolls up in
        // full. Example: a parent with own 100 over children with own 60 gets sub-items 60, own
        // becomes 40, and the second pass totals 40 + 60 = 100. The structure is repaired in that
        // pass even when Corrigir is false. A later run on this object does not subtract again
        // unless the caller sets the flag anew.
        if (FAbaterTotais) {
            FMovimento.AbaterSubitens();
            FAbaterTotais = false;
            Pipeline(true);
        }
        Gravar();
        // Called before the commit, on the same connection, so it belongs to the same transaction
        // as the figures.
        TMarcaMovimento::Alterou(FChave, FConnection);
        FSubjectInfo.GlobalPosition++;
        if (transaction)
            transaction->Commit();
        return true;
    } catch (const TCancelamento &) {
        // The transaction (ours, or the caller's) is rolled back: nothing of the run stays.
        FCancelado = true;
        // A cancel is the one failure reported by the return value; database errors and range
        // errors pass on to the caller as exceptions.
        return false;
    }
}

void TRecalculaTotais::Notificar()
{
    // Observers answer by setting UserCanceled in FSubjectInfo during this call, so the flag is
    // read straight after it. In an automatic run the answer is ignored.
    NotifyObservers();
    if (!FAutomatico && FSubjectInfo.UserCanceled)
        throw TCancelamento{};
}

void TRecalculaTotais::Passo(const QString &text)
{
    // The text is set first so that observers see the name of the step about to start.
    FSubjectInfo.VarText = text;
    Notificar();
}

// Reads the quarter once: the movement rows, the item rows with their stored totals, the
// totalising items of the structure, the items that do not report beneficiaries and the
// option that keeps rows carrying only beneficiaries.
void TRecalculaTotais::Carregar()
{
    FMovimento.Carregar(*FConnection, FChave);
    // The lists are emptied before they are filled, since the same object can run more than once.
    FItensQuarter.clear();
    auto items = ZNData::CreateQuery(QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_item, "
                                                    "total_evento_ocorrido, total_beneficiario_fora_periodo, "
                                                    "total_despesa_liquida from assistencial") +
                                         kDaChave,
                                     FConnection);
    items->Bind(FChave.Parametros());
    items->Open();
    while (items->Next()) {
        // Values are taken by position, so the select list and TItemQuarter have to keep the same
        // order. Stored totals stay optional: a null one differs from a computed 0 and is then
        // written by GravarItens.
        FItensQuarter.push_back({items->Value(0).toInt(),
                                 items->Value(1).toInt(),
                                 items->Value(2).toString(),
                                 OptInteger(items->Value(3)),
                                 OptInteger(items->Value(4)),
                                 OptCents(items->Value(5)),
                                 {}});
    }
    items->Close();
    // The query is built on the first run and kept; later runs bind the key and open it again. Its
    // order by id_sequencia matters, because IncluirFaltantes handles the items in the order given
    // and counts rows added for one item as descendants of the items after it.
    if (!FItens) {
        FItens = ZNData::CreateQuery(
            QStringLiteral(
                "select a.id_tipo_contratacao, a.id_segmentacao, a.id_item, a.id_sequencia from assistencial "
                "a join tb_item t on t.id_item = a.id_item where a.id_operadora = :pid_operadora and "
                "a.id_trimestre = :pid_trimestre and t.totalizador = \"S\" order by a.id_sequencia"),
            FConnection);
    }
    FItens->Bind(FChave.Parametros());
    FItens->Open();
    FTotalizadores.clear();
    while (FItens->Next())
        FTotalizadores.push_back({FItens->Value(0).toInt(), FItens->Value(1).toInt(), FItens->Value(2).toString(),
                                  FItens->Value(3).toString().trimmed()});
    FItens->Close();
    FNaoPreencheBeneficiario.clear();
    // An item whose flag is null does not satisfy "= 0", so it stays out of the set and keeps its
    // beneficiaries.
    auto naoPreenche = ZNData::CreateQuery(
        QStringLiteral("select id_item from tb_assistencial where preenche_beneficiario = 0"), FConnection, true);
    while (naoPreenche->Next())
        FNaoPreencheBeneficiario.insert(naoPreenche->Value(0).toString());
    naoPreenche->Close();
    const QVariant expostos =
        ZNData::Scalar(QStringLiteral("select gerarexpostos from opcao where opcaoid = 1"), {}, FConnection);
    // An invalid result counts as false, in which case CalcularTotaisItens removes the rows that
    // carry only beneficiaries.
    FGerarExpostos = expostos.isValid() && ZNString::ToBoolean(expostos.toString());
}

void TRecalculaTotais::Pipeline(bool corrigir)
{
    // Progress restarts here, so a run that subtracts sub-items shows these seven steps twice.
    FSubjectInfo.GlobalMax = 4;
    FSubjectInfo.GlobalPosition = 3;
    FSubjectInfo.Max = 7;
    FSubjectInfo.Position = 0;
    Passo(QStringLiteral("Zerando Totais..."));
    for (TItemQuarter &item : FItensQuarter)
        item.calculado = {};
    // Figures of items that do not report beneficiaries go first, so that no later step (a
    // created row, the rows removed as empty, the item totals) depends on them and a second
    // run finds nothing left to change.
    LimparBeneficiarios();
    FSubjectInfo.Position++;
    if (corrigir) {
        Passo(QStringLiteral("Corrigindo Estrutura..."));
        CorrigirEstrutura();
    }
    // Advances even when the repair was skipped, so that Position still ends at Max, 7.
    FSubjectInfo.Position++;
    Passo(QStringLiteral("Zerando Totais..."));
    // Has to come after the repair, so that created rows are included, and before the roll-up,
    // which adds to the sub-item figures: amounts left from storage or from the first pass would
    // be counted again.
    FMovimento.ZerarTotais();
    FSubjectInfo.Position++;
    Passo(QStringLiteral("Atualizando Níveis..."));
    // In an automatic run the callback overwrites Max and Position with row counts. The copy
    // brings the step counters back: with 2000 rows Position climbs to 2000 of 2000, then returns
    // to 4 of 7.
    const TSubjectInfo before = FSubjectInfo;
    FMovimento.AtualizarNiveis(FAbaterTotais, [this](int index, int count) {
        if (FAutomatico) {
            FSubjectInfo.Max = count;
            FSubjectInfo.Position = index + 1;
        }
        Notificar();
    });
    FSubjectInfo.Max = before.Max;
    FSubjectInfo.Position = before.Position + 1;
    Passo(QStringLiteral("Calculando Totais Ocorrências..."));
    // Needs the finished roll-up, since each total is the own figure plus the sub-item figure.
    FMovimento.CalcularTotaisOcorrencias();
    FSubjectInfo.Position++;
    Passo(QStringLiteral("Calculando Totais Assistencial..."));
    CalcularTotaisItens();
    FSubjectInfo.Position++;
    FSubjectInfo.Position++;
    FSubjectInfo.GlobalPosition++;
    Notificar();
}

void TRecalculaTotais::CorrigirEstrutura()
{
    // At this point the rows still hold their stored sub-item and total figures, so a row with a
    // null, or with an old total other than 0, is not yet empty. CalcularTotaisItens calls this
    // again once nulls are 0 and totals are fresh. Going before IncluirFaltantes, it also lets a
    // removed row be replaced by a created one.
    FMovimento.ExcluirVazias();
    FMovimento.IncluirFaltantes(FTotalizadores, FNaoPreencheBeneficiario, [this](size_t index) {
        if (index > 0 && index % 100 == 0)
            Notificar();
    });
    // Runs after the missing rows were added, so those are present when the beneficiaries are
    // copied.
    FMovimento.BeneficiariosConsultas();
}

// The rows that end empty, or with only beneficiaries (unless the option keeps them), go before
// the item totals are taken, so that the totals are those of the movement that stays.
void TRecalculaTotais::CalcularTotaisItens()
{
    FMovimento.ExcluirVazias();
    if (!FGerarExpostos)
        FMovimento.ExcluirSoBeneficiario();
    const auto sums = FMovimento.SomasPorItem();
    const int count = static_cast<int>(FItensQuarter.size());
    for (int i = 0; i < count; ++i) {
        if (FAutomatico) {
            FSubjectInfo.GlobalMax = static_cast<quint32>(count);
            FSubjectInfo.GlobalPosition = i + 1;
        }
        // Index 0 notifies too: 250 items give three notifications, at 0, 100 and 200.
        if (i % 100 == 0)
            Notificar();
        TItemQuarter &item = FItensQuarter[static_cast<size_t>(i)];
        const auto found = sums.find({item.tipo, item.segmentacao, item.item});
        item.calculado = found == sums.end() ? TSomaItem{} : found->second;  // no movement: 0
    }
    // Puts back the values set at the start of Pipeline, so that its closing increment gives 4 of
    // 4.
    if (FAutomatico) {
        FSubjectInfo.GlobalMax = 4;
        FSubjectInfo.GlobalPosition = 3;
    }
}

void TRecalculaTotais::LimparBeneficiarios()
{
    FMovimento.LimparBeneficiarios(FNaoPreencheBeneficiario, [this](int count) {
        if (count % 50 == 0)
            Notificar();
    });
}

void TRecalculaTotais::Gravar()
{
    const QString zerar = QStringLiteral("Ocorreu um erro ao tentar zerar os valores da tabela Assistencial_UF");
    // Rows removed by the run. A created row may take the key of a removed one: removals first.
    auto remove = ZNData::CreateQuery(QStringLiteral("delete from assistencial_uf") + kDaChave + kDaLinha, FConnection);
    int written = 0;
    // One counter serves deletes, inserts and row updates together. A cancel at a thousandth write
    // leaves through Recalcular, and the writes made so far are undone with the transaction.
    const auto progress = [this, &written] {
        if (++written % 1000 == 0)
            Notificar();
    };
    for (const TLinhaMovimento &row : FMovimento.Linhas()) {
        // A row both created and removed in this run was never stored, so there is nothing to
        // delete.
        if (!row.excluida || row.nova)
            continue;
        BindLinha(*remove, FChave, row);
        try {
            remove->ExecSQL();
        } catch (const DatabaseError &error) {
            throw DatabaseError(Falha(
                QStringLiteral("Ocorreu um erro ao tentar excluir os lançamentos zerados da tabela Assistencial_UF"),
                error));
        }
        progress();
    }
    // Rows of items without sub-items end with totals equal to their own figures: one
    // set-based statement brings the stored rows there, the loop below writes the others.
    Executar(QStringLiteral(
                 "update assistencial_uf set total_evento_ocorrido = coalesce(total_evento_ocorrido, 0), "
                 "total_beneficiario_fora_perio = coalesce(total_beneficiario_fora_perio, 0), total_despesa_liquida = "
                 "coalesce(total_despesa_liquida, 0), sitotal_evento_ocorrido = 0, sitotal_despesa_liquida = 0, "
                 "tttotal_evento_ocorrido = coalesce(total_evento_ocorrido, 0), tttotal_despesa_liquida = "
                 "coalesce(total_despesa_liquida, 0), tttotal_beneficiario_fora_per = "
                 "coalesce(total_beneficiario_fora_perio, 0) + coalesce(sitotal_beneficiario_fora_per, 0)") +
                 kDaChave +
                 QStringLiteral(
                     " and not exists (select 1 from tb_item t where t.id_item = assistencial_uf.id_item and "
                     "t.totalizador = \"S\") and (total_evento_ocorrido is null or total_beneficiario_fora_perio is "
                     "null or total_despesa_liquida is null or sitotal_evento_ocorrido is distinct from 0 or "
                     "sitotal_despesa_liquida is distinct from 0 or tttotal_evento_ocorrido is distinct from "
                     "total_evento_ocorrido or tttotal_despesa_liquida is distinct from total_despesa_liquida or "
                     "tttotal_beneficiario_fora_per is distinct from total_beneficiario_fora_perio + "
                     "coalesce(sitotal_beneficiario_fora_per, 0))"),
             FChave.Parametros(), FConnection, zerar);
    // Built once and kept for later runs. The inserts come after the set-based update, which
    // therefore does not touch them; created rows already carry their final figures.
    if (!FSubItens) {
        FSubItens = ZNData::CreateQuery(
            QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                           "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, "
                           "total_evento_ocorrido, total_beneficiario_fora_perio, total_despesa_liquida, "
                           "sitotal_evento_ocorrido, sitotal_despesa_liquida, tttotal_evento_ocorrido, "
                           "tttotal_despesa_liquida, tttotal_beneficiario_fora_per) values (:pid_operadora, "
                           ":pid_trimestre, :ptipo, :pseg, :pocorrencia, :puf, :pid_item, :pid_sequencia, :pev, "
                           ":pbenef, :pdesp, :psiev, :psidesp, :pttev, :pttdesp, :pttbenef)"),
            FConnection);
    }
    auto update = ZNData::CreateQuery(
        QStringLiteral("update assistencial_uf set total_evento_ocorrido = :pev, total_beneficiario_fora_perio = "
                       ":pbenef, total_despesa_liquida = :pdesp, sitotal_evento_ocorrido = :psiev, "
                       "sitotal_despesa_liquida = :psidesp, tttotal_evento_ocorrido = :pttev, tttotal_despesa_liquida "
                       "= :pttdesp, tttotal_beneficiario_fora_per = :pttbenef") +
            kDaChave + kDaLinha,
        FConnection);
    for (const TLinhaMovimento &row : FMovimento.Linhas()) {
        if (row.excluida)
            continue;
        ConferirFiguras(row);
        if (row.nova) {
            BindLinha(*FSubItens, FChave, row);
            FSubItens->Bind(QStringLiteral("pid_sequencia"), row.sequencia);
            BindFiguras(*FSubItens, row.figuras);
            try {
                FSubItens->ExecSQL();
            } catch (const DatabaseError &error) {
                throw DatabaseError(Falha(FalhaInclusao(FChave, row), error));
            }
            progress();
            continue;
        }
        // Rows of items that do not totalise are compared with what the set-based update left, the
        // others with what was read. Example: own events 5 with a null total was brought to total
        // 5 by that statement, so it matches the computed row and needs no write. If its
        // beneficiaries were cleared from 3000 to 0, it still differs and is updated.
        const TFigurasMovimento stored = row.totalizador ? row.gravadas : Simples(row.gravadas);
        // The defaulted comparison treats an absent figure and 0 as different, so a null in a
        // totalising row is replaced by the computed 0.
        if (row.figuras == stored)
            continue;
        BindLinha(*update, FChave, row);
        BindFiguras(*update, row.figuras);
        try {
            update->ExecSQL();
        } catch (const DatabaseError &error) {
            throw DatabaseError(Falha(zerar, error));
        }
        progress();
    }
    GravarItens();
}

// Item totals: the computed sums (0 for items without movement), written where they differ
// from the stored ones.
void TRecalculaTotais::GravarItens()
{
    auto update = ZNData::CreateQuery(
        QStringLiteral("update assistencial set total_evento_ocorrido = :pev, total_beneficiario_fora_periodo = "
                       ":pbenef, total_despesa_liquida = :pdesp") +
            kDaChave +
            QStringLiteral(" and id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_item = :pid_item"),
        FConnection);
    for (const TItemQuarter &item : FItensQuarter) {
        // Rounded once, after the sum: two quarters of occurrence with 1230 each give 2460 and so
        // 25, where rounding each first would give 24.
        const qint64 beneficiarios = Inteiro(item.calculado.beneficiarios);
        // Checked before the comparison, so a total out of range stops the run ahead of its write.
        ConferirTotais(item.item, item.calculado.eventos, beneficiarios, item.calculado.despesa);
        // An empty optional never equals a number, so an item row with a null total is written
        // even when the sum is 0.
        if (item.eventos == item.calculado.eventos && item.beneficiarios == beneficiarios &&
            item.despesa == item.calculado.despesa)
            continue;
        update->Bind(QStringLiteral("pev"), item.calculado.eventos);
        update->Bind(QStringLiteral("pbenef"), beneficiarios);
        update->BindCents(QStringLiteral("pdesp"), item.calculado.despesa);
        update->Bind(FChave.Parametros());
        update->Bind(QStringLiteral("ptipo"), item.tipo);
        update->Bind(QStringLiteral("pseg"), item.segmentacao);
        update->Bind(QStringLiteral("pid_item"), item.item);
        try {
            update->ExecSQL();
        } catch (const DatabaseError &error) {
            throw DatabaseError(
                Falha(QStringLiteral("Ocorreu um erro ao tentar zerar os valores da tabela TBAssistencial"), error));
        }
    }
}

}  // namespace vela
