/*
 * Keeps one row per registration in situacao_movimento, pairing a change counter with the counter
 * value seen by the last validation. Alterou and AlterouConsultasVazias raise the counter, Validou
 * copies it beside the error and warning counts, and Ler returns the row as a TSituacaoMovimento,
 * whose ValidacaoVigente compares the two numbers. A change therefore makes a validation stale
 * without touching its stored counts or date.
 */
#include "db/MarcaMovimento.h"

#include "db/ZNData.h"

namespace vela::TMarcaMovimento {
namespace {

// One statement whether or not the registration has its row yet.
const QString kAlterou =
    QStringLiteral("merge into situacao_movimento s using rdb$database on s.id_operadora = :pid_operadora and "
                   "s.id_trimestre = :pid_trimestre "
                   "when matched then update set alteracao = s.alteracao + 1, alterado_em = :pagora "
                   "when not matched then insert (id_operadora, id_trimestre, alteracao, alterado_em) "
                   "values (:pid_operadora, :pid_trimestre, 1, :pagora)");

// A matched row copies its own counter inside the statement, so the caller passes no number.
// Without a row, both numbers start at 0 and the validation is current; the next Alterou gives 1
// against 0, which makes it stale.
const QString kValidou = QStringLiteral(
    "merge into situacao_movimento s using rdb$database on s.id_operadora = :pid_operadora and "
    "s.id_trimestre = :pid_trimestre "
    "when matched then update set validado_alteracao = s.alteracao, validado_em = :pquando, "
    "validacao_erros = :perros, validacao_avisos = :pavisos "
    "when not matched then insert (id_operadora, id_trimestre, alteracao, validado_alteracao, validado_em, "
    "validacao_erros, validacao_avisos) values (:pid_operadora, :pid_trimestre, 0, 0, :pquando, :perros, :pavisos)");

// Only registrations that already have a row can hold a validation that would go stale.
const QString kAlterouConsultasVazias = QStringLiteral(
    "update situacao_movimento s set alteracao = s.alteracao + 1, alterado_em = :pagora where exists "
    "(select 1 from assistencial_uf a where a.id_operadora = s.id_operadora and a.id_trimestre = s.id_trimestre "
    "and a.id_item = :pid_item and a.total_evento_ocorrido = 0 and a.total_despesa_liquida = 0 and "
    "a.total_beneficiario_fora_perio > 0)");

}  // namespace

void Alterou(const TChaveRegistro &chave, TZNConnection *connection)
{
    QVariantMap params = chave.Parametros();
    params.insert(QStringLiteral("pagora"), QDateTime::currentDateTime());
    ZNData::Execute(kAlterou, params, connection);
}

void AlterouConsultasVazias(const QString &item, TZNConnection *connection)
{
    // The exists test raises a registration's counter by 1 however many of its rows match the
    // item.
    ZNData::Execute(kAlterouConsultasVazias,
                    {{QStringLiteral("pagora"), QDateTime::currentDateTime()}, {QStringLiteral("pid_item"), item}},
                    connection);
}

void Validou(const TChaveRegistro &chave, int erros, int avisos, const QDateTime &quando, TZNConnection *connection)
{
    QVariantMap params = chave.Parametros();
    params.insert(QStringLiteral("pquando"), quando);
    params.insert(QStringLiteral("perros"), erros);
    params.insert(QStringLiteral("pavisos"), avisos);
    ZNData::Execute(kValidou, params, connection);
}

TSituacaoMovimento Ler(const TChaveRegistro &chave, TZNConnection *connection)
{
    auto query = ZNData::CreateQuery(
        QStringLiteral("select alteracao, alterado_em, validado_alteracao, validado_em, validacao_erros, "
                       "validacao_avisos from situacao_movimento where id_operadora = :pid_operadora and "
                       "id_trimestre = :pid_trimestre"),
        connection);
    query->Bind(chave.Parametros());
    query->Open();
    TSituacaoMovimento situacao;
    // Without a row the defaults stand: counter 0 and no validation, so Validado() is false.
    if (!query->Next())
        return situacao;
    situacao.alteracao = query->Value(0).toLongLong();
    situacao.alteradoEm = query->Value(1).toDateTime();
    // A row created by Alterou has no validated counter yet. Converting that null would give 0 and
    // make Validado() true, so the optional stays empty.
    if (!query->Value(2).isNull())
        situacao.validadoNaAlteracao = query->Value(2).toLongLong();
    situacao.validadoEm = query->Value(3).toDateTime();
    situacao.erros = query->Value(4).toInt();
    situacao.avisos = query->Value(5).toInt();
    return situacao;
}

}  // namespace vela::TMarcaMovimento
