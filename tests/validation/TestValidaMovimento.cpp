// The validation run itself: the finding record, item labels, number masks, the findings
// table's order, cancel and the unexpected-error path.
#include "validation/ValidacaoFixture.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "validation/ValidaMovimento.h"

#include <stdexcept>

using namespace vela;
using namespace vela::test;

namespace {

// Exercises the validation run as a whole and the parts it relies on: how a finding is recorded
// and labelled, how numbers are printed, and how the findings table sorts and filters. Some tests
// use the fixture's Validar, while others create a TTabelaErros and a TValidaMovimento themselves,
// because they need the counters, an observer or a replaced rule. The run writes into the table it
// is given, so the table is created first. Observers and replaced rules have to be set before
// Validar is called.
const QString NL = kLineBreak;

class ValidaMovimentoTest : public ValidacaoTest {};

TEST_F(ValidaMovimentoTest, QuarterWithoutMovementGivesOnlyRule01WhenTheOperatorSells)
{
    // Nothing has been entered, so the total absence of movement is the single finding; the rules
    // that look at entries have nothing to work on.
    const TResultado resultado = Validar();
    ASSERT_EQ(resultado.achados.size(), 1u);
    EXPECT_EQ(resultado.erros, 1);
    EXPECT_EQ(resultado.avisos, 0);
    const TErroValidacao &erro = resultado.achados[0];
    EXPECT_EQ(erro.tipo, QStringLiteral("Erro"));
    EXPECT_EQ(erro.Image, 0);
    // The header is spelled out in full here instead of being built with Cabecalho, which pins its
    // literal spacing with every field blank.
    EXPECT_EQ(erro.Erro,
              QStringLiteral("Forma Contratação:   Segmentação:   UF:   Trimestre: /  Item : ") + NL + NL +
                  QStringLiteral("Não foram informadas Ocorrências em Nenhuma das Formas de Contratação.") + NL + NL +
                  QStringLiteral("Solução: Faça os Apontamentos para o Trimestre de Reconhecimento 2014/02."));
    EXPECT_EQ(erro.id_tipo_contratacao, 0);
    EXPECT_TRUE(erro.DTipo_Contratacao.isEmpty());
    EXPECT_TRUE(erro.id_item.isEmpty());

    // An operator marked as not selling plans may have an empty quarter, so the same empty
    // database now gives no finding.
    Cadastro(QStringLiteral("nao_comercializa_plano"), 1);
    const TResultado semVenda = Validar();
    EXPECT_TRUE(semVenda.achados.empty());
    EXPECT_EQ(semVenda.erros, 0);
}

TEST_F(ValidaMovimentoTest, AdicionaErro2NormalisesTheTypeAndBuildsTheHeader)
{
    // The input fields come first; tipoGravado and esperado are the kind and the text that must
    // end up in the table.
    struct Caso {
        QString tipo;
        int contratacao;
        int segmentacao;
        QString ocorrencia;
        QString uf;
        QString item;
        QString solucao;
        QString tipoGravado;
        QString esperado;
    };
    // The kind is accepted in any letter case and stored as Erro or Aviso. Codes without a match,
    // contract type 4 and segmentation 9, read "Não encontrada", while code 0 leaves the field
    // blank. An unknown item also gives a blank label, and a solution made only of spaces adds no
    // solution line.
    const Caso casos[] = {
        {QStringLiteral("ERRO"), 1, 2, QStringLiteral("201401"), QStringLiteral("SP"), QStringLiteral("angiologia"),
         QString(), QStringLiteral("Erro"),
         Cabecalho(QStringLiteral("Individual ou familiar"), QStringLiteral("Hospitalar"), QStringLiteral("SP"),
                   QStringLiteral("2014/01"), QStringLiteral("A.1.2. Angiologia")) +
             QStringLiteral("mensagem")},
        {QStringLiteral("aviso"), 4, 9, QString(), QString(), QString(), QStringLiteral("faça assim"),
         QStringLiteral("Aviso"),
         Cabecalho(QStringLiteral("Não encontrada"), QStringLiteral("Não encontrada"), QString(), QStringLiteral("/"),
                   QString()) +
             QStringLiteral("mensagem") + NL + NL + QStringLiteral("Solução: faça assim")},
        {QStringLiteral("Aviso"), 0, 4, QStringLiteral("201304"), QStringLiteral("NC"), QStringLiteral("semItem"),
         QStringLiteral("  "), QStringLiteral("Aviso"),
         Cabecalho(QString(), QStringLiteral("Odontológico"), QStringLiteral("NC"), QStringLiteral("2013/04"),
                   QString()) +
             QStringLiteral("mensagem")},
    };
    for (const Caso &caso : casos) {
        // A new table and run for each case let the counters start at zero, so exactly one record
        // and one counted finding are expected.
        TTabelaErros tabela;
        TValidaMovimento run(Registro(), tabela);
        run.AdicionaErro2(caso.tipo, caso.contratacao, caso.segmentacao, caso.ocorrencia, caso.uf, caso.item,
                          QStringLiteral("mensagem"), caso.solucao);
        ASSERT_EQ(tabela.RecordCount(), 1);
        const TErroValidacao &erro = tabela.Rows()[0];
        EXPECT_EQ(erro.tipo, caso.tipoGravado);
        // Image goes with the kind, 0 for Erro and 1 for Aviso, and is what puts errors first in
        // the table.
        EXPECT_EQ(erro.Image, caso.tipoGravado == QStringLiteral("Erro") ? 0 : 1);
        EXPECT_EQ(erro.Erro, caso.esperado);
        EXPECT_EQ(run.QtdErros(), caso.tipoGravado == QStringLiteral("Erro") ? 1 : 0);
        EXPECT_EQ(run.QtdAvisos(), caso.tipoGravado == QStringLiteral("Aviso") ? 1 : 0);
        // The id is stored as given even when it has no label, as with semItem.
        EXPECT_EQ(erro.id_item, caso.item);
        // The solution has already been joined to the end of Erro, and the separate field is left
        // empty.
        EXPECT_TRUE(erro.solucao.isEmpty());
    }
}

TEST_F(ValidaMovimentoTest, RotuloItemDropsTheDescriptionsNumberingAndLeadingZeros)
{
    TTabelaErros tabela;
    TValidaMovimento run(Registro(), tabela);
    // A label is the item's code, cleared of leading zeros, followed by its description without
    // the numbering the description carries.
    EXPECT_EQ(run.RotuloItem(QStringLiteral("angiologia")), QStringLiteral("A.1.2. Angiologia"));
    EXPECT_EQ(run.RotuloItem(QStringLiteral("tipoInternacao")), QStringLiteral("E.1. Tipo de Internação"));
    EXPECT_EQ(run.RotuloItem(QStringLiteral("internacaoRespira")),
              QStringLiteral("E.1.4.1. Internação de 0 a 5 anos de idade por doenças respiratórias"));
    // A 10 remains between the code and the description in this label, so removing every number
    // from a description would be too much.
    EXPECT_EQ(run.RotuloItem(QStringLiteral("protesesOdontologicas")),
              QStringLiteral("I.10. 10 Próteses odontológicas proteses"));
    // An unknown id gives an empty label, which AdicionaErro2 depends on for its header.
    EXPECT_EQ(run.RotuloItem(QStringLiteral("naoExiste")), QString());
}

TEST(FormatN, UsesTheMaskOrTheDefaultAndWritesZeroForExponentValues)
{
    // Without a mask the value gets two decimals, and .891 is rounded to ,89. Masks are written
    // with a comma for thousands, but the output uses a dot there and a comma before the decimals.
    EXPECT_EQ(TValidaMovimento::FormatN(1234567.891), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(TValidaMovimento::FormatN(12, QStringLiteral("###,###,##0")), QStringLiteral("12"));
    EXPECT_EQ(TValidaMovimento::FormatN(1234567, QStringLiteral("###,###,##0")), QStringLiteral("1.234.567"));
    // A value whose plain text form needs an exponent is written as zero, even one as large as
    // this.
    EXPECT_EQ(TValidaMovimento::FormatN(1e20), QStringLiteral("0,00"));
    EXPECT_EQ(TValidaMovimento::FormatN(1e-9), QStringLiteral("0,00"));
}

TEST(TabelaErros, KeepsErrorsFirstThenSegmentationUfAndLatestQuarterAndCutsTexts)
{
    TTabelaErros tabela;
    // Sets tipo from image so that the two agree; the order depends on one and the count by kind
    // on the other.
    const auto linha = [](int image, int segmentacao, const QString &uf, const QString &ocorrencia,
                          const QString &erro) {
        TErroValidacao row;
        row.Image = image;
        row.tipo = image == 0 ? QStringLiteral("Erro") : QStringLiteral("Aviso");
        row.id_segmentacao = segmentacao;
        row.id_uf = uf;
        row.id_trimestre_ocorrencia = ocorrencia;
        row.Erro = erro;
        return row;
    };
    // The warning goes in first and the rows are out of order on purpose, so that the expected
    // order cannot come from insertion alone.
    tabela.Append(linha(1, 1, QStringLiteral("AC"), QStringLiteral("201401"), QStringLiteral("aviso")));
    tabela.Append(linha(0, 2, QStringLiteral("AC"), QStringLiteral("201401"), QStringLiteral("seg2")));
    tabela.Append(linha(0, 1, QStringLiteral("SP"), QStringLiteral("201401"), QStringLiteral("sp-antigo")));
    tabela.Append(linha(0, 1, QStringLiteral("SP"), QStringLiteral("201402"), QStringLiteral("sp-recente")));
    tabela.Append(linha(0, 1, QStringLiteral("RJ"), QStringLiteral("201401"), QStringLiteral("rj")));
    tabela.Append(linha(0, 1, QStringLiteral("RJ"), QStringLiteral("201401"), QStringLiteral("rj-depois")));
    QStringList ordem;
    for (const TErroValidacao &row : tabela.Rows())
        ordem << row.Erro;
    // The sort keys are Image, segmentation, UF ascending and then quarter descending, which puts
    // 201402 before 201401 in SP. The two RJ rows are equal in all keys and keep the order in
    // which they were added.
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("rj"), QStringLiteral("rj-depois"), QStringLiteral("sp-recente"),
                                  QStringLiteral("sp-antigo"), QStringLiteral("seg2"), QStringLiteral("aviso")}));
    EXPECT_EQ(tabela.Filtrar(TFiltroTipo::SomenteAvisos).size(), 1u);
    EXPECT_EQ(tabela.Filtrar(TFiltroTipo::SomenteErros).size(), 5u);
    EXPECT_EQ(tabela.Filtrar(TFiltroTipo::MostrarTudo).size(), 6u);
    EXPECT_EQ(tabela.QuantidadeTipo(QStringLiteral("Erro")), 5);

    // Each text is one or more characters too long for its field. Append cuts them to 120, 30, 2
    // and 6 characters instead of refusing the row.
    TErroValidacao longo = linha(0, 1, QStringLiteral("SPX"), QStringLiteral("2014011"), QStringLiteral("x"));
    longo.DItem = QString(130, QLatin1Char('i'));
    longo.DTipo_Contratacao = QString(40, QLatin1Char('t'));
    // Empties the table so that row 0 is the long one.
    tabela.Clear();
    tabela.Append(longo);
    EXPECT_EQ(tabela.Rows()[0].DItem.size(), 120);
    EXPECT_EQ(tabela.Rows()[0].DTipo_Contratacao.size(), 30);
    EXPECT_EQ(tabela.Rows()[0].id_uf, QStringLiteral("SP"));
    EXPECT_EQ(tabela.Rows()[0].id_trimestre_ocorrencia, QStringLiteral("201401"));
}

