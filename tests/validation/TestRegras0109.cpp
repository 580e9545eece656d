// Rules 01 to 09: each fires on a small fixture built for it and stays silent on its
// neighbour case.
#include "validation/ValidacaoFixture.h"

#include "db/ZNData.h"
#include "framework/Errors.h"

using namespace vela;
using namespace vela::test;

namespace {

// Builds small sets of movement entries in the test database, runs the validation over them and
// compares the findings of one rule at a time. Cadastro and Lancar write the fixture, Validar runs
// the rules, and Com keeps the findings whose text contains a given fragment, so what other rules
// say about the same entries does not disturb the counts. The state lives in the database: entries
// add up across the steps of a test until assistencial_uf is emptied. Options and entries must
// therefore be in place before the Validar call that should see them.
const QString NL = kLineBreak;
// Header text of contract type 1. An entry given to Lancar by item alone lands there, with
// segmentation 1, SP and quarter 2014/01, as the expected headers below show.
const QString kIndividual = QStringLiteral("Individual ou familiar");
const QString kAmbulatorial = QStringLiteral("Ambulatorial");
// Ends the expected solution of both the rule 05 totaliser finding and the rule 06 finding, so the
// two must keep the same wording.
const QString kRecalculo = QStringLiteral("Utilize a rotina de Recálculo de Totais para corrigir o problema.");

class Regras0109 : public ValidacaoTest {
protected:
    // Inserts the option row instead of updating one, so a test that switches the option on and
    // off empties opcao first, as the rule 05 kinds test does. With the option on, the rule 04
    // quantity finding and the rule 05 sub-item finding turn from Erro into Aviso.
    void GerarExpostos()
    {
        ZNData::Execute(QStringLiteral("insert into opcao (opcaoid, gerarexpostos) values (1, \"S\")"));
    }
};

TEST_F(Regras0109, Rule02WarnsAboutAParametrisedContractTypeWithoutMovement)
{
    Cadastro(QStringLiteral("individual_familiar"), 1);
    Cadastro(QStringLiteral("coletivo_empresarial"), 1);
    // The last two key fields are segmentation and contract type. This single entry belongs to
    // contract type 2, so coletivo_empresarial has movement and individual_familiar has none: two
    // types are marked, one is reported.
    Lancar({QStringLiteral("angiologia"), QStringLiteral("SP"), QStringLiteral("201401"), 1, 2}, {1, 0, 0});
    const auto achados = Com(Validar(), QStringLiteral("foi parametrizada"));
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].tipo, QStringLiteral("Aviso"));
    // The finding concerns a contract type as a whole, so segmentation, UF and item stay blank in
    // the header and the empty quarter is written as a bare slash.
    EXPECT_EQ(
        achados[0].Erro,
        Cabecalho(kIndividual, QString(), QString(), QStringLiteral("/"), QString()) +
            QStringLiteral("A Forma de Contratação Individual Familiar, foi parametrizada, porém não foram "
                           "apontadas Ocorrências para ela.") +
            NL + NL +
            QStringLiteral("Solução: Desmarque a forma de contratação Individual Familiar no Cadastral (se estiver "
                           "marcada incorretamente), ou faça os Apontamentos para ela."));
}

TEST_F(Regras0109, Rule03RefusesHospitalarAndObstetriciaUnderOneContractType)
{
    const QString mensagem = QStringLiteral("Dentro de uma mesma forma de contratação, não podem ser declaradas as "
                                            "segmentação Hospitalar e Hospitalar Obstetricia juntas.");
    // Segmentations 2 and 3 are both present, but under contract types 1 and 2. A check that
    // ignored the contract type would already report here.
    Lancar({QStringLiteral("clinica"), QStringLiteral("SP"), QStringLiteral("201401"), 2, 1}, {1, 0, 0});
    Lancar({QStringLiteral("clinica"), QStringLiteral("SP"), QStringLiteral("201401"), 3, 2}, {1, 0, 0});
    EXPECT_TRUE(Com(Validar(), mensagem).empty());

    // Gives contract type 1 its second segmentation, in RJ while the first is in SP. The clash is
    // found all the same, so UF plays no part in it. Contract type 2 still has segmentation 3
    // alone, which keeps the count at one.
    Lancar({QStringLiteral("clinica"), QStringLiteral("RJ"), QStringLiteral("201401"), 3, 1}, {1, 0, 0});
    const auto achados = Com(Validar(), mensagem);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].Erro, Cabecalho(kIndividual, QString(), QString(), QStringLiteral("/"), QString()) + mensagem);
    EXPECT_EQ(achados[0].id_tipo_contratacao, 1);
}

