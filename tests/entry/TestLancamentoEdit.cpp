/*
 * Checks entering, changing, moving and deleting occurrence rows of an item, and the reading of
 * typed amounts and counts. The editor tests start from a fresh data file with one registration
 * and its items, then save through TLancamentoEdit, where an empty optional means accepted and a
 * TRecusa carries the title, the text and whether the edit is dropped. Results are mostly read
 * back through new editor objects, so they show what was stored. Figures saved on angiologia also
 * reach consultasMedicasAmb and the totals of consultasMedicas, and several tests follow that
 * roll-up when rows are added, moved or deleted.
 */
#include "common/LinhaEsperada.h"
#include "common/TestSupport.h"

#include "db/ZNData.h"
#include "entry/LancamentoEdit.h"

#include <functional>

using namespace vela;

namespace {

const QString kOperadora = QStringLiteral("123456");
const QString kTrimestre = QStringLiteral("201402");
// Heads the refusals that list errors. Those for moving, deleting, a read-only item or a missing
// item come without it.
const QString kErros = QStringLiteral("Foram encontradados Erros, por favor corrija !\r\n\r\n");

class LancamentoEditTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        OpenFreshDataFile();
        // One map serves both statements below, so the operator row and its items share the same
        // key.
        const QVariantMap key{{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), kTrimestre}};
        // Entry per UF is the starting mode; Apontamento switches it for a test that needs
        // another.
        ZNData::Execute(QStringLiteral("insert into operadora (id_operadora, id_trimestre, nome, tipo_apontamento) "
                                       "values (:pop, :ptri, \"OPERADORA\", \"Por UF\")"),
                        key);
        // The items are copied from tb_assistencial under contract type 1, which is why the
        // editors in these tests are built with 1 as their second argument. Segmentation comes
        // from the copied table, so one run covers the ones found there.
        ZNData::Execute(QStringLiteral("insert into assistencial (id_operadora, id_trimestre, id_tipo_contratacao, "
                                       "id_segmentacao, id_item, id_sequencia, descricao, id_grupo, "
                                       "preenche_evento_ocorrido, preenche_beneficiario, preenche_despesa_liquida, "
                                       "aceita_apontamento, id_ajuda) select :pop, :ptri, 1, id_segmentacao, id_item, "
                                       "id_sequencia, descricao, id_grupo, preenche_evento_ocorrido, "
                                       "preenche_beneficiario, preenche_despesa_liquida, aceita_apontamento, id_ajuda "
                                       "from tb_assistencial"),
                        key);
    }

    static TChaveRegistro Registro() { return {kOperadora, kTrimestre}; }

    void Apontamento(const QString &text)
    {
        // There is no where clause: the data file holds a single operator row.
        ZNData::Execute(QStringLiteral("update operadora set tipo_apontamento = :papont"),
                        {{QStringLiteral("papont"), text}});
    }

    // A figure left as nullopt is not entered, which differs from an entered 0. The expense is in
    // cents, so 5000 means 50,00.
    static TLancamentoLinha Nova(const char *ocorrencia, const char *uf, std::optional<qint64> eventos,
                                 std::optional<qint64> beneficiarios = std::nullopt,
                                 std::optional<Cents> despesa = std::nullopt)
    {
        TLancamentoLinha row;
        row.ocorrencia = QString::fromLatin1(ocorrencia);
        row.uf = QString::fromLatin1(uf);
        row.eventos = eventos;
        row.beneficiarios = beneficiarios;
        row.despesa = despesa;
        return row;
    }

    // Saves a new row or changes the stored one at the same key.
    std::optional<TRecusa> Gravar(const QString &item, const TLancamentoLinha &row, int segmentacao = 1)
    {
        TLancamentoEdit edit(Registro(), 1, segmentacao, item);
        // The stored row at the new row's key is passed as the old one. If it exists the save is a
        // change, otherwise the lookup is empty and the save is an insert, so this helper does not
        // run into the duplicate check.
        return edit.Gravar(edit.Linha(row.ocorrencia, row.uf), row);
    }

    // The row at the key; reading a field of a missing one fails the test.
    test::TLinhaEsperada<TLancamentoLinha> Linha(const QString &item, const char *uf, int segmentacao = 1)
    {
        // A new editor reads the row, not the one that saved it. The quarter is fixed at 201401,
        // so rows saved under another quarter are not found here.
        return {
            TLancamentoEdit(Registro(), 1, segmentacao, item).Linha(QStringLiteral("201401"), QString::fromLatin1(uf)),
            QStringLiteral("segmentacao %1, ocorrencia 201401, uf %2, item %3")
                .arg(segmentacao)
                .arg(QString::fromLatin1(uf), item)};
    }
};

