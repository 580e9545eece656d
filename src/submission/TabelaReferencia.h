#pragma once
// What the generation dialog shows under "Informações que serão geradas": for each contract
// type, the segmentations the registration declared (1) or not (0).
#include "db/ChaveRegistro.h"

#include <QString>
#include <array>
#include <vector>

namespace vela {

struct TLinhaReferencia {
    QString Tipo_Contratacao;
    // Ambulatorial, Hospitalar, Hospitalar com obstetrícia, Odontológica.
    std::array<int, 4> segmentacoes{};
};

// The three contract types in order; a segmentation string shorter than four characters
// counts 0 for the missing positions. An unknown registration gives zeros.
std::vector<TLinhaReferencia> TabelaReferenciaGeracao(const TChaveRegistro &chave);
// One position of a segmentation string ("SNNS"): 1 for "S" in any case, else 0.
std::array<int, 4> SegmentacoesDeclaradas(const QString &texto);

}  // namespace vela
