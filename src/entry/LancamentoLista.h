#pragma once
// The entry list of one contract type of a registration: which segmentations the person
// may choose (and which one comes first), and the item rows of one segmentation with their
// totals, read in one query.
#include "db/ChaveRegistro.h"
#include "db/Money.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace vela {

// Segmentations 1 Ambulatorial, 2 Hospitalar, 3 Hospitalar com Obstetrícia, 4 Odontológica.
struct TSegmentacoesDisponiveis {
    std::array<bool, 4> disponivel{};
    // The one chosen when the list opens: the first available in the order 1, 2, 3, 4;
    // 0 when none is.
    int inicial = 0;

    bool Disponivel(int segmentacao) const
    {
        return segmentacao >= 1 && segmentacao <= 4 && disponivel[segmentacao - 1];
    }
};

// One item of the list with its totals over every UF and quarter of occurrence.
struct TItemLista {
    QString idItem;
    QString idSequencia;  // trimmed
    QString descricao;
    std::optional<qint64> eventos;
    qint64 beneficiarios = 0;
    Cents despesa = 0;
    bool preencheEvento = false;
    bool preencheBeneficiario = false;
    bool preencheDespesa = false;
    bool aceitaApontamento = false;

    // A top-level item (a group letter alone).
    bool Grupo() const { return idSequencia.size() == 1; }
};

namespace LancamentoLista {

// From the four "S"/"N" flags of a contract type (Ambulatorial, Hospitalar, Hospitalar com
// Obstetrícia, Odontológica). Hospitalar is offered only without Obstetrícia: one contract
// type cannot report both.
TSegmentacoesDisponiveis Segmentacoes(const QString &flags);
// The flags the registration keeps for the contract type (1 to 3); empty when none.
QString FlagsSegmentacao(const TChaveRegistro &chave, int tipoContratacao);
// Whether the registration reports the contract type.
bool ContratacaoOferecida(const TChaveRegistro &chave, int tipoContratacao);

// Names as the list shows them.
QString NomeContratacao(int tipoContratacao);
QString NomeSegmentacao(int segmentacao);
// The descriptions the reference tables hold (tb_tipo_contratacao, tb_segmentacao).
QString DescricaoContratacao(int tipoContratacao);
QString DescricaoSegmentacao(int segmentacao);
// The group letters each segmentation holds, in order ("ABCDH" for Ambulatorial).
QString LetrasGrupo(int segmentacao);

// Why the list of this contract type and segmentation cannot be shown for the
// registration; empty when it can.
QString Recusa(const TChaveRegistro &chave, int tipoContratacao, int segmentacao);

// The item rows in sequence order (the tree, depth first).
std::vector<TItemLista> Itens(const TChaveRegistro &chave, int tipoContratacao, int segmentacao);

}  // namespace LancamentoLista
}  // namespace vela
