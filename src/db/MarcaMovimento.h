#pragma once
// The change marker of a registration's movement. Every operation that changes the movement
// (a save or deletion in the entry editor, an import, the deletion of the movement, a
// recalculation, the structure rebuilt) bumps a counter in the same transaction as its
// change; a validation run records the counter it saw with its counts of errors and
// warnings. The movement is validated exactly when both numbers agree. The row of a
// registration goes with it (its key cascades from OPERADORA).
#include "db/ChaveRegistro.h"

#include <QDateTime>
#include <optional>

namespace vela {

class TZNConnection;

struct TSituacaoMovimento {
    qint64 alteracao = 0;  // the change counter
    QDateTime alteradoEm;  // when the movement last changed (invalid: never since the marker exists)
    std::optional<qint64> validadoNaAlteracao;  // the counter the last complete validation saw
    QDateTime validadoEm;                       // when it ran
    int erros = 0;
    int avisos = 0;

    bool Validado() const { return validadoNaAlteracao.has_value(); }
    // A validation ran and nothing changed since.
    bool ValidacaoVigente() const { return validadoNaAlteracao && *validadoNaAlteracao == alteracao; }
};

namespace TMarcaMovimento {

// Bumps the registration's counter (one statement). Call it inside the transaction of the
// change; `connection` null means the default connection.
void Alterou(const TChaveRegistro &chave, TZNConnection *connection = nullptr);
// Bumps the counter of every registration that has a row of `item` with beneficiaries but
// neither events nor expense: called before those rows are deleted.
void AlterouConsultasVazias(const QString &item, TZNConnection *connection = nullptr);
// Records a complete validation run against the counter as it stands in this transaction.
void Validou(const TChaveRegistro &chave, int erros, int avisos, const QDateTime &quando,
             TZNConnection *connection = nullptr);
// The registration's state; a registration never changed nor validated gives the defaults.
TSituacaoMovimento Ler(const TChaveRegistro &chave, TZNConnection *connection = nullptr);

}  // namespace TMarcaMovimento
}  // namespace vela