// Turns an accepted save into a visible text, so a failed comparison prints either the refusal or
// "(aceito)".
QString Texto(const std::optional<TRecusa> &refusal) { return refusal ? refusal->texto : QStringLiteral("(aceito)"); }

}  // namespace

TEST_F(LancamentoEditTest, SaveChecksInOrderWithTheirTexts)
{
    // This stored row at 201401 and SP is what the duplicate case below collides with.
    ASSERT_FALSE(Gravar(QStringLiteral("angiologia"), Nova("201401", "SP", 3)));
    struct Case {
        TLancamentoLinha row;
        QString expected;
    };
    // The upper bound is the registration's own quarter, 201402. The lower one is the first
    // quarter the editor permits.
    const QString interval = QStringLiteral("O intervalo de trimestre válido é 2002/01 a 2014/02.");
    // The quarters 200104 and 201403 lie just outside the two bounds. Three zeros count as no
    // value, the same as figures left out. In the last case three checks fail together and their
    // texts are joined in the order quarter, UF, figures, so the save does not stop at the first
    // error.
    const Case cases[] = {
        {Nova("200104", "RJ", 1),
         QStringLiteral("O trimestre de ocorrência '2001/04' informado, não é válido.\r\n") + interval},
        {Nova("201403", "RJ", 1),
         QStringLiteral("O trimestre de ocorrência '2014/03' informado, não é válido.\r\n") + interval},
        {Nova("201401", "NC", 1), QStringLiteral("A UF 'NC' informada, não é válida.\r\n")},
        {Nova("201401", "XX", 1), QStringLiteral("A UF 'XX' informada, não é válida.\r\n")},
        {Nova("201401", "RJ", 0, 0, 0), QStringLiteral("Não foi informado valor para nenhum do(s) campo(s).")},
        {Nova("201401", "RJ", std::nullopt), QStringLiteral("Não foi informado valor para nenhum do(s) campo(s).")},
        {Nova("201401", "RJ", -1), QStringLiteral("O total de Evento Ocorrido não pode ser menor que 0.")},
        {Nova("201401", "SP", 2), QStringLiteral("Já existe lançamento para este Trimestre + UF + Ítem !\r\n")},
        {Nova("200101", "NC", -2),
         QStringLiteral("O trimestre de ocorrência '2001/01' informado, não é válido.\r\n") + interval +
             QStringLiteral(
                 "A UF 'NC' informada, não é válida.\r\nO total de Evento Ocorrido não pode ser menor que 0.")},
    };
    for (const Case &c : cases) {
        TLancamentoEdit edit(Registro(), 1, 1, QStringLiteral("angiologia"));
        // An empty old row makes this a new entry, so the SP case meets the stored row as a
        // duplicate instead of changing it.
        const std::optional<TRecusa> refusal = edit.Gravar(std::nullopt, c.row);
        // An ASSERT, because the lines below dereference the refusal.
        ASSERT_TRUE(refusal.has_value()) << c.expected.toStdString();
        EXPECT_EQ(refusal->titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(refusal->texto, kErros + c.expected);
    }
    // Negative beneficiaries and expense, on an item that reports both.
    TLancamentoEdit ps(Registro(), 1, 1, QStringLiteral("consultaMedProntSoc"));
    // One event is valid, so only the other two figures are reported, and their texts follow each
    // other with no line break.
    EXPECT_EQ(Texto(ps.Gravar(std::nullopt, Nova("201401", "RJ", 1, -1, -1))),
              kErros + QStringLiteral("O total de Beneficiário fora do Período não pode ser menor que 0.O total de "
                                      "Despesa Liquída não pode ser menor que 0."));
    // Nothing refused was written.
    EXPECT_EQ(TLancamentoEdit(Registro(), 1, 1, QStringLiteral("angiologia")).Linhas().size(), 1u);
}

TEST_F(LancamentoEditTest, AggregatedOperatorEntersOnlyNationalRows)
{
    // The mode is changed before the editor is built, so the editor sees it from its first read.
    Apontamento(QStringLiteral("Agregada-nacional"));
    TLancamentoEdit edit(Registro(), 1, 1, QStringLiteral("angiologia"));
    EXPECT_EQ(edit.UFsPermitidas(), QStringList{QStringLiteral("NC")});
    const TLancamentoLinha row = edit.NovaLinha();
    // With only one UF permitted, the new row comes with it filled in, and its quarter starts as
    // the registration's own.
    EXPECT_EQ(row.uf, QStringLiteral("NC"));
    EXPECT_EQ(row.ocorrencia, kTrimestre);
    EXPECT_EQ(Texto(edit.Gravar(std::nullopt, Nova("201401", "SP", 1))),
              kErros + QStringLiteral("A UF 'SP' informada, não é válida.\r\n"));
    EXPECT_FALSE(edit.Gravar(std::nullopt, Nova("201401", "NC", 1)));
}

TEST_F(LancamentoEditTest, PerUfOperatorLists)
{
    TLancamentoEdit edit(Registro(), 1, 1, QStringLiteral("angiologia"));
    // The 26 states and the Federal District; the national code NC belongs to the aggregated mode.
    EXPECT_EQ(edit.UFsPermitidas().size(), 27);
    EXPECT_FALSE(edit.UFsPermitidas().contains(QStringLiteral("NC")));
    // With 27 choices none is preselected, unlike the national case, where NC is filled in.
    EXPECT_TRUE(edit.NovaLinha().uf.isEmpty());
    EXPECT_EQ(edit.TrimestresPermitidos().first(), QStringLiteral("200201"));
    EXPECT_EQ(edit.TrimestresPermitidos().last(), kTrimestre);
}

// Figures the item does not report are refused in the import's words, not dropped; a save
// completes the row and rolls it up; a row without own figures but with sub-item figures is
// accepted; an edit that keeps its key is not taken for a duplicate.
TEST_F(LancamentoEditTest, SaveCompletesAndRollsUp)
{
    // The item reports events only. The 99 beneficiaries and the 5000 cents are each refused in
    // the same text, the latter shown as 50,00.
    const std::optional<TRecusa> refused = Gravar(QStringLiteral("angiologia"), Nova("201401", "SP", 10, 99, 5000));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->texto.contains(QStringLiteral(
        "O Ítem 'angiologia' não aceita lançamentos para Total de Beneficiários fora do Período de Carência.")))
        << refused->texto.toStdString();
    EXPECT_TRUE(refused->texto.contains(QStringLiteral(
        "O Ítem 'angiologia' não aceita lançamentos para Total de Despesa Líquida. Valor Informado: 50,00")))
        << refused->texto.toStdString();
    // The refusal covers the whole row: the 10 events, valid on their own, were not stored either.
    EXPECT_FALSE(Linha(QStringLiteral("angiologia"), "SP").has_value());

    ASSERT_FALSE(Gravar(QStringLiteral("angiologia"), Nova("201401", "SP", 10)));
    const std::optional<TLancamentoLinha> leaf = Linha(QStringLiteral("angiologia"), "SP");
    ASSERT_TRUE(leaf.has_value());
    EXPECT_EQ(leaf->eventos, 10);
    EXPECT_FALSE(leaf->beneficiarios.has_value()) << "the item reports no beneficiaries";
    EXPECT_FALSE(leaf->despesa.has_value()) << "the item reports no expense";
    // The total is the row's own figure plus that of its sub-items. A leaf has nothing below it,
    // so 10 plus nothing gives 10.
    EXPECT_EQ(leaf->ttEventos, 10);

    // Nobody entered this parent row. Saving the leaf created it, with the 10 events in its
    // sub-item figure.
    std::optional<TLancamentoLinha> amb = Linha(QStringLiteral("consultasMedicasAmb"), "SP");
    ASSERT_TRUE(amb.has_value());
    EXPECT_EQ(amb->siEventos, 10);
    TLancamentoLinha edit = *amb;
    // Three zeros are refused on a row without sub-item figures, as the first test shows. Here the
    // 10 events from below let them through, and the total stays 0 + 10 = 10.
    edit.eventos = 0;
    edit.beneficiarios = 0;
    edit.despesa = 0;
    EXPECT_FALSE(Gravar(QStringLiteral("consultasMedicasAmb"), edit));
    amb = Linha(QStringLiteral("consultasMedicasAmb"), "SP");
    EXPECT_EQ(amb->eventos, 0);
    EXPECT_EQ(amb->ttEventos, 10);
    // One level further up the leaf's 10 events are counted once.
    EXPECT_EQ(TLancamentoEdit(Registro(), 1, 1, QStringLiteral("consultasMedicas")).Totais().eventos, 10);
}

