// Rules A01, A02, E01 and G01.
#include "validation/ValidacaoFixture.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "validation/ValidaMovimento.h"

using namespace vela;
using namespace vela::test;

namespace {

// Checks the rules that compare particular items with each other: group A with its two parts,
// hospitalisations with their selected causes, and live births with deliveries. Most tests write
// entries with Lancar, run Validar and pick out one rule's findings by a text fragment, then
// compare the whole message. The tests driven by case tables empty the entries before each case,
// since cases would otherwise add to one another. The last test needs no database and checks the
// rounding helper directly.
const QString NL = kLineBreak;
const QString kIndividual = QStringLiteral("Individual ou familiar");

class RegrasItens : public ValidacaoTest {
protected:
    // Removes entries only. Registration data and options written by the fixture stay, so cases
    // that share a test also share those.
    void Limpar() { ZNData::Execute(QStringLiteral("delete from assistencial_uf")); }
};

TEST_F(RegrasItens, A01ReportsEveryEntryOfGroupAWithOwnFigures)
{
    const QString trecho = QStringLiteral("possui lançamentos diretamente no ítem");
    // Only the sub-item totals are filled, 3 events and 1,00, which is how a pure totaliser should
    // look. The entry stays in place for the second run and must remain silent there.
    Lancar({QStringLiteral("consultasMedicas")}, {0, 0, 0, 3, 100});
    EXPECT_TRUE(Com(Validar(), trecho).empty());

    Lancar({QStringLiteral("consultasMedicas"), QStringLiteral("RJ")}, {1, 0, 0});
    // A single cent of own expense is enough, without any events. RJ on the line before has the
    // opposite case, one event and no expense.
    Lancar({QStringLiteral("consultasMedicas"), QStringLiteral("MG"), QStringLiteral("201304")}, {0, 0, 1});
    const auto achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 2u);
    // MG comes first although RJ was entered first, since the findings table sorts by UF before
    // quarter.
    EXPECT_EQ(
        achados[0].Erro,
        Cabecalho(kIndividual, QStringLiteral("Ambulatorial"), QStringLiteral("MG"), QStringLiteral("2013/04"),
                  QStringLiteral("A. CONSULTAS MÉDICAS")) +
            QStringLiteral("O ítem  A. CONSULTAS MÉDICAS possui lançamentos diretamente no ítem, porém ele deve "
                           "ser o somatório de A1 e A2, devendo portanto ter valores somente nos campos de totais "
                           "de Subítens") +
            NL + NL + QStringLiteral("Solução: Utilize a rotina de Recálculo de Totais para corrigir o problema."));
    EXPECT_EQ(achados[1].id_uf, QStringLiteral("RJ"));
}

TEST_F(RegrasItens, A02ComparesTheBeneficiariesOfA1AndA2WithA)
{
    // The beneficiaries of the part are in sub and those of group A in grupo. Without a value in
    // grupo, no entry is written for A at all, which differs from an entry with zero.
    struct Caso {
        QString item;
        qint64 sub;
        std::optional<qint64> grupo;
        QString esperado;  // empty: no finding
    };
    const QString a1 = QStringLiteral("A.1. Consultas médicas ambulatoriais");
    const QString a2 = QStringLiteral("A.2. Consultas médicas em Pronto Socorro");
    const QString a = QStringLiteral("A. CONSULTAS MÉDICAS");
    // Both message forms end with the same two lines, the part first and the group second. This
    // shared ending is also what the loop searches for, so one fragment finds either form.
    const auto totais = [](const QString &sub, qint64 n, const QString &grupo, qint64 m) -> QString {
        return NL + QStringLiteral("Total de Beneficiários no ítem ") + sub + QStringLiteral(" = %1").arg(n) + NL +
               QStringLiteral("Total de Beneficiários no ítem ") + grupo + QStringLiteral(" = %1").arg(m);
    };
    // A.1 must match A exactly, while A.2 only has to reach it: 10 against 12 fails for both, 12
    // against 12 passes for A.1, and 15 against 12 passes for A.2. In the third case A has no
    // entry, so its count is written as 0 and its label is blank, which leaves two spaces before
    // "deveriam".
    const Caso casos[] = {
        {QStringLiteral("consultasMedicasAmb"), 10, 12,
         Cabecalho(kIndividual, QStringLiteral("Ambulatorial"), QStringLiteral("SP"), QStringLiteral("2014/01"), a1) +
             QStringLiteral("O ítem  ") + a1 + QStringLiteral(" e  o ítem ") + a +
             QStringLiteral(" deveriam ter a mesma quantidade de beneficiário fora do período para o trimestre "
                            "2014/01, porém estão divergentes.") +
             totais(a1, 10, a, 12) + NL + NL +
             QStringLiteral("Solução: Utilize a rotina de Recálculo de Totais para corrigir o problema.")},
        {QStringLiteral("consultasMedicasAmb"), 12, 12, QString()},
        {QStringLiteral("consultasMedicasAmb"), 4, std::nullopt,
         Cabecalho(kIndividual, QStringLiteral("Ambulatorial"), QStringLiteral("SP"), QStringLiteral("2014/01"), a1) +
             QStringLiteral("O ítem  ") + a1 + QStringLiteral(" e  o ítem ") +
             QStringLiteral(" deveriam ter a mesma quantidade de beneficiário fora do período para o trimestre "
                            "2014/01, porém estão divergentes.") +
             totais(a1, 4, QString(), 0) + NL + NL +
             QStringLiteral("Solução: Utilize a rotina de Recálculo de Totais para corrigir o problema.")},
        {QStringLiteral("consultaMedProntSoc"), 10, 12,
         Cabecalho(kIndividual, QStringLiteral("Ambulatorial"), QStringLiteral("SP"), QStringLiteral("2014/01"), a2) +
             QStringLiteral("O ítem  ") + a2 +
             QStringLiteral(" deve ter a quantidade de beneficiários maior ou igual ao ítem ") + a +
             QStringLiteral(".") + totais(a2, 10, a, 12) + NL + NL +
             QStringLiteral("Solução: Corrija o lançamento no ítem A.2")},
        {QStringLiteral("consultaMedProntSoc"), 15, 12, QString()},
    };
    for (const Caso &caso : casos) {
        Limpar();
        Lancar({caso.item}, {1, caso.sub, 0});
        if (caso.grupo)
            Lancar({QStringLiteral("consultasMedicas")}, {0, *caso.grupo, 0, 1, 0});
        // Searches for the shared ending and not for one rule's wording, so a finding of the wrong
        // form would also be caught.
        const auto achados = Com(Validar(), QStringLiteral("Total de Beneficiários no ítem "));
        ASSERT_EQ(achados.size(), caso.esperado.isEmpty() ? 0u : 1u) << caso.item.toStdString() << caso.sub;
        if (!caso.esperado.isEmpty()) {
            EXPECT_EQ(achados[0].Erro, caso.esperado);
        }
    }
}

