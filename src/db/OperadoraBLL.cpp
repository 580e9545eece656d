/*
 * Presets the plan type and the reporting mode, leaving the model's other fields untouched.
 */
#include "db/OperadoraBLL.h"

namespace vela {

void TOperadoraBLL::GetDefaultValues(TOperadoraModel &model) const
{
    model.Tipo_Plano = QStringLiteral("Assistência médico-hospitalar");
    model.Tipo_Apontamento = QStringLiteral("Agregada-nacional");
}

}  // namespace vela