TEST_F(Regras0109, Rule04CountsTheRequiredQuantities)
{
    const QString trecho = QStringLiteral("A quantidade de campos que devem ser preenchidos");
    // Only the first of the three figures is filled, so 1 of 3 is counted. The A.2 entry on the
    // next line fills all three and is the silent neighbour: if it were reported too, the size
    // check would see 2.
    Lancar({QStringLiteral("consultasMedicasAmb")}, {5, 0, 0});
    Lancar({QStringLiteral("consultaMedProntSoc")}, {5, 3, 100});
    // The text names the required fields in full and then only the missing ones, and the solution
    // repeats the missing list. All three lists follow the same field order.
    const QString esperado =
        Cabecalho(kIndividual, kAmbulatorial, QStringLiteral("SP"), QStringLiteral("2014/01"),
                  QStringLiteral("A.1. Consultas médicas ambulatoriais")) +
        QStringLiteral("A quantidade de campos que devem ser preenchidos para o ítem A.1. Consultas médicas "
                       "ambulatoriais não está correta.") +
        NL + QStringLiteral("Devem ser preenchidos 3 campos, você preencheu 1") + NL +
        QStringLiteral("Campos que devem ser preenchidos: Evento Ocorrido, Beneficiário Fora do Período, Despesa "
                       "Líquida") +
        NL + QStringLiteral("Campos que faltaram preencher: Beneficiário Fora do Período, Despesa Líquida") + NL + NL +
        QStringLiteral("Solução: Informe as quantidades e ou valores para os campos Beneficiário Fora do Período, "
                       "Despesa Líquida.") +
        NL +
        QStringLiteral("Se for um Ítem Totalizador que não aceita apontamentos, utilize a Rotina de Recálculo de "
                       "Totais para Corrigir o problema");
    const auto erros = Com(Validar(), trecho);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].tipo, QStringLiteral("Erro"));
    EXPECT_EQ(erros[0].Erro, esperado);

    // The entries stay as they are and the validation runs again. Only the kind may change, so the
    // second run is compared with the very same expected text.
    GerarExpostos();
    const auto avisos = Com(Validar(), trecho);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].tipo, QStringLiteral("Aviso"));
    EXPECT_EQ(avisos[0].Erro, esperado);
}