// Moving a row to another UF gives its figures back at the old key; a row whose sub-items
// have figures cannot move.
TEST_F(LancamentoEditTest, MovingRows)
{
    ASSERT_FALSE(Gravar(QStringLiteral("angiologia"), Nova("201401", "SP", 10)));
    TLancamentoEdit leaf(Registro(), 1, 1, QStringLiteral("angiologia"));
    // The lookup is dereferenced without a check, which relies on the asserted save just above.
    TLancamentoLinha moved = *leaf.Linha(QStringLiteral("201401"), QStringLiteral("SP"));
    moved.uf = QStringLiteral("RJ");
    // The first argument carries the old key and the second the new one; the difference between
    // them is what makes this a move from SP to RJ.
    ASSERT_FALSE(leaf.Gravar(leaf.Linha(QStringLiteral("201401"), QStringLiteral("SP")), moved));
    // The parent row at SP stays in place with 0 after giving up its 10 events, while the one at
    // RJ receives them.
    EXPECT_EQ(Linha(QStringLiteral("consultasMedicasAmb"), "SP")->siEventos, 0);
    EXPECT_EQ(Linha(QStringLiteral("consultasMedicasAmb"), "RJ")->siEventos, 10);
    // The upper total is still 10. A move that forgot to take the old figures back would give 20.
    EXPECT_EQ(TLancamentoEdit(Registro(), 1, 1, QStringLiteral("consultasMedicas")).Totais().eventos, 10);

    TLancamentoEdit amb(Registro(), 1, 1, QStringLiteral("consultasMedicasAmb"));
    // This row exists only because the moved leaf rolled up to RJ, so it has sub-item figures but
    // none of its own.
    TLancamentoLinha parent = *amb.Linha(QStringLiteral("201401"), QStringLiteral("RJ"));
    parent.uf = QStringLiteral("MG");
    parent.eventos = 1;
    const std::optional<TRecusa> moveRefusal =
        amb.Gravar(amb.Linha(QStringLiteral("201401"), QStringLiteral("RJ")), parent);
    EXPECT_EQ(Texto(moveRefusal),
              QStringLiteral("Você não pode alterar o Trimestre ou UF desta Ocorrência, pois existem ocorrências "
                             "vinculadas em subítens."));
    // That edit cannot be corrected: the editor drops it; a refusal listing errors keeps it.
    EXPECT_TRUE(moveRefusal && moveRefusal->cancelaEdicao);
    // The key is kept this time, so the refusal comes from the negative figure and not from a
    // move.
    TLancamentoLinha negative = *amb.Linha(QStringLiteral("201401"), QStringLiteral("RJ"));
    negative.eventos = -1;
    const std::optional<TRecusa> listed =
        amb.Gravar(amb.Linha(QStringLiteral("201401"), QStringLiteral("RJ")), negative);
    EXPECT_TRUE(listed && !listed->cancelaEdicao);
}

