/*
 * Tests counts and amounts against the limits of their columns and throws an error with the field,
 * the value and the maximum when one does not fit. ConferirTotais passes three totals through the
 * single-value checks, SomaExata guards the addition that produces such a total, and LerInteiro
 * guards the reading of a number from text.
 */
#include "db/Faixas.h"

#include "framework/ZNString.h"

#include <QRegularExpression>

namespace vela {
namespace {

const QString kContagem = QStringLiteral("###,###,###,###,###,##0");
const QString kValor = QStringLiteral("###,###,###,###,##0.00");

}  // namespace

QString MensagemInteiroForaDaFaixa(const QString &campo, const QString &valor)
{
    return QStringLiteral("O valor ") + valor + QStringLiteral(" do campo ") + campo +
           QStringLiteral(" não cabe no banco de dados (máximo ") + ZNNumber::FormatInteger(kContagem, kMaximoInteiro) +
           QStringLiteral(").");
}

QString MensagemDecimalForaDaFaixa(const QString &campo, const QString &valor)
{
    return QStringLiteral("O valor ") + valor + QStringLiteral(" do campo ") + campo +
           QStringLiteral(" não cabe no banco de dados (máximo ") + ZNNumber::FormatCents(kValor, kMaximoCentavos) +
           QStringLiteral(").");
}

// The limits themselves are accepted: 2147483647 passes and 2147483648 throws.
void ConferirInteiro(qint64 valor, const QString &campo)
{
    if (!CabeEmInteiro(valor))
        throw ValorForaDaFaixaError(MensagemInteiroForaDaFaixa(campo, ZNNumber::FormatInteger(kContagem, valor)));
}

// The amount is compared in cents, so 999999999999999 passes and one cent more throws.
void ConferirCentavos(Cents valor, const QString &campo)
{
    if (!CabeEmDecimal(valor))
        throw ValorForaDaFaixaError(MensagemDecimalForaDaFaixa(campo, ZNNumber::FormatCents(kValor, valor)));
}

QString CampoDoItem(const QString &campo, const QString &item)
{
    return campo + QStringLiteral(" do ítem '") + item + QLatin1Char('\'');
}

void ConferirTotais(const QString &item, qint64 eventos, qint64 beneficiarios, Cents despesa)
{
    // The first failure throws, so when several totals are too large the message names the
    // earliest in this order.
    ConferirInteiro(eventos, CampoDoItem(QStringLiteral("Total de Eventos Ocorridos"), item));
    ConferirInteiro(beneficiarios,
                    CampoDoItem(QStringLiteral("Total de Beneficiários fora do Período de Carência"), item));
    ConferirCentavos(despesa, CampoDoItem(QStringLiteral("Total de Despesa Líquida"), item));
}

qint64 SomaExata(qint64 a, qint64 b, const QString &campo)
{
    qint64 soma = 0;
    // The builtin returns true on overflow, before soma is used. A sum that passes can still
    // exceed a 32-bit column: 2147483647 + 1 returns 2147483648 here, and ConferirInteiro refuses
    // it.
    if (__builtin_add_overflow(a, b, &soma))
        throw ValorForaDaFaixaError(QStringLiteral("A soma do campo ") + campo +
                                    QStringLiteral(" passa do maior valor que o programa calcula."));
    return soma;
}

std::optional<qint64> LerInteiro(const QString &text, bool *foraDaFaixa)
{
    if (foraDaFaixa)
        *foraDaFaixa = false;
    // The shape is tested before the conversion so that a failed toLongLong can mean just one
    // thing, too large a number. "12a" returns nullopt with the flag false; "9223372036854775808"
    // returns nullopt with the flag true.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok) {
        if (foraDaFaixa)
            *foraDaFaixa = true;
        return std::nullopt;
    }
    return value;
}

}  // namespace vela