// Cancels when the run reaches the given rule.
class CancelaNaRegra : public IObserver {
public:
    // FRegra is the rule position from which cancelling is requested. FAtual starts at 0, below
    // any position used here, so nothing is cancelled before the run has reported progress.
    explicit CancelaNaRegra(int regra) : FRegra(regra) {}
    // The run reports its progress through Position, and the last value is kept for the next
    // UserCanceled call.
    void Update(const TSubject &subject) override { FAtual = subject.FSubjectInfo.Position; }
    // Uses "at least" and not "equal", so the request stands even if the question is asked after
    // the position has moved on.
    bool UserCanceled() override { return FAtual >= FRegra; }

private:
    int FRegra;
    int FAtual = 0;
};

// Counts every row of this item in the database, whatever its figures. The cancel test enters only
// one, so the result there is 1 or 0.
qint64 ConsultasVazias()
{
    return ZNData::Scalar(
               QStringLiteral("select count(*) from assistencial_uf where id_item = \"consultasMedicasAmb\""))
        .toLongLong();
}

TEST_F(ValidaMovimentoTest, CancelEmptiesTheTableAndUndoesTheAutomaticCorrection)
{
    // Has beneficiaries but no events or expense, and a complete run deletes it as an automatic
    // correction. The angiologia entry keeps the quarter from being without movement.
    Lancar({QStringLiteral("consultasMedicasAmb")}, {0, 7, 0});
    Lancar({QStringLiteral("angiologia")}, {1, 0, 0});
    Cadastro(QStringLiteral("individual_familiar"), 1);
    // This type has no entries, so rule 02 has a finding to record. The empty table after
    // cancelling at rule 3 therefore means that findings were discarded.
    Cadastro(QStringLiteral("coletivo_empresarial"), 1);
    for (const int regra : {3, 6, 10}) {
        TTabelaErros tabela;
        TValidaMovimento run(Registro(), tabela);
        CancelaNaRegra observer(regra);
        // The run receives the address of the observer, which must stay alive while Validar works.
        run.AddObserver(&observer);
        run.Validar();
        EXPECT_TRUE(run.Cancelar()) << regra;
        EXPECT_FALSE(run.OcorreuErro());
        EXPECT_TRUE(tabela.IsEmpty()) << regra;
        EXPECT_EQ(run.QtdErros(), 0);
        EXPECT_EQ(run.QtdAvisos(), 0);
        // The total survives the cancel and counts both entries, including the one the correction
        // would remove.
        EXPECT_EQ(run.TotalApontamentos(), 2);
        // The row must be back after each cancel. The next pass relies on it too, since all three
        // passes work on the same entries.
        EXPECT_EQ(ConsultasVazias(), 1) << regra;
    }
    // The counterpart without cancel: the row is now gone and the rule 02 finding is present,
    // which proves that both had something to undo above.
    const TResultado resultado = Validar();
    EXPECT_EQ(ConsultasVazias(), 0);
    EXPECT_EQ(Com(resultado, QStringLiteral("Coletivo Empresarial, foi parametrizada")).size(), 1u);
}

