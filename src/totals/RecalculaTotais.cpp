#include "totals/RecalculaTotais.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"

#include <optional>

namespace vela {
namespace {

// Thrown at a notification when the observer answered that the user cancelled.
struct TCancelamento {};

const QString kDaChave = QStringLiteral(" where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre");
const QString kVazia = QStringLiteral(
    " and total_evento_ocorrido = 0 and total_despesa_liquida = 0 and sitotal_evento_ocorrido = 0 and "
    "sitotal_despesa_liquida = 0 and tttotal_evento_ocorrido = 0 and tttotal_despesa_liquida = 0");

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
    query.Bind(name, value ? QVariant(*value) : QVariant());
}

void BindOptCents(TZNQuery &query, const QString &name, const std::optional<Cents> &value)
{
    if (value)
        query.BindCents(name, *value);
    else
        query.BindNull(name);
}

// What the set-based update of rows of non-totalising items leaves in a row.
TFigurasMovimento Simples(const TFigurasMovimento &stored)
{
    TFigurasMovimento f = stored;
    f.eventos = stored.eventos.value_or(0);
    f.beneficiarios = stored.beneficiarios.value_or(0);
    f.despesa = stored.despesa.value_or(0);
    f.siEventos = 0;
    f.siDespesa = 0;
    f.ttEventos = f.eventos;
    f.ttDespesa = f.despesa;
    return f;
}

// Beneficiaries are whole numbers; the item row keeps them in an integer column.
qint64 Inteiro(Cents cents) { return cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100); }

}  // namespace

TRecalculaTotais::TRecalculaTotais() = default;

TRecalculaTotais::~TRecalculaTotais() = default;

QVariantMap TRecalculaTotais::Chave() const
{
    return {{QStringLiteral("pid_operadora"), FOperadora}, {QStringLiteral("pid_trimestre"), FTrimestre}};
}

bool TRecalculaTotais::Recalcular(bool Corrigir)
{
    FCancelado = false;
    FSubjectInfo.UserCanceled = false;
    FConnection = TZNDBConnection::GetInstance().GetConnection();
    const TZNApplication &app = TZNApplication::GetInstance();
    FOperadora = app.GetVar(QStringLiteral("id_operadora")).toString();
    FTrimestre = app.GetVar(QStringLiteral("id_trimestre")).toString();
    std::optional<TZNTransaction> transaction;
    if (!FConnection->InTransaction())
        transaction.emplace(*FConnection);
    try {
        Notificar();
        FMovimento.Carregar(*FConnection, FOperadora, FTrimestre);
        Pipeline(Corrigir);
        if (FAbaterTotais) {
            Abater();
            FAbaterTotais = false;
            Pipeline(true);
        }
        FSubjectInfo.GlobalPosition++;
        if (transaction)
            transaction->Commit();
        return true;
    } catch (const TCancelamento &) {
        // The transaction (ours, or the caller's) is rolled back: nothing of the run stays.
        FCancelado = true;
        return false;
    }
}

void TRecalculaTotais::Notificar()
{
    NotifyObservers();
    if (!FAutomatico && FSubjectInfo.UserCanceled)
        throw TCancelamento{};
}

void TRecalculaTotais::Passo(const QString &text)
{
    FSubjectInfo.VarText = text;
    Notificar();
}

void TRecalculaTotais::Pipeline(bool corrigir)
{
    FSubjectInfo.GlobalMax = 4;
    FSubjectInfo.GlobalPosition = 3;
    FSubjectInfo.Max = 7;
    FSubjectInfo.Position = 0;
    Passo(QStringLiteral("Zerando Totais..."));
    ZerarItens();
    FSubjectInfo.Position++;
    if (corrigir) {
        Passo(QStringLiteral("Corrigindo Estrutura..."));
        CorrigirEstrutura();
    }
    FSubjectInfo.Position++;
    Passo(QStringLiteral("Zerando Totais..."));
    FMovimento.ZerarTotais();
    FSubjectInfo.Position++;
    Passo(QStringLiteral("Atualizando Níveis..."));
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
    FMovimento.CalcularTotaisOcorrencias();
    GravarMovimento();
    FSubjectInfo.Position++;
    Passo(QStringLiteral("Calculando Totais Assistencial..."));
    CalcularTotaisItens();
    FSubjectInfo.Position++;
    if (!FAutomatico)
        LimparBeneficiarios();
    FSubjectInfo.Position++;
    FSubjectInfo.GlobalPosition++;
    Notificar();
}