TEST_F(Regras0109, Rule04ComparesEachCancerItemWithNeoplasias)
{
    const QString trecho = QStringLiteral("1 - Neoplasias");
    // Three neighbour cases, one per UF: SP has 5 events against 3, RJ has 2 against no neoplasias
    // entry, and MG has 2 against 2.
    Lancar({QStringLiteral("cancerMamaFem"), QStringLiteral("SP"), QStringLiteral("201401"), 2}, {5, 0, 0});
    Lancar({QStringLiteral("neoplasias"), QStringLiteral("SP"), QStringLiteral("201401"), 2}, {3, 0, 0});
    Lancar({QStringLiteral("cancerProstata"), QStringLiteral("RJ"), QStringLiteral("201401"), 2}, {2, 0, 0});
    Lancar({QStringLiteral("cancerColoUtero"), QStringLiteral("MG"), QStringLiteral("201401"), 2}, {2, 0, 0});
    Lancar({QStringLiteral("neoplasias"), QStringLiteral("MG"), QStringLiteral("201401"), 2}, {2, 0, 0});
    const auto achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 2u);  // RJ has no neoplasias entry; MG is equal
    const QString mensagem = QStringLiteral("O número de eventos informado no item \"1 - Neoplasias\" não pode ser "
                                            "inferior ao somatório do número de eventos informado nos subitens 1.1 a "
                                            "1.4 ") +
                             NL + NL + QStringLiteral("Trimestre de Ocorrência:2014/01") + NL;
    // RJ is expected first although SP was entered first, because the findings table sorts by UF
    // within one kind and segmentation. The missing neoplasias entry counts as zero and is printed
    // as such, not skipped.
    EXPECT_EQ(achados[0].Erro, Cabecalho(kIndividual, QStringLiteral("Hospitalar"), QStringLiteral("RJ"),
                                         QStringLiteral("2014/01"), QStringLiteral("F.1.4. Câncer de próstata")) +
                                   mensagem + QStringLiteral("Somatório: 2") + NL + QStringLiteral("Neoplasias: 0"));
    EXPECT_EQ(achados[1].Erro, Cabecalho(kIndividual, QStringLiteral("Hospitalar"), QStringLiteral("SP"),
                                         QStringLiteral("2014/01"), QStringLiteral("F.1.1. Câncer de mama feminino")) +
                                   mensagem + QStringLiteral("Somatório: 5") + NL + QStringLiteral("Neoplasias: 3"));
}

// Neoplasias against each of its cancer items at the boundary: one event short is refused, as
// many or more pass.
TEST_F(Regras0109, Rule04RefusesNeoplasiasOneEventShortOfACancerItem)
{
    struct Caso {
        qint64 neoplasias;
        bool reporta;
    };
    // The cancer item always has 5 events, so 4 is one short, 5 is the boundary and 6 lies above
    // it.
    const Caso casos[] = {{4, true}, {5, false}, {6, false}};
    for (const Caso &caso : casos) {
        // Entries of the previous case would otherwise still be in the table, and the comparison
        // would no longer be between 5 and the figure of this case.
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        Lancar({QStringLiteral("cancerColonReto"), QStringLiteral("SP"), QStringLiteral("201401"), 2}, {5, 0, 0});
        Lancar({QStringLiteral("neoplasias"), QStringLiteral("SP"), QStringLiteral("201401"), 2},
               {caso.neoplasias, 0, 0});
        EXPECT_EQ(Com(Validar(), QStringLiteral("1 - Neoplasias")).size(), caso.reporta ? 1u : 0u) << caso.neoplasias;
    }
}

