/*
 * Finds a contract code by substring; the first match returns, so "Adesão Empresarial" gives 3
 * although it also contains "EMPRESARIAL".
 */
#include "db/TipoContratacao.h"

namespace vela::TipoContratacao {

int CodigoDoTexto(const QString &texto)
{
    const QString upper = texto.toUpper();
    if (upper.contains(QStringLiteral("ADESÃO")))
        return 3;
    if (upper.contains(QStringLiteral("EMPRESARIAL")))
        return 2;
    if (upper.contains(QStringLiteral("FAMILIAR")))
        return 1;
    return 0;
}

}  // namespace vela::TipoContratacao
