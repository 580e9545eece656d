#pragma once
// The ranges of the columns that hold counts and amounts, and the checks that keep a value
// that does not fit out of the data file. Counts live in INTEGER columns (32 bits), amounts
// in DECIMAL(15,2); sums are computed in 64 bits and checked before they are stored, so a
// value is refused with the field named instead of being cut by the driver.
#include "db/Money.h"
#include "framework/Errors.h"

#include <QString>
#include <optional>

namespace vela {

inline constexpr qint64 kMaximoInteiro = 2147483647;
inline constexpr qint64 kMinimoInteiro = -kMaximoInteiro - 1;
inline constexpr Cents kMaximoCentavos = 999999999999999;  // 9.999.999.999.999,99

// A count or amount that does not fit its column.
class ValorForaDaFaixaError : public Error {
public:
    explicit ValorForaDaFaixaError(const QString &message) : Error(message, QStringLiteral("ERangeError")) {}
};

inline bool CabeEmInteiro(qint64 valor) { return valor >= kMinimoInteiro && valor <= kMaximoInteiro; }
inline bool CabeEmDecimal(Cents valor) { return valor >= -kMaximoCentavos && valor <= kMaximoCentavos; }

// "O valor 4.000.000.000 do campo <campo> não cabe no banco de dados (máximo 2.147.483.647)."
QString MensagemInteiroForaDaFaixa(const QString &campo, const QString &valor);
QString MensagemDecimalForaDaFaixa(const QString &campo, const QString &valor);

// Raise ValorForaDaFaixaError naming `campo` when the value does not fit its column.
void ConferirInteiro(qint64 valor, const QString &campo);
void ConferirCentavos(Cents valor, const QString &campo);

// "Total de Eventos Ocorridos do ítem 'consultasMedicas'": a field named for a message.
QString CampoDoItem(const QString &campo, const QString &item);
// An item's events, beneficiaries and net expense (a movement row's or its totals) checked
// against their columns, each named with the item.
void ConferirTotais(const QString &item, qint64 eventos, qint64 beneficiarios, Cents despesa);

// a + b in 64 bits; raises ValorForaDaFaixaError naming `campo` where even that overflows.
qint64 SomaExata(qint64 a, qint64 b, const QString &campo);

// A whole number typed or read from a file: optional sign, digits only. `foraDaFaixa` is set
// (and nullopt returned) when it has more digits than 64 bits hold; nullopt alone means it
// is not a whole number.
std::optional<qint64> LerInteiro(const QString &text, bool *foraDaFaixa = nullptr);

}  // namespace vela