TEST_F(Regras0109, Rule04ComparesDentalEventsAndExpenseInWholeUnits)
{
    const QString trecho = QStringLiteral("\"I. PROCEDIMENTOS ODONTOLÓGICOS\"");
    // Either figure alone is enough for a finding. With 20000 and 2, the expense is twice that of
    // the sub-item but one event is missing; with 9940 and 3, the events match but 99,40 rounds to
    // 99 against 100. The 99,50 case gives 100 both by rounding halves up and by rounding them to
    // the even neighbour, so it does not tell the two apart.
    struct Caso {
        Cents despesaGrupo;
        qint64 eventosGrupo;
        bool reporta;
    };
    // Sub-item: 3 events and 100,00. The group's 99,60 rounds to 100 and passes; exactly 99,50
    // rounds up and passes too, one cent less does not.
    const Caso casos[] = {{9960, 3, false}, {9940, 3, true},  {9950, 3, false},
                          {9949, 3, true},  {20000, 2, true}, {10000, 3, false}};
    for (const Caso &caso : casos) {
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        Lancar({QStringLiteral("examesRadiograficos"), QStringLiteral("SP"), QStringLiteral("201401"), 4},
               {3, 0, 10000});
        Lancar({QStringLiteral("procedimentosOdonto"), QStringLiteral("SP"), QStringLiteral("201401"), 4},
               {caso.eventosGrupo, 0, caso.despesaGrupo});
        EXPECT_EQ(Com(Validar(), trecho).size(), caso.reporta ? 1u : 0u) << caso.despesaGrupo;
    }
    ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
    Lancar({QStringLiteral("examesRadiograficos"), QStringLiteral("SP"), QStringLiteral("201401"), 4}, {3, 0, 10000});
    // The group has more events than its sub-item, 4 against 3, so the expense alone causes this
    // finding. The message must still show both pairs of figures.
    Lancar({QStringLiteral("procedimentosOdonto"), QStringLiteral("SP"), QStringLiteral("201401"), 4}, {4, 0, 9940});
    const auto achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 1u);
    // The group's 99,40 appears as 99,00: the text shows the rounded amounts that were compared,
    // not the recorded ones. Only the end of the message is checked, and the full text is printed
    // on failure.
    EXPECT_TRUE(achados[0].Erro.endsWith(
        QStringLiteral("nos subitens 1 a 11") + NL + NL + QStringLiteral("Eventos Ocorridos") + NL +
        QStringLiteral("Somatório: 3") + NL + QStringLiteral("Procedimentos Odontológicos: 4") + NL + NL +
        QStringLiteral("Despesas Líquidas") + NL + QStringLiteral("Somatório: 100,00") + NL +
        QStringLiteral("Procedimentos Odontológicos:99,00")))
        << achados[0].Erro.toStdString();
    // The finding is filed under the sub-item, although the message is about the group's figures.
    EXPECT_EQ(achados[0].id_item, QStringLiteral("examesRadiograficos"));
}

TEST_F(Regras0109, Rule05ReportsSubItemPairsMissingFromTheTotaliser)
{
    const QString trecho = QStringLiteral("não existem no ítem totalizador A.1. Consultas");
    // Two sub-items share the pair 2014/01-SP and one of them also has 2013/04-SP, which makes two
    // distinct pairs. The totaliser below has only the first, so one pair is missing.
    Lancar({QStringLiteral("alergiaImunologia")}, {1, 0, 0});
    Lancar({QStringLiteral("angiologia")}, {1, 0, 0});
    Lancar({QStringLiteral("alergiaImunologia"), QStringLiteral("SP"), QStringLiteral("201304")}, {1, 0, 0});
    // The fourth and fifth figures are the totals of the sub-items, events and expense. The
    // totaliser carries 2 events there, one for each sub-item entry in 2014/01, and nothing in its
    // own figures.
    Lancar({QStringLiteral("consultasMedicasAmb")}, {0, 0, 0, 2, 0});
    const TResultado resultado = Validar();
    // One run serves two checks, A.1. here and group A at the end, because both levels are judged
    // on the same entries.
    const auto achados = Com(resultado, trecho);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].Erro,
              Cabecalho(kIndividual, kAmbulatorial, QStringLiteral("SP"), QStringLiteral("2013/04"),
                        QStringLiteral("A.1. Consultas médicas ambulatoriais")) +
                  QStringLiteral("O Subítem A.1.1. Alergia e Imunologia tem lançamento para o trimestre 2013/04-SP, "
                                 "porém este Trimestre e UF não existem no ítem totalizador A.1. Consultas médicas "
                                 "ambulatoriais") +
                  NL + NL +
                  QStringLiteral("Solução: Exclua o apontamento do Subítem, ou utilize a rotina de Recálculo de Totais "
                                 "que fará um apontamento de igual Trimestre e UF no ítem Totalizador."));
    // Group A has no entry of its own: every descendant entry of both pairs is named.
    EXPECT_EQ(Com(resultado, QStringLiteral("não existem no ítem totalizador A. CONSULTAS")).size(), 4u);
}