TEST_F(LancamentoEditTest, DeleteRefusalsAndRollBackOfTheLeaf)
{
    ASSERT_FALSE(Gravar(QStringLiteral("angiologia"), Nova("201401", "SP", 10)));
    TLancamentoEdit amb(Registro(), 1, 1, QStringLiteral("consultasMedicasAmb"));
    // The SP parent carries the leaf's 10 events, so it cannot go first; deletion has to run from
    // the sub-items upwards.
    EXPECT_EQ(Texto(amb.Excluir(amb.Linha(QStringLiteral("201401"), QStringLiteral("SP")))),
              QStringLiteral("Você não pode excluir esta Ocorrência, pois existem ocorrências vinculadas em subítens "
                             "!\r\n\r\nExclua primeiro as Ocorrências nos subítens."));
    // Nothing was entered for this item, and the empty optional stands for having no current row.
    TLancamentoEdit none(Registro(), 1, 1, QStringLiteral("cardiologia"));
    EXPECT_EQ(Texto(none.Excluir(std::nullopt)), QStringLiteral("Não existem Ocorrências a serem excluídas !"));

    TLancamentoEdit leaf(Registro(), 1, 1, QStringLiteral("angiologia"));
    // Deleting the leaf takes its 10 events back from the parent, whose sub-item figure drops to
    // 0.
    ASSERT_FALSE(leaf.Excluir(leaf.Linha(QStringLiteral("201401"), QStringLiteral("SP"))));
    EXPECT_TRUE(leaf.Linhas().empty());
    EXPECT_EQ(Linha(QStringLiteral("consultasMedicasAmb"), "SP")->siEventos, 0);
    // The parent row outlived the leaf and, with nothing left below it, can now be deleted itself.
    EXPECT_FALSE(amb.Excluir(amb.Linha(QStringLiteral("201401"), QStringLiteral("SP"))));
}

