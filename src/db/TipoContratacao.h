#pragma once
// Contract types (TIPO_CONTRATACAO): 1 individual ou familiar, 2 coletivo empresarial,
// 3 coletivo por adesão.
#include <QString>

namespace vela::TipoContratacao {

// The code named in a text such as a navigation caption, ignoring case: "ADESÃO" gives 3,
// "EMPRESARIAL" 2, "FAMILIAR" 1, in that order of precedence; anything else 0.
int CodigoDoTexto(const QString &texto);

}  // namespace vela::TipoContratacao
