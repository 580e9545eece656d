#pragma once
// The full recalculation of the totals of one registration (operator and quarter): rebuilds every
// sub-item figure, total and item row from the own figures of the movement, repairs the
// structure the incremental roll-up relies on, and optionally turns imported figures of
// totalising items that already include their sub-items into own figures.
//
// The quarter is read once; every step works on it in memory and at the end only the rows
// that changed are written: removed rows, created rows, rows whose figures differ from the
// stored ones and item rows whose totals differ. A run over its own result changes nothing.
//
// Beneficiaries are one national figure per item, contract type, segmentation and quarter of
// occurrence, alike in every UF row and never rolled up: an item's total of beneficiaries is
// that figure summed over its quarters of occurrence (as the incremental roll-up counts it),
// and a row created for a totalising item carries the item's own figure, never its sub-items'.
//
// One run is one transaction: on an error or a cancel (an observer answering
// UserCanceled) nothing of the run stays. When the connection is already inside a
// transaction, the run joins it and the caller commits or rolls back.
#include "db/ChaveRegistro.h"
#include "framework/Subject.h"
#include "totals/MovimentoTotais.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

namespace vela {

class TZNConnection;
class TZNQuery;

class TRecalculaTotais : public TSubject {
public:
    explicit TRecalculaTotais(const TChaveRegistro &chave);
    ~TRecalculaTotais() override;

    // Returns true when the run ended; false when the user cancelled it (then rolled back).
    bool Recalcular(bool Corrigir = true);
    bool Cancelado() const { return FCancelado; }

    // Subtract the sub-item figures from the own figures of totalising items first.
    bool FAbaterTotais = false;
    // The automatic run when a quarter is opened: the same totals and movement as any other
    // run (a quarter has one set of totals), but it cannot be cancelled and its progress
    // differs: Max/Position count the movement rows during the level roll-up,
    // GlobalMax/GlobalPosition the item rows while the item totals are computed.
    bool FAutomatico = false;

private:
    // An item row of the quarter with its totals as stored.
    struct TItemQuarter {
        int tipo = 0;
        int segmentacao = 0;
        QString item;
        std::optional<qint64> eventos;
        std::optional<qint64> beneficiarios;
        std::optional<Cents> despesa;
        TSomaItem calculado;
    };

    void Carregar();
    void Pipeline(bool corrigir);
    void Notificar();
    void Passo(const QString &text);
    void CorrigirEstrutura();
    void CalcularTotaisItens();
    void LimparBeneficiarios();
    // Writes what the run computed: removed rows, created rows, changed rows, item totals.
    void Gravar();
    void GravarItens();

    TZNConnection *FConnection = nullptr;
    const TChaveRegistro FChave;
    TMovimentoTotais FMovimento;
    std::vector<TItemQuarter> FItensQuarter;
    // The totalising items of the quarter structure, in sequence order.
    std::vector<TItemTotalizador> FTotalizadores;
    QSet<QString> FNaoPreencheBeneficiario;
    bool FGerarExpostos = false;
    // The structure repair's queries: the totalising items and the insert of a missing row.
    std::unique_ptr<TZNQuery> FItens;
    std::unique_ptr<TZNQuery> FSubItens;
    bool FCancelado = false;
};

}  // namespace vela