TEST_F(ValidaMovimentoTest, UnexpectedErrorStopsTheRunAndKeepsTheFindings)
{
    // A marked contract type in an empty quarter, so that rules 01 and 02 each leave one finding
    // before rule 3 fails.
    Cadastro(QStringLiteral("coletivo_por_adesao"), 1);
    TTabelaErros tabela;
    TValidaMovimento run(Registro(), tabela);
    bool depois = false;
    // Replaces a rule by its number with one that throws, and rule 4 with one that only leaves a
    // mark. If the run went on after the failure, depois would be true.
    run.SubstituirRegra(3, [] { throw DatabaseError(QStringLiteral("falha de leitura")); });
    run.SubstituirRegra(4, [&depois] { depois = true; });
    run.Validar();
    EXPECT_TRUE(run.OcorreuErro());
    EXPECT_FALSE(depois);
    // The exception does not leave Validar; it becomes a message. The class is reported as
    // EDatabaseError, although the C++ type is named DatabaseError.
    EXPECT_EQ(run.MensagemErro(), QStringLiteral("Ocorreu um erro inesperado durante o processo de Validação.") + NL +
                                      NL + QStringLiteral("Exception class name = EDatabaseError") + NL +
                                      QStringLiteral("Exception message = falha de leitura"));
    // Rule 01 (no movement) and rule 02 (contract type 3) ran before the failure.
    EXPECT_EQ(tabela.RecordCount(), 2);
    // Unlike a cancel, a failure leaves the table and the counters as they were when it happened.
    EXPECT_EQ(run.QtdErros(), 1);
    EXPECT_EQ(run.QtdAvisos(), 1);
}

TEST_F(ValidaMovimentoTest, TotalDeApontamentosCountsTheQuarterRowsOnly)
{
    Lancar({QStringLiteral("angiologia")}, {1, 0, 0});
    Lancar({QStringLiteral("angiologia"), QStringLiteral("RJ")}, {1, 0, 0});
    CriarTrimestre(QStringLiteral("201401"));
    // Same item and same occurrence quarter as the first entry, but recorded under recognition
    // quarter 2014/01. A count based on the occurrence quarter would give 3.
    Lancar({QStringLiteral("angiologia")}, {1, 0, 0}, QStringLiteral("201401"));
    TTabelaErros tabela;
    TValidaMovimento run(Registro(), tabela);
    run.Validar();
    EXPECT_EQ(run.TotalApontamentos(), 2);
    EXPECT_EQ(run.TextoTotalApontamentos(), QStringLiteral("2"));
}

}  // namespace