// With the option to generate with findings exposed, a sub-item pair missing from its totaliser
// is a warning; a totaliser pair without sub-items stays an error either way.
TEST_F(Regras0109, Rule05KindsFollowTheExposedFindingsOption)
{
    // Both settings run on identical entries, so a difference in kind can come only from the
    // option.
    for (const bool expostos : {false, true}) {
        ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
        // Makes the first pass run without any option row and lets the second pass insert its own.
        ZNData::Execute(QStringLiteral("delete from opcao"));
        if (expostos)
            GerarExpostos();
        Lancar({QStringLiteral("alergiaImunologia")}, {1, 0, 0});
        Lancar({QStringLiteral("alergiaImunologia"), QStringLiteral("SP"), QStringLiteral("201304")}, {1, 0, 0});
        Lancar({QStringLiteral("consultasMedicasAmb")}, {0, 0, 0, 1, 0});
        Lancar({QStringLiteral("consultasMedicasAmb"), QStringLiteral("RJ")}, {0, 0, 0, 1, 0});
        // The third totaliser pair is needed. The sub-items have two pairs, and with only SP and
        // RJ the totaliser would have two as well; equal numbers of pairs keep the rule silent, as
        // a later test shows. With three against two, both directions are reported.
        Lancar({QStringLiteral("consultasMedicasAmb"), QStringLiteral("MG")}, {0, 0, 0, 1, 0});
        const TResultado resultado = Validar();
        const auto subitem = Com(resultado, QStringLiteral("não existem no ítem totalizador A.1."));
        ASSERT_EQ(subitem.size(), 1u) << expostos;
        EXPECT_EQ(subitem[0].tipo, expostos ? QStringLiteral("Aviso") : QStringLiteral("Erro"));
        const auto totalizador = Com(resultado, QStringLiteral("O ítem Totalizador A.1."));
        // RJ and MG have no sub-item entry, hence two findings, while SP 2014/01 exists on both
        // sides.
        ASSERT_EQ(totalizador.size(), 2u) << expostos;
        for (const TErroValidacao &achado : totalizador)
            EXPECT_EQ(achado.tipo, QStringLiteral("Erro")) << expostos;
    }
}

// A totaliser's own row covers a pair when its sub-items carry events or only expense there.
TEST_F(Regras0109, Rule05CountsATotaliserPairWithSubItemExpenseOnly)
{
    // The sub-item has 5,00 of expense and no events in 2014/01-SP, and the totaliser repeats only
    // that expense in its fifth figure. If pairs were recognised by events alone, 2014/01-SP would
    // be lost.
    Lancar({QStringLiteral("alergiaImunologia")}, {0, 0, 500});
    Lancar({QStringLiteral("alergiaImunologia"), QStringLiteral("SP"), QStringLiteral("201304")}, {1, 0, 0});
    Lancar({QStringLiteral("consultasMedicasAmb")}, {0, 0, 0, 0, 500});
    const auto achados = Com(Validar(), QStringLiteral("não existem no ítem totalizador A.1."));
    ASSERT_EQ(achados.size(), 1u);
    // Checks which pair was reported as well as how many: a single finding about 2014/01-SP would
    // pass the size check and still be wrong.
    EXPECT_TRUE(achados[0].Erro.contains(QStringLiteral("2013/04-SP"))) << achados[0].Erro.toStdString();
}

TEST_F(Regras0109, Rule05ReportsTotaliserPairsWithoutSubItems)
{
    Lancar({QStringLiteral("alergiaImunologia")}, {1, 0, 0});
    Lancar({QStringLiteral("consultasMedicasAmb")}, {0, 0, 0, 1, 0});
    // RJ exists only on the totaliser, giving two pairs against one. The SP pair is matched by the
    // sub-item and must not be named.
    Lancar({QStringLiteral("consultasMedicasAmb"), QStringLiteral("RJ")}, {0, 0, 0, 1, 0});
    const auto achados = Com(Validar(), QStringLiteral("O ítem Totalizador A.1."));
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].Erro, Cabecalho(kIndividual, kAmbulatorial, QStringLiteral("RJ"), QStringLiteral("2014/01"),
                                         QStringLiteral("A.1. Consultas médicas ambulatoriais")) +
                                   QStringLiteral("O ítem Totalizador A.1. Consultas médicas ambulatoriais tem "
                                                  "lançamento para o trimestre 2014/01-RJ, porém este Trimestre e UF "
                                                  "não existem nos Subítens deste ítem.") +
                                   NL + NL + QStringLiteral("Solução: ") + kRecalculo);
}