TEST_F(RegrasItens, E01WantsHospitalisationsAtLeastTheirSelectedCauses)
{
    const QString trecho = QStringLiteral("Você não pode ter mais Causas");
    // Both keys agree in UF, quarter and segmentation 2, and the comparison is made within that
    // combination.
    const TChave e{QStringLiteral("internacoes"), QStringLiteral("SP"), QStringLiteral("201401"), 2};
    const TChave f{QStringLiteral("causaSelecInterna"), QStringLiteral("SP"), QStringLiteral("201401"), 2};
    // The 5 is written as the sub-item total, the fourth figure, and the item's own events stay at
    // zero. The rule reads that total, as the figures in the message confirm. Without any entry
    // for F there is nothing to exceed.
    Lancar(e, {0, 0, 0, 5, 0});
    EXPECT_TRUE(Com(Validar(), trecho).empty());

    Lancar(f, {0, 0, 0, 6, 0});
    const auto achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 1u);
    // The UF is left out of the header and of the record but named in the text, 2014/01-SP. The
    // check on id_uf below fixes the same choice for the stored field.
    EXPECT_EQ(achados[0].Erro,
              Cabecalho(kIndividual, QStringLiteral("Hospitalar"), QString(), QStringLiteral("2014/01"),
                        QStringLiteral("E. INTERNAÇÕES")) +
                  QStringLiteral("O Total de Eventos Ocorridos do ítem  E. INTERNAÇÕES deveria ser maior ou igual ao "
                                 "total de Eventos ocorridos do ítem F. CAUSAS SELECIONADAS DE INTERNAÇÃO, para o "
                                 "trimestre 2014/01-SP, porém estão divergentes.") +
                  NL + QStringLiteral("Total de Eventos Ocorridos no ítem E. INTERNAÇÕES = 5") + NL +
                  QStringLiteral("Total de Eventos Ocorridos no ítem F. CAUSAS SELECIONADAS DE INTERNAÇÃO = 6") + NL +
                  NL +
                  QStringLiteral("Você não pode ter mais Causas de Internações (F) que a quantidade de Internações (E) "
                                 "para o mesmo trimestre e UF de Ocorrência.") +
                  NL + NL +
                  QStringLiteral("Solução: Corrija a quantidade de Eventos Ocorridos no Ítem (F) ou (E) para este "
                                 "trimestre e UF."));
    EXPECT_TRUE(achados[0].id_uf.isEmpty());
}

