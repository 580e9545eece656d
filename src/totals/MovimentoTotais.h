#pragma once
// The movement of one operator and quarter held in memory while the totals are rebuilt:
// every row is read once, the totals are computed here in exact cents, and only the rows
// whose figures change are written back.
#include "db/ChaveRegistro.h"
#include "db/Money.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace vela {

class TZNConnection;

struct TFigurasMovimento {
    std::optional<qint64> eventos;
    std::optional<Cents> beneficiarios;  // whole numbers in a decimal column
    std::optional<Cents> despesa;
    std::optional<qint64> siEventos;
    std::optional<Cents> siDespesa;
    std::optional<qint64> ttEventos;
    std::optional<Cents> ttDespesa;
    // Beneficiaries are never rolled up: the sub-item column is left as stored and the
    // total is the own figure plus it, in whole numbers.
    std::optional<qint64> siBeneficiarios;
    std::optional<qint64> ttBeneficiarios;

    bool operator==(const TFigurasMovimento &) const = default;
    // All seven figures present and 0 (nulls do not count as 0).
    bool Vazia() const;
    // Events and expense all 0 while beneficiaries are not.
    bool SoBeneficiario() const;
};

struct TLinhaMovimento {
    int tipo = 0;
    int segmentacao = 0;
    QString ocorrencia;
    QString uf;
    QString item;
    QString sequencia;      // the row's own id_sequencia
    QString sequenciaItem;  // the catalogue's; empty when TB_ITEM lacks the item
    bool totalizador = false;
    TFigurasMovimento figuras;
    TFigurasMovimento gravadas;  // as stored in the data file
    bool nova = false;
    bool excluida = false;
};

// A totalising item of the quarter structure.
struct TItemTotalizador {
    int tipo = 0;
    int segmentacao = 0;
    QString item;
    QString sequencia;
};

struct TSomaItem {
    qint64 eventos = 0;
    Cents beneficiarios = 0;
    Cents despesa = 0;
};

class TMovimentoTotais {
public:
    // Reads every movement row of the operator and quarter, with the catalogue's sequence
    // and total flag of its item.
    void Carregar(TZNConnection &connection, const TChaveRegistro &chave);

    std::deque<TLinhaMovimento> &Linhas() { return FLinhas; }
    const std::deque<TLinhaMovimento> &Linhas() const { return FLinhas; }

    // Marks the empty rows as deleted; returns how many.
    int ExcluirVazias();
    // Marks the rows that carry only beneficiaries as deleted.
    int ExcluirSoBeneficiario();
    // For each totalising item, in the given order, adds a new row at every pair (quarter of
    // occurrence, UF) where a descendant has a row and the item has none. The new row carries
    // the item's own national beneficiary figure of that quarter of occurrence, the one its
    // other UF rows hold (none when they hold none, or when the item is in `naoPreenche`):
    // the descendants' figures are never taken up. Rows added for one item count as
    // descendants of the items after it. Calls `step` with each item's index.
    void IncluirFaltantes(const std::vector<TItemTotalizador> &items, const QSet<QString> &naoPreenche,
                          const std::function<void(size_t index)> &step);
    // `consultasMedicas` takes the beneficiaries of `consultasMedicasAmb`, and where that
    // gives 0 or there are no such rows, those of `consultaMedProntSoc`.
    void BeneficiariosConsultas();
    void ZerarTotais();
    // Adds each row's figures to the sub-item figures of its parent row at the same key,
    // deepest items first. `abater`: only own figures go up. Calls `step` after each row.
    void AtualizarNiveis(bool abater, const std::function<void(int index, int count)> &step);
    // Nulls to 0 and totals = own + sub-item figures.
    void CalcularTotaisOcorrencias();
    // own -= sub-item where own > 0; negatives become 0.
    void AbaterSubitens();
    // The item totals of the rows that remain: events and expense summed over every row;
    // beneficiaries, one national figure per quarter of occurrence, summed over the quarters
    // of occurrence (of each quarter the largest figure of its UF rows, which all carry the same).
    std::map<std::tuple<int, int, QString>, TSomaItem> SomasPorItem() const;
    // Sets 0 in the rows with beneficiaries whose item is in `naoPreenche` (items that do not
    // report them); calls `step` with the running count after each row changed.
    void LimparBeneficiarios(const QSet<QString> &naoPreenche, const std::function<void(int count)> &step);

private:
    void Incluir(const TItemTotalizador &item, const QString &ocorrencia, const QString &uf,
                 const std::optional<Cents> &beneficiarios);

    // A deque: a quarter of half a million rows grows without a second copy of itself.
    std::deque<TLinhaMovimento> FLinhas;
};

}  // namespace vela