TEST_F(Regras0109, Rule05IsSilentWhenBothSidesHaveAsManyPairs)
{
    // The two sides hold different pairs, 2013/04-SP and 2014/01-SP, but one each. The number of
    // pairs is what makes the rule look further, so neither direction reports. Matching the pairs
    // themselves first would break this expectation.
    Lancar({QStringLiteral("alergiaImunologia"), QStringLiteral("SP"), QStringLiteral("201304")}, {1, 0, 0});
    Lancar({QStringLiteral("consultasMedicasAmb")}, {0, 0, 0, 1, 0});
    const TResultado resultado = Validar();
    // Covers the direction from sub-item to totaliser; the next line covers the opposite one,
    // which has its own wording.
    EXPECT_TRUE(Com(resultado, QStringLiteral("ítem totalizador A.1.")).empty());
    EXPECT_TRUE(Com(resultado, QStringLiteral("O ítem Totalizador A.1.")).empty());
}

TEST_F(Regras0109, Rule06ComparesTheItemTotalsToTheCent)
{
    const QString trecho = QStringLiteral("Foi encontrado um erro de totalização");
    // The two entries add up to 5 events and 20,50 across SP and RJ. The stored total is kept per
    // item, contract type and segmentation, without UF.
    Lancar({QStringLiteral("angiologia")}, {3, 0, 1000});
    Lancar({QStringLiteral("angiologia"), QStringLiteral("RJ")}, {2, 0, 1050});
    // Brings the stored totals in line with the entries. The silent run that follows proves the
    // starting point, so the later findings come from the updates alone.
    AjustarTotais();
    EXPECT_TRUE(Com(Validar(), trecho).empty());

    // Raises the stored total by one cent. The column holds reais with decimals, 20.51, while
    // Lancar takes cents, 1000 and 1050.
    ZNData::Execute(QStringLiteral("update assistencial set total_despesa_liquida = 20.51 where id_item = "
                                   "\"angiologia\" and id_tipo_contratacao = 1 and id_segmentacao = 1"));
    auto achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 1u);
    const QString inicio =
        Cabecalho(kIndividual, kAmbulatorial, QString(), QStringLiteral("/"), QStringLiteral("A.1.2. Angiologia")) +
        QStringLiteral("Foi encontrado um erro de totalização no banco de dados, os totais do ítem  "
                       "A.1.2. Angiologia não fecha com o somatório dos apontamentos.") +
        NL;
    const QString solucao = NL + NL + QStringLiteral("Solução: ") + kRecalculo;
    // The events agree, so their line is left out, but the line break after it remains. Together
    // with the break that ends inicio it leaves an empty line before the expense.
    EXPECT_EQ(achados[0].Erro,
              inicio + NL + QStringLiteral("Total Despesa Liquida: Atual =  20,51 Apontado = 20,50") + solucao);

    // The expense stays at 20,51 from the first update, because validating does not repair stored
    // totals. Both lines are now expected, the events with a thousands separator.
    ZNData::Execute(QStringLiteral("update assistencial set total_evento_ocorrido = 1234 where id_item = "
                                   "\"angiologia\" and id_tipo_contratacao = 1 and id_segmentacao = 1"));
    achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].Erro, inicio + QStringLiteral("Total Eventos Ocorridos: Atual =1.234 Apontado = 5") + NL +
                                   QStringLiteral("Total Despesa Liquida: Atual =  20,51 Apontado = 20,50") + solucao);
}