TEST_F(RegrasItens, G01ComparesLiveBirthsWithDeliveries)
{
    const QString semPartos = QStringLiteral("porém não informou as quantidades de Partos");
    const QString acima = QStringLiteral("ultrapassou em mais de 10%");
    const QString abaixo = QStringLiteral("ficou abaixo de 1%");
    struct Caso {
        qint64 nascidos;
        qint64 partos;
        QStringList esperados;
    };
    // Upper limit: 11 births are exactly 110% of 10 deliveries and pass, 12 do not. Lower limit:
    // 1% off 101 deliveries is 99,99, which 100 births still reach; 1% off 102 is 100,98, which
    // they do not. With 5 births and no deliveries, two findings are due at once.
    const Caso casos[] = {
        {11, 10, {}},   {12, 10, {acima}},    {0, 5, {abaixo}}, {5, 0, {semPartos, acima}},
        {100, 101, {}}, {100, 102, {abaixo}},
    };
    for (const Caso &caso : casos) {
        Limpar();
        const TChave nascido{QStringLiteral("nascidoVivo"), QStringLiteral("SP"), QStringLiteral("201401"), 3};
        Lancar(nascido, {caso.nascidos, 0, 0});
        // Deliveries split over the two items: P is their sum.
        Lancar({QStringLiteral("partoNormal"), QStringLiteral("SP"), QStringLiteral("201401"), 3},
               {caso.partos / 2, 0, 0});
        // The second item takes the remainder, so odd numbers lose nothing: 5 becomes 2 and 3, 101
        // becomes 50 and 51. With zero deliveries both entries exist and hold zeros, and that
        // still counts as not informed.
        Lancar({QStringLiteral("partoCesareo"), QStringLiteral("SP"), QStringLiteral("201401"), 3},
               {caso.partos - caso.partos / 2, 0, 0});
        const TResultado resultado = Validar();
        QStringList encontrados;
        // The fragments are tried in a fixed order and the lists are compared in order, so a case
        // that expects several must name them as semPartos, acima, abaixo.
        for (const QString &trecho : {semPartos, acima, abaixo}) {
            if (!Com(resultado, trecho).empty())
                encontrados << trecho;
        }
        EXPECT_EQ(encontrados, caso.esperados) << caso.nascidos << "/" << caso.partos;
    }
    Limpar();
    // No delivery entries exist this time, unlike the zero entries in the table above, and the
    // outcome is the same pair of findings. The figure 1200 also brings out the thousands
    // separator.
    Lancar({QStringLiteral("nascidoVivo"), QStringLiteral("SP"), QStringLiteral("201401"), 3}, {1200, 0, 0});
    const TResultado resultado = Validar();
    const auto erro = Com(resultado, semPartos);
    ASSERT_EQ(erro.size(), 1u);
    EXPECT_EQ(erro[0].tipo, QStringLiteral("Erro"));
    EXPECT_EQ(
        erro[0].Erro,
        Cabecalho(kIndividual, QStringLiteral("Hospitalar com obstetrícia"), QStringLiteral("SP"),
                  QStringLiteral("2014/01"), QStringLiteral("G. NASCIDO VIVO")) +
            QStringLiteral("Você informou a quantidade de 1.200 Nascidos Vivos, porém não informou as quantidades "
                           "de Partos (Normais e/ou Cesáreos).") +
            NL + NL +
            QStringLiteral("Solução: Faça o apontamento da quantidade para Partos Normais e/ou Cesáreos "
                           "correspondente a de Nascidos Vivos Informados."));
    // Taken from the same run as the error: the missing deliveries are an Erro, the exceeded limit
    // is an Aviso, and neither suppresses the other.
    const auto aviso = Com(resultado, acima);
    ASSERT_EQ(aviso.size(), 1u);
    EXPECT_EQ(aviso[0].tipo, QStringLiteral("Aviso"));
    EXPECT_TRUE(aviso[0].Erro.endsWith(
        QStringLiteral("A quantidade de Nascidos Vivos (1.200) ultrapassou em mais de 10% a quantidade de partos (0)") +
        NL + NL +
        QStringLiteral(
            "Solução: Verifique se as quantidades informadas para Partos e Nascidos Vivos estão corretas.")));
}

TEST(ArredondaMetadePar, RoundsHalvesToTheEvenNeighbour)
{
    struct Caso {
        qint64 numerador;
        qint64 denominador;
        qint64 esperado;
    };
    // Exact halves go to the even neighbour: 2,5 gives 2, 3,5 gives 4 and 5,5 gives 6. The
    // negative cases mirror the positive ones, -2,5 to -2 and -1,5 to -2, so the sign must not
    // shift the result. The remaining cases are not halves and go to the nearest number, such as
    // 11,11 to 11.
    const Caso casos[] = {{25, 10, 2},   {35, 10, 4},   {15, 10, 2},     {14, 10, 1}, {16, 10, 2},
                          {-25, 10, -2}, {-15, 10, -2}, {1111, 100, 11}, {55, 10, 6}};
    for (const Caso &caso : casos)
        EXPECT_EQ(TValidaMovimento::ArredondaMetadePar(caso.numerador, caso.denominador), caso.esperado)
            << caso.numerador << "/" << caso.denominador;
}

}  // namespace
