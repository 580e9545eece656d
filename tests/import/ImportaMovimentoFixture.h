#pragma once
// A quarter ready for imports: an operator "Por UF" with contract types 1 and 2 enabled
// (3 not) and its item structure, open and remembered in the options; helpers that write
// movement files and read the movement and the work table.
#include "common/LinhaEsperada.h"
#include "common/TestSupport.h"
#include "db/Sessao.h"

#include "db/Money.h"
#include "import/ImportacaoExecucao.h"

#include <QStringList>
#include <map>
#include <optional>

namespace vela::test {

inline const QString kOperadora = QStringLiteral("123456");
inline const QString kTrimestre = QStringLiteral("201402");

struct TLinhaTrabalho {
    int linha = 0;
    int imagem = 0;
    QStringList erros;
};

// The own figures of one movement row.
struct TFiguras {
    std::optional<qint64> eventos;
    std::optional<qint64> beneficiarios;
    std::optional<Cents> despesa;
};

struct TChave {
    QString item;
    QString uf = QStringLiteral("SP");
    QString ocorrencia = QStringLiteral("201401");
    int segmentacao = 1;
    int tipo = 1;
};

inline TChave Em(const QString &item, const QString &uf = QStringLiteral("SP"),
                 const QString &ocorrencia = QStringLiteral("201401"), int segmentacao = 1, int tipo = 1)
{
    return TChave{item, uf, ocorrencia, segmentacao, tipo};
}

struct TTotalItem {
    qint64 eventos = 0;
    Cents despesa = 0;
};

class ImportaMovimentoTest : public DataFileTest {
protected:
    void SetUp() override;

    // Creates the operator row and the structure of a quarter and opens it.
    void CriarTrimestre(const QString &trimestre);
    void Abrir(const QString &trimestre);
    // The open registration's key, given to the engines under test.
    static TChaveRegistro Registro() { return TSessao::Instance().Chave(); }
    // Writes the lines joined by `fim` in UTF-8, or in Windows-1252 when `ansi`.
    QString Arquivo(const QStringList &linhas, const QString &fim = QStringLiteral("\n"), bool ansi = false,
                    const QString &nome = QStringLiteral("movimento.csv"));
    TResultadoImportacao Importar(const QString &arquivo, bool continuacao = false, bool subtrair = false,
                                  bool cabecalho = false, IObserver *observer = nullptr);
    // The work table by line.
    std::vector<TLinhaTrabalho> Trabalho() const;
    void DefinirApontamento(const QString &tipo);
    // A movement row of the open quarter written directly.
    void Inserir(const TChave &chave, qint64 eventos, qint64 beneficiarios, Cents despesa);
    // The movement row at the key; reading a field of a missing one fails the test.
    TLinhaEsperada<TFiguras> Linha(const TChave &chave) const;

private:
    std::optional<TFiguras> LinhaGravada(const TChave &chave) const;

protected:
    // Events and expense of the item row of the open quarter.
    TTotalItem TotalItem(int tipo, int segmentacao, const QString &item) const;
    // Every movement and item row of every quarter, as text, for before/after checks.
    std::map<QString, QString> Retrato() const;
};

}  // namespace vela::test
