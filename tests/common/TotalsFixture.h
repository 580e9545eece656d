#pragma once
// A fresh data file with one operator and quarter whose item structure covers contract
// types 1 and 2, and helpers that save and delete movement rows as the entry editor does.
#include "common/LinhaEsperada.h"
#include "common/TestSupport.h"
#include "db/Money.h"
#include "db/Sessao.h"

#include <QString>
#include <map>
#include <optional>
#include <ostream>

namespace vela::test {

inline const QString kOperadora = QStringLiteral("123456");
inline const QString kTrimestre = QStringLiteral("201402");

struct TLinha {
    std::optional<qint64> eventos;
    std::optional<qint64> beneficiarios;
    std::optional<Cents> despesa;
    std::optional<qint64> siEventos;
    std::optional<Cents> siDespesa;
    std::optional<qint64> ttEventos;
    std::optional<Cents> ttDespesa;
    std::optional<qint64> ttBeneficiarios;
};

struct TTotalItem {
    qint64 eventos = 0;
    qint64 beneficiarios = 0;
    Cents despesa = 0;
    bool operator==(const TTotalItem &) const = default;
};

struct TChaveLinha {
    int tipo = 1;
    int segmentacao = 1;
    QString ocorrencia = QStringLiteral("201401");
    QString uf = QStringLiteral("SP");
    QString item;
};

class TotalsTest : public DataFileTest {
protected:
    void SetUp() override;

    // Creates the operator row and its item structure for contract types 1 and 2, and
    // makes it the open operator and quarter.
    void CriarTrimestre(const QString &trimestre = kTrimestre);
    // Every registered quarter offers individual and corporate plans, ambulatorial only: the
    // contract types of the structure CriarTrimestre makes.
    static void OferecerIndividualEEmpresarial();
    // The open registration's key, given to the engines under test.
    static TChaveRegistro Registro() { return TSessao::Instance().Chave(); }
    // The entry editor's save: writes the own figures and runs the roll-up, in one transaction.
    void Gravar(const TChaveLinha &key, qint64 eventos, qint64 beneficiarios, Cents despesa);
    // The entry editor's delete, in one transaction.
    void Excluir(const TChaveLinha &key);
    // A movement row written directly, without any roll-up (as an import leaves it).
    void Inserir(const TChaveLinha &key, std::optional<qint64> eventos, std::optional<qint64> beneficiarios,
                 std::optional<Cents> despesa);
    // The movement row at the key; reading a field of a missing one fails the test.
    TLinhaEsperada<TLinha> Linha(const TChaveLinha &key) const;
    TTotalItem TotalItem(int tipo, int segmentacao, const QString &item) const;
    // Every movement row and item row of the open quarter, as text, for before/after checks.
    std::map<QString, QString> Retrato() const;
    // Events and expense of every non-empty movement row and item row (the figures both
    // ways of totalling agree on).
    std::map<QString, QString> Totais() const;

private:
    std::optional<TLinha> LinhaGravada(const TChaveLinha &key) const;
};

inline TChaveLinha Em(const QString &item, const QString &uf = QStringLiteral("SP"),
                      const QString &ocorrencia = QStringLiteral("201401"), int segmentacao = 1, int tipo = 1)
{
    return TChaveLinha{tipo, segmentacao, ocorrencia, uf, item};
}

inline void PrintTo(const TTotalItem &total, std::ostream *os)
{
    *os << "{eventos " << total.eventos << ", beneficiarios " << total.beneficiarios << ", despesa " << total.despesa
        << "}";
}

}  // namespace vela::test
