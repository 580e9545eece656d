#pragma once
// The operator view: the open registration's identity, one row at most.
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
    // The row of the open operator and quarter (application variables), if it exists.
    static std::optional<TOperadoraAberta> Abrir();
    static std::vector<TColunaLista> Colunas();
};

}  // namespace vela
