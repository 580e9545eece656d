#pragma once
// A small operator with two quarters held (2014/03 and 2014/04): individual plans in
// Ambulatorial and collective company plans in Odontológica, and a few entries saved through
// the entry editor's own save, so that every total is rolled up as the program leaves it.
#include "common/TestSupport.h"
#include "db/ChaveRegistro.h"
#include "db/Money.h"

#include <optional>

namespace vela::test {

inline const QString kOperadoraResumo = QStringLiteral("123456");

class OverviewTest : public DataFileTest {
protected:
    void SetUp() override;

    static TChaveRegistro Registro(const QString &trimestre = QStringLiteral("201404"))
    {
        return {kOperadoraResumo, trimestre};
    }
    // Registers the operator for a quarter with its item structure.
    static void Registrar(const QString &trimestre);
    // Saves one entry of `item` in SP (a new row or a change of the stored one); fails the
    // test when the save is refused.
    static void Lancar(const QString &trimestre, int tipo, int segmentacao, const QString &item, qint64 eventos,
                       std::optional<qint64> beneficiarios = std::nullopt, std::optional<Cents> despesa = std::nullopt);
    // Runs the validation of a registration and returns its count of errors.
    static int Validar(const TChaveRegistro &chave);
    static void Fechar();

    QString path;
};

}  // namespace vela::test