TEST_F(Regras0109, Rule07WantsOneBeneficiaryCountPerQuarter)
{
    const QString trecho = QStringLiteral("contém totais diferentes de Beneficiários");
    // SP and AC agree on 10 in 2014/01. The 12 in the third entry belongs to 2013/04 and must not
    // be compared with them, since counts are matched within one quarter.
    Lancar({QStringLiteral("angiologia")}, {1, 10, 0});
    Lancar({QStringLiteral("angiologia"), QStringLiteral("AC")}, {1, 10, 0});
    Lancar({QStringLiteral("angiologia"), QStringLiteral("SP"), QStringLiteral("201304")}, {1, 12, 0});
    EXPECT_TRUE(Com(Validar(), trecho).empty());

    // Now 2014/01 holds 10, 10 and 12. The message lists each distinct count once, so 10 appears a
    // single time although two UFs carry it, and the header takes RJ, the UF that differs.
    Lancar({QStringLiteral("angiologia"), QStringLiteral("RJ")}, {1, 12, 0});
    const auto achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].Erro,
              Cabecalho(kIndividual, kAmbulatorial, QStringLiteral("RJ"), QStringLiteral("2014/01"),
                        QStringLiteral("A.1.2. Angiologia")) +
                  QStringLiteral("Para uma mesma Forma de Contratação, Segmentação e Trimestre, o ítem  A.1.2. "
                                 "Angiologia contém totais diferentes de Beneficiários fora do período.") +
                  NL + QStringLiteral("2014/01 = 10") + NL + QStringLiteral("2014/01 = 12") + NL + NL +
                  QStringLiteral("Solução: Acesse o Formulário de Apontamentos e altere uma das Ocorrências para o "
                                 "valor correto, todas as demais serão corrigidas para o mesmo valor. Outra opção é "
                                 "utilizar a rotina de Recálculo de Totais para corrigir o problema."));
}

TEST_F(Regras0109, Rule09ComparesBeneficiariesWithEarlierQuartersOfRecognition)
{
    const QString trecho = QStringLiteral("trimestre(s) de reconhecimento anteriore(s)");
    CriarTrimestre(QStringLiteral("201401"));
    CriarTrimestre(QStringLiteral("201403"));
    // Entered under the recognition quarter being validated, 2014/02. The next two entries repeat
    // the occurrence quarter 2014/01 under an earlier and a later recognition quarter.
    Lancar({QStringLiteral("angiologia")}, {1, 10, 0});
    Lancar({QStringLiteral("angiologia")}, {1, 10, 0}, QStringLiteral("201401"));
    // The count of 99 differs but belongs to 2014/03, which comes after the validated quarter, so
    // it must be ignored.
    Lancar({QStringLiteral("angiologia")}, {1, 99, 0}, QStringLiteral("201403"));
    EXPECT_TRUE(Com(Validar(), trecho).empty());

    // The differing 8 is in RJ while the current entry is in SP, and it is reported against SP:
    // the comparison goes by item and occurrence quarter across UFs. The earlier SP entry with 10
    // agrees and is not listed in the message.
    Lancar({QStringLiteral("angiologia"), QStringLiteral("RJ")}, {1, 8, 0}, QStringLiteral("201401"));
    const auto achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].tipo, QStringLiteral("Aviso"));
    EXPECT_EQ(achados[0].Erro,
              Cabecalho(kIndividual, kAmbulatorial, QStringLiteral("SP"), QStringLiteral("2014/01"),
                        QStringLiteral("A.1.2. Angiologia")) +
                  QStringLiteral("A Quantidade de Beneficiários para o ítem A.1.2. Angiologia está diferente da "
                                 "informada em trimestre(s) de reconhecimento anteriore(s). ") +
                  NL + QStringLiteral("A ANS poderá futuramente validar esta informação.") + NL +
                  QStringLiteral("Reconhecimento: 2014/02   Ocorrência: 2014/01   Quantidade: 10") + NL + NL +
                  QStringLiteral("Reconhecimento: 2014/01   Ocorrência: 2014/01   Quantidade: 8") + NL + NL +
                  QStringLiteral("Solução: Corrija a quantidade de beneficiários para o ítem A.1.2. Angiologia (se for "
                                 "necessário)"));
}

}  // namespace