void TRecalculaTotais::ZerarItens()
{
    Executar(QStringLiteral("update assistencial set total_evento_ocorrido = 0, total_beneficiario_fora_periodo = 0, "
                            "total_despesa_liquida = 0") +
                 kDaChave,
             Chave(), FConnection, QStringLiteral("Ocorreu um erro ao tentar zerar os valores da tabela TBAssistencial"));
}

void TRecalculaTotais::CorrigirEstrutura()
{
    Executar(QStringLiteral("delete from assistencial_uf") + kDaChave + kVazia +
                 QStringLiteral(" and total_beneficiario_fora_perio = 0"),
             Chave(), FConnection,
             QStringLiteral("Ocorreu um erro ao tentar excluir os lançamentos zerados da tabela Assistencial_UF"));
    FMovimento.ExcluirVazias();
    if (!FItens) {
        FItens = ZNData::CreateQuery(
            QStringLiteral("select a.id_tipo_contratacao, a.id_segmentacao, a.id_item, a.id_sequencia from assistencial "
                           "a join tb_item t on t.id_item = a.id_item where a.id_operadora = :pid_operadora and "
                           "a.id_trimestre = :pid_trimestre and t.totalizador = \"S\" order by a.id_sequencia"),
            FConnection);
    }
    FItens->Bind(QStringLiteral("pid_operadora"), FOperadora);
    FItens->Bind(QStringLiteral("pid_trimestre"), FTrimestre);
    FItens->Open();
    std::vector<TItemTotalizador> items;
    while (FItens->Next())
        items.push_back({FItens->Value(0).toInt(), FItens->Value(1).toInt(), FItens->Value(2).toString(),
                         FItens->Value(3).toString().trimmed()});
    FItens->Close();
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && i % 100 == 0)
            Notificar();
        IncluirFaltantes(items[i]);
    }
    FMovimento.BeneficiariosConsultas();
}

void TRecalculaTotais::IncluirFaltantes(const TItemTotalizador &item)
{
    if (!FSubItens) {
        FSubItens = ZNData::CreateQuery(
            QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                           "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, "
                           "total_beneficiario_fora_perio) values (:pid_operadora, :pid_trimestre, :ptipo, :pseg, "
                           ":pocorrencia, :puf, :pid_item, :pid_sequencia, :pbenef)"),
            FConnection);
    }
    for (TLinhaFaltante row : FMovimento.Faltantes(item)) {
        if (FAutomatico)
            row.beneficiarios.reset();
        FSubItens->Bind(QStringLiteral("pid_operadora"), FOperadora);
        FSubItens->Bind(QStringLiteral("pid_trimestre"), FTrimestre);
        FSubItens->Bind(QStringLiteral("ptipo"), item.tipo);
        FSubItens->Bind(QStringLiteral("pseg"), item.segmentacao);
        FSubItens->Bind(QStringLiteral("pocorrencia"), row.ocorrencia);
        FSubItens->Bind(QStringLiteral("puf"), row.uf);
        FSubItens->Bind(QStringLiteral("pid_item"), item.item);
        FSubItens->Bind(QStringLiteral("pid_sequencia"), item.sequencia);
        BindOptCents(*FSubItens, QStringLiteral("pbenef"), row.beneficiarios);
        try {
            FSubItens->ExecSQL();
        } catch (const DatabaseError &error) {
            const QString lines[] = {
                QStringLiteral("Operadora: ") + ZNString::FormatMask(FOperadora, TFormatMask::fmRegistroANS),
                QStringLiteral("Trimestre: ") + ZNString::FormatMask(FTrimestre, TFormatMask::fmTrimestre),
                QStringLiteral("UF: ") + row.uf,
                QStringLiteral("Item: ") + item.item,
                QStringLiteral("Sequência: ") + item.sequencia,
                QStringLiteral("Trimestre Ocorrência: ") + ZNString::FormatMask(row.ocorrencia, TFormatMask::fmTrimestre),
                QStringLiteral("Contratação ID: ") + QString::number(item.tipo),
                QStringLiteral("Segmentação ID: ") + QString::number(item.segmentacao)};
            QString text = QStringLiteral("Ocorreu um erro ao tentar inserir um registro na tabela Assistencial_UF") +
                           kLineBreak;
            for (const QString &line : lines)
                text += kLineBreak + line;
            throw DatabaseError(Falha(text, error));
        }
        FMovimento.Incluir(item, row);
    }
}