TEST_F(LancamentoEditTest, ItemWithoutEntriesIsReadOnly)
{
    TLancamentoEdit edit(Registro(), 1, 1, QStringLiteral("consultasMedicas"));
    // The quoted heading consists of the item's sequence letter and its description.
    const QString warning = QStringLiteral("\"A. CONSULTAS MÉDICAS\"\r\n\r\nEste ítem não aceita lançamentos. Ele é "
                                           "calculado automaticamente pelos Subítens.\r\n\r\nVocê poderá somente "
                                           "consultar as Ocorrências.");
    EXPECT_EQ(edit.AvisoSomenteConsulta(), warning);
    // The save repeats the same warning as its refusal text, so a caller that skips the warning
    // still cannot write to a calculated item.
    EXPECT_EQ(Texto(edit.Gravar(std::nullopt, Nova("201401", "SP", 1))), warning);
    EXPECT_TRUE(edit.Linhas().empty());
    // An empty warning is the sign that the item takes entries.
    EXPECT_TRUE(TLancamentoEdit(Registro(), 1, 1, QStringLiteral("angiologia")).AvisoSomenteConsulta().isEmpty());
}

TEST_F(LancamentoEditTest, EditableColumnsFollowTheItemFlags)
{
    TLancamentoEdit angiologia(Registro(), 1, 1, QStringLiteral("angiologia"));   // events only
    TLancamentoEdit ps(Registro(), 1, 1, QStringLiteral("consultaMedProntSoc"));  // all three
    struct Case {
        const char *field;
        bool angiologia;
        bool ps;
    };
    // Quarter and UF can be edited on both items, and the three figures only where the item
    // reports them. The si and tt columns are calculated, so they stay closed even on the item
    // that reports all three. The names are written in mixed case because the lookup ignores it.
    const Case cases[] = {{"Total_Evento_Ocorrido", true, true},     {"total_beneficiario_fora_perio", false, true},
                          {"TOTAL_DESPESA_LIQUIDA", false, true},    {"siTotal_Evento_Ocorrido", false, false},
                          {"ttTotal_Despesa_Liquida", false, false}, {"ID_UF", true, true},
                          {"ID_TRIMESTRE_OCORRENCIA", true, true}};
    for (const Case &c : cases) {
        EXPECT_EQ(angiologia.CampoEditavel(QString::fromLatin1(c.field)), c.angiologia) << c.field;
        EXPECT_EQ(ps.CampoEditavel(QString::fromLatin1(c.field)), c.ps) << c.field;
    }
}

