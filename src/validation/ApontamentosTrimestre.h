#pragma once
// The movement of the open operator and quarter, read once per validation run, with the
// item catalogue and the structure rows the rules need. The rules work on these in memory.
#include "db/ChaveRegistro.h"
#include "db/Money.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <compare>
#include <map>
#include <vector>

namespace vela {

// A cell: contract type, segmentation, quarter of occurrence and UF.
struct TCelula {
    int tipo = 0;
    int segmentacao = 0;
    QString ocorrencia;
    QString uf;
    std::strong_ordering operator<=>(const TCelula &other) const;
    bool operator==(const TCelula &other) const = default;
};

// One row of assistencial_uf; empty figures read as 0.
struct TApontamento {
    TCelula celula;
    QString item;
    QString sequencia;
    qint64 eventos = 0;
    qint64 beneficiarios = 0;
    Cents despesa = 0;
    qint64 siEventos = 0;
    Cents siDespesa = 0;
    qint64 ttEventos = 0;
    Cents ttDespesa = 0;
};

// One row of assistencial, the quarter's structure.
struct TEstrutura {
    int tipo = 0;
    int segmentacao = 0;
    QString item;
    QString sequencia;
    qint64 totalEventos = 0;
    Cents totalDespesa = 0;
    bool preencheEvento = false;
    bool preencheBeneficiario = false;
    bool preencheDespesa = false;
    bool totalizador = false;
};

struct TItemCatalogo {
    QString sequencia;
    QString descricao;
};

// Figures of a list of sequences in a cell.
struct TTotaisSequencias {
    qint64 nTotal_Evento_Ocorrido = 0;
    qint64 nTotal_Beneficiario_fora_perio = 0;
    Cents nTotal_Despesa_Liquida = 0;
};

class TApontamentosTrimestre {
public:
    // Reads the catalogue, the structure and the entries of the registration.
    void Carregar(const TChaveRegistro &chave);
    // The catalogue only (enough to label items).
    void CarregarItens();

    const std::vector<TApontamento> &Apontamentos() const { return FApontamentos; }
    const std::vector<TEstrutura> &Estrutura() const { return FEstrutura; }
    const QHash<QString, TItemCatalogo> &Itens() const { return FItens; }
    // Entries of each cell (in the order of the cells), by sequence.
    const std::map<TCelula, QHash<QString, const TApontamento *>> &Celulas() const { return FCelulas; }
    // Sum of events, largest beneficiary count and sum of expense of the entries of the
    // cell whose sequence is one of the list (an exact match).
    TTotaisSequencias Totais(const TCelula &celula, const QStringList &sequencias) const;
    const TApontamento *Apontamento(const TCelula &celula, const QString &sequencia) const;

private:
    void CarregarEstrutura(const TChaveRegistro &chave);
    void CarregarMovimento(const TChaveRegistro &chave);

    std::vector<TApontamento> FApontamentos;
    std::vector<TEstrutura> FEstrutura;
    QHash<QString, TItemCatalogo> FItens;
    std::map<TCelula, QHash<QString, const TApontamento *>> FCelulas;
};

}  // namespace vela
