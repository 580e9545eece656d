#pragma once
// The operator view: the open registration's identity, one row at most.
#include "db/ChaveRegistro.h"
#include "framework/ColunaLista.h"

#include <QString>
#include <optional>
#include <vector>

namespace vela {

struct TOperadoraAberta {
    QString ID_Operadora;
    QString Nome;
    QString CNPJ;
};

class TCompetenciaList {
public:
    TCompetenciaList() = delete;
    // The row of the registration, if it exists.
    static std::optional<TOperadoraAberta> Abrir(const TChaveRegistro &chave);
    static std::vector<TColunaLista> Colunas();
};

}  // namespace vela
