#pragma once
// Rules of an operator registration that need no database: the contract-type and
// segmentation boxes held in the model, the enabling rules the editor applies, and the
// reporting kind a number of beneficiaries requires.
#include "db/OperadoraModel.h"

#include <QString>
#include <array>

namespace vela::RegrasOperadora {

inline const QString kAgregadaNacional = QStringLiteral("Agregada-nacional");
inline const QString kPorUF = QStringLiteral("Por UF");
inline const QString kMedicoHospitalar = QStringLiteral("Assistência médico-hospitalar");
inline const QString kExclusivamenteOdontologica = QStringLiteral("Exclusivamente odontológica");

// Contract types 1 to 3 and segmentations 1 to 4, as in the reference tables.
constexpr int kTiposContratacao = 3;
constexpr int kSegmentacoes = 4;
enum Segmentacao { Ambulatorial = 1, Hospitalar = 2, HospitalarObstetricia = 3, Odontologica = 4 };

bool ContratacaoMarcada(const TOperadoraModel &model, int tipo);
void MarcarContratacao(TOperadoraModel &model, int tipo, bool marcado);
// The four-character flag text of a contract type.
const QString &Segmentacoes(const TOperadoraModel &model, int tipo);
// A box is checked when its character, in upper case, is "S"; a short text leaves the
// missing boxes unchecked.
bool SegmentacaoMarcada(const TOperadoraModel &model, int tipo, int segmentacao);
void MarcarSegmentacao(TOperadoraModel &model, int tipo, int segmentacao, bool marcado);
// Exactly four characters, each "S" or "N".
QString NormalizarFlags(const QString &flags);
void NormalizarSegmentacoes(TOperadoraModel &model);

bool ExclusivamenteOdontologica(const QString &tipoPlano);
bool NaoComercializa(const TOperadoraModel &model);

// Which boxes the editor enables. Applying the rules also unchecks every disabled box.
struct THabilitacao {
    std::array<bool, kTiposContratacao> contratacao{};
    std::array<std::array<bool, kSegmentacoes>, kTiposContratacao> segmentacao{};
};
THabilitacao AplicarHabilitacao(TOperadoraModel &model);

inline const QString kTituloHospitalarObstetricia = QStringLiteral("Hospitalar x Hospitalar Obstetrícia");
QString MensagemHospitalarObstetricia();
// Checks or unchecks a segmentation box. Within one contract type Hospitalar and
// Hospitalar com Obstetrícia exclude each other: checking one unchecks the other.
// Returns true when the other one was checked (the editor then shows the warning).
bool AlterarSegmentacao(TOperadoraModel &model, int tipo, int segmentacao, bool marcado);

// "Por UF" or "Agregada-nacional": what the quarter, the number of beneficiaries and the
// plan type require. Quarters are compared as text.
QString TipoApontamentoObrigatorio(const QString &trimestre, qint64 beneficiarios, const QString &tipoPlano);

// Names of the contract types in the alerts ('Individual Familiar' ...) and in the change
// confirmation ("Individual ou Familiar" ...).
QString NomeContratacaoAlerta(int tipo);
QString LinhaContratacaoRemovida(int tipo);
QString LinhaSegmentacaoRemovida(int tipo, int segmentacao);

}  // namespace vela::RegrasOperadora
