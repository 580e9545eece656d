// The direct write of an accepted file into the movement: many rows per statement with
// exact sums, and a cancel or a failure in the middle of the write that leaves the stored
// movement exactly as it was.
#include "import/ImportaMovimentoFixture.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "framework/Subject.h"
#include "import/ImportaMovimento.h"
#include "import/MovimentoImportado.h"

using namespace vela;
using namespace vela::test;

namespace {

// Lines of three items of contract type 1, segmentation 1, every UF, quarters from 2002/01.
QStringList MuitasLinhas(int quantidade, qint64 eventos)
{
    const QStringList itens = {QStringLiteral("consultasMedicasAmb"), QStringLiteral("consultaMedProntSoc"),
                               QStringLiteral("exames")};
    const QStringList ufs = ZNData::GetListUF();
    QStringList linhas;
    for (int i = 0; i < quantidade; ++i) {
        const int porTrimestre = static_cast<int>(itens.size() * ufs.size());
        const int trimestre = i / porTrimestre;
        const QString codigo =
            QStringLiteral("%1%2").arg(2002 + trimestre / 4).arg(1 + trimestre % 4, 2, 10, QLatin1Char('0'));
        linhas << QStringLiteral("1;1;%1;%2;%3;%4;0;%5,25")
                      .arg(itens.at(i % itens.size()), ufs.at((i / itens.size()) % ufs.size()), codigo)
                      .arg(eventos)
                      .arg(i % 1000);
    }
    return linhas;
}

Cents SomaDespesa(int quantidade)
{
    Cents soma = 0;
    for (int i = 0; i < quantidade; ++i)
        soma += (i % 1000) * 100 + 25;
    return soma;
}

// Cancels once the write has put at least `linhas` rows into the movement.
class CancelaNaGravacao : public IObserver {
public:
    explicit CancelaNaGravacao(int linhas) : FLinhas(linhas) {}
    void Update(const TSubject &subject) override
    {
        if (!FCancelar && subject.FSubjectInfo.GlobalPosition == 2 && subject.FSubjectInfo.Position >= FLinhas) {
            FCancelar = true;
            FGravadas = subject.FSubjectInfo.Position;
            FTotal = subject.FSubjectInfo.Max;
        }
    }
    bool UserCanceled() override { return FCancelar; }
    int FGravadas = 0;
    int FTotal = 0;

private:
    int FLinhas;
    bool FCancelar = false;
};

TEST_F(ImportaMovimentoTest, ManyRowsGoInBlocksWithExactFigures)
{
    // One row, exactly one block, blocks and single rows, many blocks.
    const int bloco = TMovimentoImportado::kLinhasPorComando;
    for (int quantidade : {1, bloco, 2 * bloco + 1, 1000}) {
        SCOPED_TRACE(quantidade);
        TImportaMovimento importador(Registro());
        ASSERT_TRUE(importador.Importar(Arquivo(MuitasLinhas(quantidade, 7))));
        EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf")).toInt(), quantidade);
        EXPECT_EQ(ZNData::Scalar(QStringLiteral("select sum(total_evento_ocorrido) from assistencial_uf")).toLongLong(),
                  7 * quantidade);
        EXPECT_EQ(
            CentsFromVariant(ZNData::Scalar(QStringLiteral("select sum(total_despesa_liquida) from assistencial_uf"))),
            SomaDespesa(quantidade));
        EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf where id_sequencia is null or "
                                                "id_operadora <> :pop or id_trimestre <> :ptri"),
                                 {{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), kTrimestre}})
                      .toInt(),
                  0);
    }
    const auto ultima =
        Linha(Em(QStringLiteral("consultaMedProntSoc"), QStringLiteral("AC"), QStringLiteral("200201")));
    ASSERT_TRUE(ultima.has_value());
    EXPECT_EQ(ultima->despesa, 125);
}