// The national beneficiary figure of the quarter of occurrence is offered; A.01 and A.02
// fall back on each other's figure.
TEST_F(LancamentoEditTest, BeneficiaryPrefill)
{
    // Saved under segmentation 2, so the editors below have to be built with 2 to find the 50.
    ASSERT_FALSE(Gravar(QStringLiteral("hospitalar"), Nova("201401", "SP", 2, 50), 2));
    EXPECT_EQ(
        TLancamentoEdit(Registro(), 1, 2, QStringLiteral("hospitalar")).BeneficiarioSugerido(QStringLiteral("201401")),
        50);
    // No row exists for this quarter, so the suggestion is 0 and not the figure of a neighbouring
    // quarter.
    EXPECT_EQ(
        TLancamentoEdit(Registro(), 1, 2, QStringLiteral("hospitalar")).BeneficiarioSugerido(QStringLiteral("201304")),
        0);
    ASSERT_FALSE(Gravar(QStringLiteral("consultaMedProntSoc"), Nova("201401", "SP", 2, 20)));
    // consultasMedicasAmb has no beneficiaries of its own here, so it is offered the 20 of
    // consultaMedProntSoc.
    EXPECT_EQ(TLancamentoEdit(Registro(), 1, 1, QStringLiteral("consultasMedicasAmb"))
                  .BeneficiarioSugerido(QStringLiteral("201401")),
              20);
    // The item reports no beneficiaries, so it is offered nothing even though other items have
    // figures for the quarter.
    EXPECT_EQ(
        TLancamentoEdit(Registro(), 1, 1, QStringLiteral("angiologia")).BeneficiarioSugerido(QStringLiteral("201401")),
        0);
}

