/*
 * Checks which contract types and segmentations a registration offers and which item rows its list
 * shows. A text with one S or N per segmentation becomes a set of available choices plus the one
 * selected first. The data tests read such texts from an operator row, feed them into the same
 * choice and compare the refusal texts. Segmentations are numbered 1 to 4, and 0 means there is
 * nothing to choose. The item test needs the quarter built after the operator row is inserted,
 * which the fixture does.
 */
#include "common/TestSupport.h"

#include "db/ZNData.h"
#include "entry/LancamentoLista.h"
#include "sip/CriarTrimestre.h"

using namespace vela;

namespace {

TEST(LancamentoListaTest, SegmentationsOfferedAndTheOneChosenFirst)
{
    struct Case {
        const char *flags;
        std::array<bool, 4> disponivel;
        int inicial;
    };
    // The first choice is the lowest segmentation still available. In "NSSN" both 2 and 3 are
    // flagged, but 3 displaces 2 and becomes the first choice; in "NSNN" 3 is not flagged, so 2
    // stays. Lower-case letters count like capitals.
    const Case cases[] = {
        {"SNNN", {true, false, false, false}, 1},
        // Hospitalar gives way to Hospitalar com Obstetrícia.
        {"SSSS", {true, false, true, true}, 1},
        {"NSNN", {false, true, false, false}, 2},
        {"NSSN", {false, false, true, false}, 3},
        {"NNSS", {false, false, true, true}, 3},
        {"NNNS", {false, false, false, true}, 4},
        {"NNNN", {false, false, false, false}, 0},
        {"snsn", {true, false, true, false}, 1},
        // A short or missing text offers only what it flags.
        {"S", {true, false, false, false}, 1},
        {"", {false, false, false, false}, 0},
    };
    for (const Case &c : cases) {
        const TSegmentacoesDisponiveis result = LancamentoLista::Segmentacoes(QString::fromLatin1(c.flags));
        EXPECT_EQ(result.disponivel, c.disponivel) << c.flags;
        EXPECT_EQ(result.inicial, c.inicial) << c.flags;
        // Disponivel counts segmentations from 1 while the array counts from 0, hence the s - 1.
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(result.Disponivel(s), c.disponivel[s - 1]) << c.flags << s;
        // Numbers outside 1 to 4 are answered with false, so a caller may pass the 0 that means no
        // choice.
        EXPECT_FALSE(result.Disponivel(0));
        EXPECT_FALSE(result.Disponivel(5));
    }
}

class LancamentoListaDados : public test::DataFileTest {
protected:
    void SetUp() override
    {
        OpenFreshDataFile();
        // The row sets up three situations: type 1 is offered with segmentations 1 and 3, type 2
        // is switched off although its text flags all four, and type 3 is offered but has no
        // segmentation text.
        ZNData::Execute(QStringLiteral("insert into operadora (id_operadora, id_trimestre, nome, individual_familiar, "
                                       "individual_familiar_segmentacao, coletivo_empresarial, "
                                       "coletivo_empresarial_segmentaca, coletivo_por_adesao) values (:pid_operadora, "
                                       ":pid_trimestre, \"OPERADORA\", 1, \"SNSN\", 0, \"SSSS\", 1)"),
                        chave.Parametros());
        // Runs after the insert and with the same key, so the operator row is already there when
        // the quarter is built.
        TVELALib::CriarTrimestre(chave.operadora, chave.trimestre);
    }
    const TChaveRegistro chave{QStringLiteral("123456"), QStringLiteral("201404")};
};

TEST_F(LancamentoListaDados, ContractTypesAndSegmentationsOfTheRegistration)
{
    EXPECT_EQ(LancamentoLista::FlagsSegmentacao(chave, 1), QStringLiteral("SNSN"));
    EXPECT_TRUE(LancamentoLista::ContratacaoOferecida(chave, 1));
    EXPECT_FALSE(LancamentoLista::ContratacaoOferecida(chave, 2));
    // Offered, but without segmentation flags: nothing to choose.
    EXPECT_TRUE(LancamentoLista::ContratacaoOferecida(chave, 3));
    // A missing text flags nothing, so the first choice is 0.
    EXPECT_EQ(LancamentoLista::Segmentacoes(LancamentoLista::FlagsSegmentacao(chave, 3)).inicial, 0);

    // An empty text means the combination is allowed; otherwise the text gives the reason.
    EXPECT_EQ(LancamentoLista::Recusa(chave, 1, 1), QString());
    EXPECT_EQ(LancamentoLista::Recusa(chave, 1, 3), QString());
    // The text names the refused segmentation first and ends with the ones that can be chosen,
    // taken from "SNSN".
    EXPECT_TRUE(LancamentoLista::Recusa(chave, 1, 2).startsWith(QStringLiteral("A Segmentação \"Hospitalar\"")));
    EXPECT_TRUE(LancamentoLista::Recusa(chave, 1, 2)
                    .endsWith(QStringLiteral("Disponíveis: 1-Ambulatorial, 3-Hospitalar com Obstetrícia")));
    // Type 2 flags segmentation 1, yet the contract type is refused, so being offered at all
    // counts before the flags.
    EXPECT_TRUE(LancamentoLista::Recusa(chave, 2, 1)
                    .startsWith(QStringLiteral("O Tipo de Contratação \"COLETIVO EMPRESARIAL\" não está disponível")));
    EXPECT_TRUE(LancamentoLista::Recusa(chave, 3, 4).endsWith(QStringLiteral("Nenhuma segmentação está disponível.")));
    // Another registration's flags are not these.
    EXPECT_EQ(LancamentoLista::FlagsSegmentacao(TChaveRegistro{chave.operadora, QStringLiteral("201403")}, 1),
              QString());
}

TEST_F(LancamentoListaDados, ItemsOfOneSegmentationInTreeOrderWithTheirTotals)
{
    // Written straight into the table, so nothing is rolled up and the group at the top of the
    // list keeps its figures unset.
    ZNData::Execute(QStringLiteral("update assistencial set total_evento_ocorrido = 12, total_despesa_liquida = "
                                   "1234567.5, total_beneficiario_fora_periodo = 3 where id_item = \"angiologia\" and "
                                   "id_tipo_contratacao = 1"));
    const std::vector<TItemLista> ambulatorial = LancamentoLista::Itens(chave, 1, 1);
    // An ASSERT, because front() below needs at least one row.
    ASSERT_EQ(ambulatorial.size(), 64u);
    EXPECT_EQ(ambulatorial.front().idSequencia, QStringLiteral("A"));
    EXPECT_TRUE(ambulatorial.front().Grupo());
    EXPECT_FALSE(ambulatorial.front().aceitaApontamento);
    // A figure that was not filled in is an empty optional and not 0.
    EXPECT_FALSE(ambulatorial.front().eventos.has_value());
    // Starts at 1 because each row is compared with the one before it. The strict comparison also
    // rules out two rows with the same sequence.
    for (size_t i = 1; i < ambulatorial.size(); ++i)
        EXPECT_LT(ambulatorial[i - 1].idSequencia, ambulatorial[i].idSequencia);
    const auto angiologia = std::find_if(ambulatorial.begin(), ambulatorial.end(), [](const TItemLista &row) {
        return row.idItem == QLatin1String("angiologia");
    });
    // Guards the dereferences below against an item that was not found.
    ASSERT_NE(angiologia, ambulatorial.end());
    EXPECT_EQ(angiologia->eventos, 12);
    // The stored 1234567.5 comes back in cents.
    EXPECT_EQ(angiologia->despesa, 123456750);
    EXPECT_EQ(angiologia->beneficiarios, 3);
    EXPECT_TRUE(angiologia->aceitaApontamento);
    // H reports only net expense.
    const auto h = std::find_if(ambulatorial.begin(), ambulatorial.end(),
                                [](const TItemLista &row) { return row.idSequencia == QLatin1String("H"); });
    ASSERT_NE(h, ambulatorial.end());
    EXPECT_FALSE(h->preencheEvento);
    EXPECT_TRUE(h->preencheDespesa);

    EXPECT_EQ(LancamentoLista::Itens(chave, 1, 4).size(), 15u);
    // Segmentation 0, the value for no choice, gives an empty list and not the rows of all
    // segmentations.
    EXPECT_EQ(LancamentoLista::Itens(chave, 1, 0).size(), 0u);
}

}  // namespace
