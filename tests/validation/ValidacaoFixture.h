#pragma once
// A fresh data file with one operator and quarter (its full item structure),
// movement rows written directly with the figures each case needs, and a validation run.
#include "common/TestSupport.h"
#include "db/ChaveRegistro.h"
#include "db/Money.h"
#include "validation/TabelaErros.h"

#include <QString>
#include <vector>

namespace vela::test {

inline const QString kOperadora = QStringLiteral("123456");
inline const QString kTrimestre = QStringLiteral("201402");

struct TChave {
    QString item;
    QString uf = QStringLiteral("SP");
    QString ocorrencia = QStringLiteral("201401");
    int segmentacao = 1;
    int tipo = 1;
};

// Figures of one movement row; the overall totals default to the own figures.
struct TValores {
    qint64 eventos = 0;
    qint64 beneficiarios = 0;
    Cents despesa = 0;
    qint64 siEventos = 0;
    Cents siDespesa = 0;
};

struct TResultado {
    std::vector<TErroValidacao> achados;
    int erros = 0;
    int avisos = 0;
    bool ocorreuErro = false;
};

class ValidacaoTest : public DataFileTest {
protected:
    void SetUp() override;

    // The registration under test, given to the engines.
    static TChaveRegistro Registro() { return {kOperadora, kTrimestre}; }
    // Another registration of the same operator (for the beneficiary history).
    void CriarTrimestre(const QString &trimestre);
    void Cadastro(const QString &coluna, int valor);
    // Writes a row with ttTotal = own + sub-item figures, in the open quarter (or `trimestre`).
    void Lancar(const TChave &chave, const TValores &valores, const QString &trimestre = kTrimestre);
    // Brings the item rows' totals to the sums of their entries (what a recalculation leaves).
    void AjustarTotais();
    TResultado Validar();
    // The findings whose text contains `trecho`.
    static std::vector<TErroValidacao> Com(const TResultado &resultado, const QString &trecho);
};

// The context header of a finding, as the run writes it.
QString Cabecalho(const QString &contratacao, const QString &segmentacao, const QString &uf, const QString &trimestre,
                  const QString &item);

}  // namespace vela::test