// A half cent goes to the even neighbour: 1,005 is 100.5 cents and gives 100, 1,015 is 101.5 and
// gives 102, and -0.125 gives -12. Anything above the half goes up, so 0,1251, or 12.51 cents,
// gives 13.
TEST(DespesaEmCentavos, RoundsHalvesToEven)
{
    // A single dot is read by the digits after it: "12.345" is twelve thousand and more, 1234500
    // cents, while "12.34" is 1234 cents. "1.234.5" fits neither reading and gives no value, as do
    // an empty text and a second comma.
    struct Case {
        const char *text;
        std::optional<Cents> expected;
    };
    // Without a comma, dots grouping the digits by three are thousands, as in a typed quantity.
    const Case cases[] = {{"1,005", 100},
                          {"1,015", 102},
                          {"1.234,565", 123456},
                          {"1234.575", 123458},
                          {"0,1251", 13},
                          {"2.5", 250},
                          {"-1,005", -100},
                          {"7", 700},
                          {",5", 50},
                          {"abc", std::nullopt},
                          {"", std::nullopt},
                          {"1,2,3", std::nullopt},
                          {"12.345", 1234500},
                          {"1.234.567", 123456700},
                          {"-1.000", -100000},
                          {"12.34", 1234},
                          {"0.015", 2},
                          {"-0.125", -12},
                          {"1.234.5", std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(DespesaEmCentavos(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Dots are accepted only as full thousands groups: "12.34" has a group of two digits and
// "1234.567" a first group of four, so both give no value. Surrounding spaces are ignored, and a
// comma is refused because a count has no decimals.
TEST(QuantidadeDigitada, ReadsDotsGroupingByThreeAndRefusesWhatDoesNotFit)
{
    // foraDaFaixa tells a number that is too large from a text that is not a number.
    // 9.223.372.036.854.775.808 is one more than a signed 64-bit integer can hold.
    const struct {
        const char *text;
        std::optional<qint64> expected;
        bool foraDaFaixa;
    } cases[] = {
        {"1.234", 1234, false},
        {"-3", -3, false},
        {" 5.035 ", 5035, false},
        {"1.234.567", 1234567, false},
        {"12345678901234567", 12345678901234567, false},
        {"12.34", std::nullopt, false},
        {"1234.567", std::nullopt, false},
        {"1,5", std::nullopt, false},
        {"abc", std::nullopt, false},
        {"", std::nullopt, false},
        // Beyond 64 bits a count is never read as another number (the grouped form gave 0).
        {"9.223.372.036.854.775.808", std::nullopt, true},
        {"99999999999999999999", std::nullopt, true},
    };
    for (const auto &c : cases) {
        // Reset for each case, so a flag raised by one text cannot carry over into the next.
        bool foraDaFaixa = false;
        EXPECT_EQ(QuantidadeDigitada(QString::fromLatin1(c.text), &foraDaFaixa), c.expected) << c.text;
        EXPECT_EQ(foraDaFaixa, c.foraDaFaixa) << c.text;
    }
}

// The item's row vanished while the editor was open (the quarter was rebuilt meanwhile):
// the save and the delete are refused with the warning, and nothing is written.
TEST_F(LancamentoEditTest, MissingItemRowIsReportedAndNothingIsWritten)
{
    // Both editors are built before the item row is removed, which imitates windows already open
    // at that moment.
    TLancamentoEdit edit(Registro(), 1, 1, QStringLiteral("angiologia"));
    TLancamentoEdit amb(Registro(), 1, 1, QStringLiteral("consultasMedicasAmb"));
    ASSERT_FALSE(edit.Gravar(std::nullopt, Nova("201401", "SP", 3)));
    ASSERT_FALSE(amb.Gravar(std::nullopt, Nova("201401", "RJ", 2)));
    // Only the item's own row goes. The occurrence rows saved above are in assistencial_uf and
    // stay there.
    ZNData::Execute(QStringLiteral("delete from assistencial where id_item = \"consultasMedicasAmb\""));
    const QString aviso =
        QStringLiteral("Erro crítico, o ítem 'consultasMedicasAmb' não foi encontrado na tabela Assistencial.");
    const std::vector<TLancamentoLinha> before =
        TLancamentoEdit(Registro(), 1, 1, QStringLiteral("angiologia")).Linhas();

    // MG has no row yet and 4 is a valid figure, so the missing item is the only thing that can
    // refuse this save.
    const std::optional<TRecusa> save = amb.Gravar(std::nullopt, Nova("201401", "MG", 4));
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(save->texto, aviso);
    // The row to delete is rebuilt by hand with the key and figure saved above, so the refusal
    // does not depend on reading it back.
    const std::optional<TRecusa> remove = amb.Excluir(Nova("201401", "RJ", 2));
    ASSERT_TRUE(remove.has_value());
    EXPECT_EQ(remove->texto, aviso);
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from assistencial_uf where id_uf = \"MG\"")).toInt(), 0);
    // The leaf's rows are compared by number only, against the snapshot taken before the two
    // refused calls.
    EXPECT_EQ(TLancamentoEdit(Registro(), 1, 1, QStringLiteral("angiologia")).Linhas().size(), before.size());
}
