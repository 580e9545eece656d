// Deleting the movement of the open quarter rebuilds its empty structure and touches
// nothing else.
#include "import/ImportaMovimentoFixture.h"

#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "import/ExcluiMovimento.h"

using namespace vela;
using namespace vela::test;

namespace {

// Binds the fixture's operator and the given quarter, so the SQL passed in has to name them :pop
// and :ptri and yield a single count.
qint64 Contar(const QString &sql, const QString &trimestre)
{
    return ZNData::Scalar(sql, {{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), trimestre}}).toLongLong();
}

// The rows of one quarter in a snapshot of the movement.
std::map<QString, QString> DoTrimestre(const std::map<QString, QString> &retrato, const QString &trimestre)
{
    std::map<QString, QString> rows;
    // The bar after the quarter closes the match, so a longer number that merely begins with the
    // same digits is left out.
    for (const auto &[chave, valor] : retrato)
        if (chave.contains(kOperadora + QLatin1Char('|') + trimestre + QLatin1Char('|')))
            rows.emplace(chave, valor);
    return rows;
}

TEST_F(ImportaMovimentoTest, DeletionEmptiesTheQuarterAndKeepsTheRest)
{
    // Another quarter of the same operator, with movement of its own.
    CriarTrimestre(QStringLiteral("201401"));
    // This is the only row of 201401, which the count of 1 near the end relies on, and it goes in
    // before kTrimestre is opened.
    Inserir(Em(QStringLiteral("consultasMedicasAmb")), 3, 1, 300);
    const auto outroTrimestre = DoTrimestre(Retrato(), QStringLiteral("201401"));
    ASSERT_FALSE(outroTrimestre.empty());
    Abrir(kTrimestre);
    // The 201401 in this line is the quarter of occurrence; the movement itself is stored under
    // kTrimestre.
    ASSERT_EQ(Importar(Arquivo({QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;1.234,56")})),
              TResultadoImportacao::Concluida);
    const QString uf = QStringLiteral("select count(*) from assistencial_uf where id_operadora = :pop and "
                                      "id_trimestre = :ptri");
    const QString estrutura = QStringLiteral("select count(*) from assistencial where id_operadora = :pop and "
                                             "id_trimestre = :ptri");
    // A structure row counts as filled when either total is non-zero; null reads as zero.
    const QString comValores = estrutura + QStringLiteral(" and (coalesce(total_evento_ocorrido, 0) <> 0 or "
                                                          "coalesce(total_despesa_liquida, 0) <> 0)");
    // Without these two checks the zero counts after the deletion would also pass if the import
    // had stored nothing.
    ASSERT_GT(Contar(uf, kTrimestre), 0);
    ASSERT_GT(Contar(comValores, kTrimestre), 0);
    const qint64 itens = Contar(estrutura, kTrimestre);

    EXPECT_EQ(TExcluiMovimento::Excluir(kOperadora, kTrimestre),
              QStringLiteral("Todos os apontamentos para o trimestre 2014/02 foram excluídos."));
    EXPECT_EQ(Contar(uf, kTrimestre), 0);
    EXPECT_EQ(Contar(comValores, kTrimestre), 0);
    // Same number of rows as before, now without figures: the structure is still complete.
    EXPECT_EQ(Contar(estrutura, kTrimestre), itens);
    EXPECT_EQ(
        Contar(QStringLiteral("select count(*) from operadora where id_operadora = :pop and id_trimestre = :ptri"),
               kTrimestre),
        1);
    EXPECT_EQ(Contar(uf, QStringLiteral("201401")), 1);
    // Compares contents too, since an altered row would not change the count.
    EXPECT_EQ(DoTrimestre(Retrato(), QStringLiteral("201401")), outroTrimestre);
}

}  // namespace