// Writes the figures computed in memory: one set-based statement for the rows of items
// without sub-items (their totals are their own figures), then the other rows that changed.
void TRecalculaTotais::GravarMovimento()
{
    const QString failure = QStringLiteral("Ocorreu um erro ao tentar zerar os valores da tabela Assistencial_UF");
    Executar(QStringLiteral(
                 "update assistencial_uf set total_evento_ocorrido = coalesce(total_evento_ocorrido, 0), "
                 "total_beneficiario_fora_perio = coalesce(total_beneficiario_fora_perio, 0), total_despesa_liquida = "
                 "coalesce(total_despesa_liquida, 0), sitotal_evento_ocorrido = 0, sitotal_despesa_liquida = 0, "
                 "tttotal_evento_ocorrido = coalesce(total_evento_ocorrido, 0), tttotal_despesa_liquida = "
                 "coalesce(total_despesa_liquida, 0)") +
                 kDaChave +
                 QStringLiteral(
                     " and not exists (select 1 from tb_item t where t.id_item = assistencial_uf.id_item and "
                     "t.totalizador = \"S\") and (total_evento_ocorrido is null or total_beneficiario_fora_perio is "
                     "null or total_despesa_liquida is null or sitotal_evento_ocorrido is distinct from 0 or "
                     "sitotal_despesa_liquida is distinct from 0 or tttotal_evento_ocorrido is distinct from "
                     "total_evento_ocorrido or tttotal_despesa_liquida is distinct from total_despesa_liquida)"),
             Chave(), FConnection, failure);
    auto update = ZNData::CreateQuery(
        QStringLiteral("update assistencial_uf set total_evento_ocorrido = :pev, total_beneficiario_fora_perio = "
                       ":pbenef, total_despesa_liquida = :pdesp, sitotal_evento_ocorrido = :psiev, "
                       "sitotal_despesa_liquida = :psidesp, tttotal_evento_ocorrido = :pttev, tttotal_despesa_liquida "
                       "= :pttdesp") +
            kDaChave +
            QStringLiteral(" and id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_trimestre_ocorrencia "
                           "= :pocorrencia and id_uf = :puf and id_item = :pid_item"),
        FConnection);
    for (TLinhaMovimento &row : FMovimento.Linhas()) {
        if (row.excluida)
            continue;
        const TFigurasMovimento expected = row.totalizador ? row.gravadas : Simples(row.gravadas);
        row.gravadas = row.figuras;
        if (row.figuras == expected)
            continue;
        const TFigurasMovimento &f = row.figuras;
        BindOpt(*update, QStringLiteral("pev"), f.eventos);
        BindOptCents(*update, QStringLiteral("pbenef"), f.beneficiarios);
        BindOptCents(*update, QStringLiteral("pdesp"), f.despesa);
        BindOpt(*update, QStringLiteral("psiev"), f.siEventos);
        BindOptCents(*update, QStringLiteral("psidesp"), f.siDespesa);
        BindOpt(*update, QStringLiteral("pttev"), f.ttEventos);
        BindOptCents(*update, QStringLiteral("pttdesp"), f.ttDespesa);
        update->Bind(QStringLiteral("pid_operadora"), FOperadora);
        update->Bind(QStringLiteral("pid_trimestre"), FTrimestre);
        update->Bind(QStringLiteral("ptipo"), row.tipo);
        update->Bind(QStringLiteral("pseg"), row.segmentacao);
        update->Bind(QStringLiteral("pocorrencia"), row.ocorrencia);
        update->Bind(QStringLiteral("puf"), row.uf);
        update->Bind(QStringLiteral("pid_item"), row.item);
        try {
            update->ExecSQL();
        } catch (const DatabaseError &error) {
            throw DatabaseError(Falha(failure, error));
        }
    }
}