// Through the whole run (its transaction) and through the importer alone (its own).
TEST_F(ImportaMovimentoTest, CancelOrFailureMidWriteKeepsTheStoredMovement)
{
    ASSERT_EQ(Importar(Arquivo(MuitasLinhas(100, 3))), TResultadoImportacao::Concluida);
    const auto antes = Retrato();
    const QString arquivo = Arquivo(MuitasLinhas(1000, 9), QStringLiteral("\n"), false, QStringLiteral("novo.csv"));
    {
        CancelaNaGravacao cancela(300);
        EXPECT_EQ(Importar(arquivo, false, false, false, &cancela), TResultadoImportacao::Cancelada);
        EXPECT_GT(cancela.FGravadas, 0);
        EXPECT_LT(cancela.FGravadas, cancela.FTotal);
        EXPECT_EQ(Retrato(), antes);
    }
    {
        CancelaNaGravacao cancela(300);
        TImportaMovimento importador(Registro());
        importador.AddObserver(&cancela);
        EXPECT_FALSE(importador.Importar(arquivo));
        EXPECT_TRUE(importador.Cancelado());
        EXPECT_EQ(Retrato(), antes);
    }
    // The engine refuses rows in the middle of the write: the quarter's structure lost an
    // item after the file was checked.
    TImportaMovimento importador(Registro());
    ASSERT_TRUE(importador.Ler(arquivo));
    ZNData::Execute(QStringLiteral("delete from assistencial where id_item = \"exames\""));
    const auto semExames = Retrato();
    EXPECT_THROW(importador.Transferir(), Error);
    EXPECT_EQ(Retrato(), semExames);
}

}  // namespace

// A replacing import writes the rows of items without sub-items with the sub-item figures and
// totals that the recalculation gives them, and leaves those of items with sub-items empty for
// it; after the whole run the movement and the item totals are those of the same lines brought
// in bare through the work table (a continuation into the emptied quarter), with and without
// the subtraction.
TEST_F(ImportaMovimentoTest, DirectWriteEndsAsTheWorkTablePath)
{
    const QStringList linhas = {QStringLiteral("1;1;angiologia;SP;201401;5;0;0"),
                                QStringLiteral("1;1;consultasMedicasAmb;SP;201401;20;3;100,00"),
                                QStringLiteral("1;1;alergiaImunologia;SP;201401;7;0;0"),
                                QStringLiteral("1;1;consultaMedProntSoc;RJ;201401;4;2;8,50"),
                                QStringLiteral("1;1;exames;SP;201401;9;0;50,00"),
                                QStringLiteral("1;1;ressonanciaMagnet;SP;201401;3;0;0"),
                                QStringLiteral("2;1;angiologia;SP;201402;1;0;0")};
    {
        TImportaMovimento importador(Registro());
        ASSERT_TRUE(importador.Importar(Arquivo(linhas)));
        const auto coluna = [](const QString &item, const QString &colunas) {
            return ZNData::Scalar(QStringLiteral("select ") + colunas +
                                      QStringLiteral(" from assistencial_uf where id_item = :pitem and "
                                                     "id_tipo_contratacao = 1"),
                                  {{QStringLiteral("pitem"), item}});
        };
        EXPECT_EQ(coluna(QStringLiteral("angiologia"), QStringLiteral("sitotal_evento_ocorrido")).toLongLong(), 0);
        EXPECT_EQ(coluna(QStringLiteral("angiologia"), QStringLiteral("tttotal_evento_ocorrido")).toLongLong(), 5);
        EXPECT_EQ(
            CentsFromVariant(coluna(QStringLiteral("consultaMedProntSoc"), QStringLiteral("tttotal_despesa_liquida"))),
            850);
        EXPECT_TRUE(coluna(QStringLiteral("consultasMedicasAmb"), QStringLiteral("tttotal_evento_ocorrido")).isNull());
        EXPECT_TRUE(coluna(QStringLiteral("exames"), QStringLiteral("sitotal_despesa_liquida")).isNull());
    }
    for (const bool subtrair : {false, true}) {
        SCOPED_TRACE(subtrair);
        ASSERT_EQ(Importar(Arquivo(linhas), false, subtrair), TResultadoImportacao::Concluida);
        const auto direto = Retrato();
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        ASSERT_EQ(Importar(Arquivo(linhas), true, subtrair), TResultadoImportacao::Concluida);
        EXPECT_EQ(Retrato(), direto);
    }
}
