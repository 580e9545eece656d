/*
 * Converts a registration key between the form users type, the bare codes and query parameters.
 * DoTexto only strips separators, so callers need Valida to know whether the key is usable.
 */
#include "db/ChaveRegistro.h"

namespace vela {

TChaveRegistro TChaveRegistro::DoTexto(const QString &operadora, const QString &trimestre)
{
    // "12345-6" becomes 123456 and "2014/02" becomes 201402.
    return {QString(operadora).remove(QLatin1Char('-')).trimmed(),
            QString(trimestre).remove(QLatin1Char('/')).trimmed()};
}

namespace {
bool Digitos(const QString &text)
{
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return !text.isEmpty();
}
}  // namespace

bool TChaveRegistro::Valida() const
{
    if (operadora.size() != 6 || !Digitos(operadora) || trimestre.size() != 6 || !Digitos(trimestre))
        return false;
    // The last two digits are the quarter: 201404 passes, 201405 does not.
    const int quarter = trimestre.mid(4, 2).toInt();
    return quarter >= 1 && quarter <= 4;
}

QString TChaveRegistro::TrimestreFormatado() const
{
    return trimestre.size() < 6 ? trimestre : trimestre.left(4) + QLatin1Char('/') + trimestre.mid(4, 2);
}

QVariantMap TChaveRegistro::Parametros() const
{
    return {{QStringLiteral("pid_operadora"), operadora}, {QStringLiteral("pid_trimestre"), trimestre}};
}

QVariantMap TChaveRegistro::Parametros(QVariantMap outros) const
{
    // On a name clash the registration's own value replaces the one in `outros`.
    outros.insert(Parametros());
    return outros;
}

}  // namespace vela