void TRecalculaTotais::CalcularTotaisItens()
{
    const auto sums = FMovimento.SomasPorItem();
    std::vector<std::tuple<int, int, QString>> items;
    auto read = ZNData::CreateQuery(
        QStringLiteral("select id_tipo_contratacao, id_segmentacao, id_item from assistencial") + kDaChave, FConnection);
    read->Bind(QStringLiteral("pid_operadora"), FOperadora);
    read->Bind(QStringLiteral("pid_trimestre"), FTrimestre);
    read->Open();
    while (read->Next())
        items.emplace_back(read->Value(0).toInt(), read->Value(1).toInt(), read->Value(2).toString());
    read->Close();
    auto update = ZNData::CreateQuery(
        QStringLiteral("update assistencial set total_evento_ocorrido = :pev, total_beneficiario_fora_periodo = "
                       ":pbenef, total_despesa_liquida = :pdesp") +
            kDaChave + QStringLiteral(" and id_tipo_contratacao = :ptipo and id_segmentacao = :pseg and id_item = :pid_item"),
        FConnection);
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        if (FAutomatico) {
            FSubjectInfo.GlobalMax = static_cast<quint32>(count);
            FSubjectInfo.GlobalPosition = i + 1;
        }
        if (i % 100 == 0)
            Notificar();
        const auto found = sums.find(items[static_cast<size_t>(i)]);
        if (found == sums.end())
            continue;  // no movement: the item row stays at 0
        update->Bind(QStringLiteral("pev"), found->second.eventos);
        update->Bind(QStringLiteral("pbenef"), Inteiro(found->second.beneficiarios));
        update->BindCents(QStringLiteral("pdesp"), found->second.despesa);
        update->Bind(QStringLiteral("pid_operadora"), FOperadora);
        update->Bind(QStringLiteral("pid_trimestre"), FTrimestre);
        update->Bind(QStringLiteral("ptipo"), std::get<0>(found->first));
        update->Bind(QStringLiteral("pseg"), std::get<1>(found->first));
        update->Bind(QStringLiteral("pid_item"), std::get<2>(found->first));
        update->ExecSQL();
    }
    if (FAutomatico) {
        FSubjectInfo.GlobalMax = 4;
        FSubjectInfo.GlobalPosition = 3;
    }
    ZNData::Execute(QStringLiteral("delete from assistencial_uf") + kDaChave + kVazia +
                        QStringLiteral(" and total_beneficiario_fora_perio = 0"),
                    Chave(), FConnection);
    FMovimento.ExcluirVazias();
    if (FAutomatico || !GerarExpostos()) {
        ZNData::Execute(QStringLiteral("delete from assistencial_uf") + kDaChave + kVazia +
                            QStringLiteral(" and total_beneficiario_fora_perio <> 0"),
                        Chave(), FConnection);
        FMovimento.ExcluirSoBeneficiario();
    }
}

void TRecalculaTotais::LimparBeneficiarios()
{
    QSet<QString> naoPreenche;
    auto read = ZNData::CreateQuery(QStringLiteral("select id_item from tb_assistencial where preenche_beneficiario = 0"),
                                    FConnection, true);
    while (read->Next())
        naoPreenche.insert(read->Value(0).toString());
    read->Close();
    FMovimento.LimparBeneficiarios(naoPreenche, [this](int count) {
        if (count % 50 == 0)
            Notificar();
    });
    ZNData::Execute(QStringLiteral("update assistencial_uf set total_beneficiario_fora_perio = 0") + kDaChave +
                        QStringLiteral(" and total_beneficiario_fora_perio > 0 and id_item in (select id_item from "
                                       "tb_assistencial where preenche_beneficiario = 0)"),
                    Chave(), FConnection);
    for (TLinhaMovimento &row : FMovimento.Linhas())
        row.gravadas.beneficiarios = row.figuras.beneficiarios;
}

void TRecalculaTotais::Abater()
{
    const QVariantMap key = Chave();
    ZNData::Execute(QStringLiteral("update assistencial_uf set total_evento_ocorrido = total_evento_ocorrido - "
                                   "coalesce(sitotal_evento_ocorrido, 0)") +
                        kDaChave + QStringLiteral(" and total_evento_ocorrido > 0 and sitotal_evento_ocorrido <> 0"),
                    key, FConnection);
    ZNData::Execute(QStringLiteral("update assistencial_uf set total_evento_ocorrido = 0") + kDaChave +
                        QStringLiteral(" and total_evento_ocorrido < 0"),
                    key, FConnection);
    ZNData::Execute(QStringLiteral("update assistencial_uf set total_despesa_liquida = total_despesa_liquida - "
                                   "coalesce(sitotal_despesa_liquida, 0)") +
                        kDaChave + QStringLiteral(" and total_despesa_liquida > 0 and sitotal_despesa_liquida <> 0"),
                    key, FConnection);
    ZNData::Execute(QStringLiteral("update assistencial_uf set total_despesa_liquida = 0") + kDaChave +
                        QStringLiteral(" and total_despesa_liquida < 0"),
                    key, FConnection);
    FMovimento.AbaterSubitens();
    for (TLinhaMovimento &row : FMovimento.Linhas())
        row.gravadas = row.figuras;
}

bool TRecalculaTotais::GerarExpostos() const
{
    const QVariant value =
        ZNData::Scalar(QStringLiteral("select gerarexpostos from opcao where opcaoid = 1"), {}, FConnection);
    return value.isValid() && ZNString::ToBoolean(value.toString());
}

}  // namespace vela
