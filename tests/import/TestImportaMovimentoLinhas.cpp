// Every column check of a movement line, with the message it stores on the work row.
#include "import/ImportaMovimentoFixture.h"

#include "db/ZNData.h"
#include "import/ImportaMovimento.h"

using namespace vela;
using namespace vela::test;

namespace {

// One line of a file and the complete list of messages it must store, in the order they are
// stored.
struct CasoLinha {
    const char *linha;
    QStringList erros;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoLinha. With it a failing case is shown by its line instead of a dump of the struct's bytes.
void PrintTo(const CasoLinha &caso, std::ostream *os) { *os << caso.linha; }

const QString kNaoAceita = QStringLiteral("Não pode validar total de Evento, pois o código do Ítem não é válido.");

// WithParamInterface adds GetParam() to a fixture that already derives from ::testing::Test, so
// each case runs as a test of its own with a newly built fixture.
class ColunasTest : public ImportaMovimentoTest, public ::testing::WithParamInterface<CasoLinha> {};

TEST_P(ColunasTest, StoresTheMessagesOfTheLine)
{
    const CasoLinha &caso = GetParam();
    TImportaMovimento importador(Registro());
    // The literal is decoded as UTF-8 before the fixture writes it to a file. Ler returns false
    // for a refused line; it does not throw as it does for lines that cannot be processed.
    EXPECT_FALSE(importador.Ler(Arquivo({QString::fromUtf8(caso.linha)})));
    // Counts lines with errors, not messages: the 'semItem' case stores four messages and still
    // gives 1 here.
    EXPECT_EQ(importador.TotalErros(), 1);
    const auto linhas = Trabalho();
    ASSERT_EQ(linhas.size(), 1u);
    // Image 1 marks a row with errors.
    EXPECT_EQ(linhas[0].imagem, 1);
    // Compares the whole list, so an extra message, a lacking one or a changed order fails the
    // case.
    EXPECT_EQ(linhas[0].erros, caso.erros);
}

// Fields run contract type; segmentation; item; UF; quarter; events; beneficiaries; expense. A
// case usually spoils one column and leaves the rest acceptable, so its messages come from that
// column. Some faults carry over: a bad type or segmentation also fails the combination check, and
// an unknown item leaves all three quantities unchecked, each with its own message. Quarters are
// checked in parts: 200104 fails on the year (2002 to 2014), 201305 on the quarter 5, and 201403
// because it lies after the recognition quarter 2014/02. Quantities in messages are reformatted:
// 1.234,5 comes back as 1.234,50.
INSTANTIATE_TEST_SUITE_P(
    Mensagens, ColunasTest,
    ::testing::Values(
        CasoLinha{
            "x;1;consultasMedicasAmb;SP;201401;1;0;0",
            {QStringLiteral("O Tipo de Contratação 'x' não é um número válido."),
             QStringLiteral("A Forma de Contratação + Segmentação informada para o ítem 'consultasMedicasAmb' não "
                            "enquadra-se na estrutura definida para o SIP.")}},
        CasoLinha{
            "01;1;consultasMedicasAmb;SP;201401;1;0;0",
            {QStringLiteral("O Tipo de Contratação '01' não é válido."),
             QStringLiteral("Valores válidos são: 1-Individual Familiar, 2-Coletivo Empresarial, 3-Coletivo por "
                            "Adesão"),
             QStringLiteral("A Forma de Contratação + Segmentação informada para o ítem 'consultasMedicasAmb' não "
                            "enquadra-se na estrutura definida para o SIP.")}},
        CasoLinha{"3;1;consultasMedicasAmb;SP;201401;1;0;0",
                  {QStringLiteral("A Forma de Contratação \"Coletivo por Adesão\" não foi parametrizada para receber "
                                  "lançamentos neste trimestre.")}},
        CasoLinha{
            "1;a'b;consultasMedicasAmb;SP;201401;1;0;0",
            {QStringLiteral("O código da Segmentação 'a''b' não é um número válido."),
             QStringLiteral("A Forma de Contratação + Segmentação informada para o ítem 'consultasMedicasAmb' não "
                            "enquadra-se na estrutura definida para o SIP.")}},
        CasoLinha{
            "1;5;consultasMedicasAmb;SP;201401;1;0;0",
            {QStringLiteral("A Segmentação '5' não é válida."),
             QStringLiteral("Valores válidos são: 1-Ambulatorial, 2-Hospitalar, 3-Hospitalar c/obstetricia, "
                            "4-Odontológico"),
             QStringLiteral("A Forma de Contratação + Segmentação informada para o ítem 'consultasMedicasAmb' não "
                            "enquadra-se na estrutura definida para o SIP.")}},
        CasoLinha{
            "1;2;consultasMedicasAmb;SP;201401;1;0;0",
            {QStringLiteral("A Forma de Contratação + Segmentação informada para o ítem 'consultasMedicasAmb' não "
                            "enquadra-se na estrutura definida para o SIP.")}},
        CasoLinha{
            "1;1;semItem;SP;201401;1;2;3,00",
            {QStringLiteral("O ítem informado 'semItem' não existe para o SIP XML."), kNaoAceita,
             QStringLiteral("Não pode validar Total de Beneficiários fora do Período de Carência, pois o código do "
                            "Ítem não é válido."),
             QStringLiteral("Não pode validar Total de Despesa Líquida, pois o código do Ítem não é válido.")}},
        CasoLinha{"1;1;consultasMedicasAmb;sp;201401;1;0;0", {QStringLiteral("A UF informada 'sp' não existe.")}},
        CasoLinha{"1;1;consultasMedicasAmb;NC;201401;1;0;0",
                  {QStringLiteral("A UF informada 'NC' não é válida, pois o apontamento deve ser por UF (não pode usar "
                                  "sigla NC).")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;20141;1;0;0", {QStringLiteral("O Trimestre '20141' não é válido. ")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;2014/1;1;0;0", {QStringLiteral("O Trimestre '2014/1' não é válido. ")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;31/02/2014;1;0;0",
                  {QStringLiteral("A Data de Ocorrência informada '31/02/2014' não é válida.")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;200104;1;0;0",
                  {QStringLiteral("O Ano do Trimestre '2001' não é válido, o intervalo deve estar entre 2002 a 2014")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;201505;1;0;0",
                  {QStringLiteral("O Ano do Trimestre '2015' não é válido, o intervalo deve estar entre 2002 a 2014")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;201305;1;0;0",
                  {QStringLiteral("O Trimestre '5' não é válido, deve ser 01, 02, 03 ou 04")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;201403;1;0;0",
                  {QStringLiteral("O Trimestre '2014/03' não pode ser maior que o de Reconhecimento: '2014/02'")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;201401;1,5;0;0",
                  {QStringLiteral("O valor informado para o Total de Eventos ocorridos '1,5' não é um valor numérico "
                                  "válido")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;201401;-1;0;0",
                  {QStringLiteral("O valor informado para o Total de Eventos ocorridos '-1' não pode ser negativo.")}},
        CasoLinha{"1;3;demaisDespMedHosp;SP;201401;1.234;0;0",
                  {QStringLiteral("O Ítem 'demaisDespMedHosp' não aceita lançamentos para Total de Eventos Ocorridos. "
                                  "Valor Informado: 1.234,00")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;201401;1;x;0",
                  {QStringLiteral("O valor informado para o Total de Beneficiários Fora do Período de Carência 'x' não "
                                  "é um valor numérico válido")}},
        CasoLinha{"1;1;consultasMedicasAmb;SP;201401;1;-2;0",
                  {QStringLiteral("O valor informado para o Total de Beneficiário fora do Periodo de Carência '-2' não "
                                  "pode ser negativo.")}},
        CasoLinha{"1;1;alergiaImunologia;SP;201401;1;2;0",
                  {QStringLiteral("O Ítem 'alergiaImunologia' não aceita lançamentos para Total de Beneficiários fora "
                                  "do Período de Carência.")}},
        CasoLinha{
            "1;1;consultasMedicasAmb;SP;201401;1;0;(10,00)",
            {QStringLiteral("O valor informado para o Total de Despesa Líquida '(10,00)' não pode ser negativo.")}},
        CasoLinha{"1;1;alergiaImunologia;SP;201401;1;0;1.234,5",
                  {QStringLiteral("O Ítem 'alergiaImunologia' não aceita lançamentos para Total de Despesa Líquida. "
                                  "Valor Informado: 1.234,50")}}));

// Accepted values: the item in the catalogue's spelling, "." as thousands separator, a
// date turned into its quarter, empty quantities as zero. A file whose every line passes
// leaves nothing in the work table: its lines go straight into the movement.
TEST_F(ImportaMovimentoTest, AcceptedLinesAreStoredWithTheirValues)
{
    // Ler and Transferir are called on the same object: the work table is empty after a clean
    // read, so the transfer cannot draw its lines from there.
    TImportaMovimento importador(Registro());
    ASSERT_TRUE(importador.Ler(Arquivo({QStringLiteral("1;1;CONSULTASMEDICASAMB;SP;201304;1.234;5;1.234,567"),
                                        QStringLiteral("2;1;consultasmedicasamb;RJ;15/11/2013;;;")})));
    EXPECT_TRUE(Trabalho().empty());
    ASSERT_TRUE(importador.Transferir());
    // The key uses the catalogue's spelling although the file had capitals, so finding the row
    // shows that the item was stored under its catalogue name.
    const auto sp = Linha(Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("SP"), QStringLiteral("201304")));
    ASSERT_TRUE(sp.has_value());
    EXPECT_EQ(sp->eventos, 1234);
    EXPECT_EQ(sp->beneficiarios, 5);
    // Expenses are compared in whole cents: 1.234,567 is 123456,7 cents, which rounds up to
    // 123457; cutting off the decimals would give 123456.
    EXPECT_EQ(sp->despesa, 123457);
    // The last two arguments are segmentation 1 and contract type 2, the reverse of their order in
    // the file, where the line starts with "2;1".
    const auto rj =
        Linha(Em(QStringLiteral("consultasMedicasAmb"), QStringLiteral("RJ"), QStringLiteral("201304"), 1, 2));
    // A line whose quantities are all empty still makes a row, with zeros, and is not dropped.
    ASSERT_TRUE(rj.has_value());
    EXPECT_EQ(rj->eventos, 0);
    EXPECT_EQ(rj->beneficiarios, 0);
    EXPECT_EQ(rj->despesa, 0);
    // One row for each line and nothing more: no recalculation runs here, so no rows for other
    // items are added.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf")).toInt(), 2);
}

// The reporting kind decides whether a line may use the national aggregate.
TEST_F(ImportaMovimentoTest, ReportingKindDecidesBetweenNationalAndPerUF)
{
    const QString porUF = QStringLiteral("1;1;consultasMedicasAmb;SP;201401;1;0;0");
    const QString nacional = QStringLiteral("1;1;consultasMedicasAmb;NC;201401;1;0;0");
    struct Caso {
        QString apontamento;
        QString linha;
        QStringList erros;
    };
    // Both kinds are tried with both sorts of line. "POR UF" in capitals must act like "Por UF",
    // so the kind is compared without regard to case.
    const Caso casos[] = {
        {QStringLiteral("Agregada-nacional"), nacional, {}},
        {QStringLiteral("Agregada-nacional"),
         porUF,
         {QStringLiteral("A UF informada 'SP' não é válida, pois o apontamento deve ser Agregado-Nacional (NC).")}},
        {QStringLiteral("Por UF"), porUF, {}},
        {QStringLiteral("POR UF"),
         nacional,
         {QStringLiteral("A UF informada 'NC' não é válida, pois o apontamento deve ser por UF (não pode usar sigla "
                         "NC).")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.apontamento.toStdString() + " " + caso.linha.toStdString());
        // The kind is set before the importer is built and reads the file, so each case is checked
        // against its own setting. All cases share one fixture and its data.
        DefinirApontamento(caso.apontamento);
        TImportaMovimento importador(Registro());
        // Ler must return true exactly when the case expects no messages.
        EXPECT_EQ(importador.Ler(Arquivo({caso.linha})), caso.erros.isEmpty());
        // An accepted line goes straight into the movement; a refused one stays for the review.
        const auto trabalho = Trabalho();
        // The second case leaves a refused row behind, yet the third expects an empty table and
        // the fourth a single row: each read starts by discarding the work rows of the one before.
        if (caso.erros.isEmpty()) {
            EXPECT_TRUE(trabalho.empty());
            ASSERT_TRUE(importador.Transferir());
            // Section 3, counted from zero, is the fourth field, the UF: the row is looked up
            // under NC for the national line and under SP for the other.
            EXPECT_TRUE(Linha(Em(QStringLiteral("consultasMedicasAmb"), caso.linha.section(QLatin1Char(';'), 3, 3)))
                            .has_value());
        } else {
            ASSERT_EQ(trabalho.size(), 1u);
            EXPECT_EQ(trabalho[0].erros, caso.erros);
        }
    }
}

// One beneficiary count per contract type, segmentation, quarter and item, whatever the UF.
TEST_F(ImportaMovimentoTest, DifferentBeneficiaryCountsNameTheEarlierLine)
{
    TImportaMovimento importador(Registro());
    EXPECT_FALSE(importador.Ler(Arquivo({QStringLiteral("1;1;consultasMedicasAmb;SP;201401;1;5;0"),
                                         QStringLiteral("1;1;consultasMedicasAmb;RJ;201402;1;9;0"),
                                         QStringLiteral("1;1;consultasMedicasAmb;MG;201401;1;7;0")})));
    EXPECT_EQ(importador.TotalErros(), 1);
    const auto linhas = Trabalho();
    // One bad line keeps the whole file in the work table, the two good lines included, so the
    // review can show them all.
    ASSERT_EQ(linhas.size(), 3u);
    // Only the later line of a clashing pair gets the error; the line that set the count stays
    // without messages.
    EXPECT_TRUE(linhas[0].erros.isEmpty());
    EXPECT_TRUE(linhas[1].erros.isEmpty());
    EXPECT_EQ(linhas[2].erros,
              QStringList({QStringLiteral("O Ítem 'consultasMedicasAmb' recebeu lançamentos de Quantidade de "
                                          "Beneficiários diferentes para o mesmo Trimestre de Ocorrência."),
                           QStringLiteral("Linha: 1  Trimestre Ocorrência: 2014/01  Qtd Beneficiários: 5")}));
}

// Lines that cannot be processed stop the import, naming the physical line; the lines
// before it stay for the review.
TEST_F(ImportaMovimentoTest, UnprocessableLinesStopTheImportWithTheirLineNumber)
{
    struct Caso {
        QString linha;
        // Only a fragment of the reason, looked for anywhere in the message, so the rest of its
        // wording is left open.
        QString erro;
    };
    // The first line has 7 fields where 8 are needed. The second has a currency sign in the
    // expense. In the third the year 2014 is split off and the remaining 'x1' is not a number.
    // Unlike the column checks, these raise an Error instead of storing a message on the row.
    const Caso casos[] = {
        {QStringLiteral("1;1;consultasMedicasAmb;SP;201401;1;0"), QStringLiteral("A linha contém 7 campos")},
        {QStringLiteral("1;1;consultasMedicasAmb;SP;201401;1;0;R$ 10,00"), QStringLiteral("'R$ 10,00'")},
        {QStringLiteral("1;1;consultasMedicasAmb;SP;2014x1;1;0;0"), QStringLiteral("'x1'")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.linha.toStdString());
        TImportaMovimento importador(Registro());
        // The blank line in the middle makes the bad line the third physical line although it is
        // only the second with content, so a count that skipped blank lines would report 2.
        const QString arquivo =
            Arquivo({QStringLiteral("1;1;consultasMedicasAmb;SP;201401;1;0;0"), QString(), caso.linha});
        try {
            importador.Ler(arquivo);
            // Reached only if Ler returns normally; without it a line that was wrongly accepted
            // would go unnoticed here.
            ADD_FAILURE() << "no error";
        } catch (const Error &erro) {
            // The start of the message is fixed to the letter: line number, the line exactly as it
            // was in the file, an empty line, then the reason.
            EXPECT_TRUE(erro.message().startsWith(QStringLiteral("Erro na Linha: 3") + kLineBreak +
                                                  QStringLiteral("Conteúdo:") + caso.linha + kLineBreak + kLineBreak +
                                                  QStringLiteral("Erro: ")))
                << erro.message().toStdString();
            EXPECT_TRUE(erro.message().contains(caso.erro)) << erro.message().toStdString();
        }
        // The good first line has its work row even though the read was broken off, and the line
        // that raised the error has none. A file that passes entirely would leave the table empty
        // instead.
        ASSERT_EQ(Trabalho().size(), 1u);
        EXPECT_EQ(Trabalho()[0].linha, 1);
    }
}

}  // namespace
