// Rule 10: the arithmetic of the item hierarchy, cell by cell.
#include "validation/ValidacaoFixture.h"

#include "db/ZNData.h"
#include "framework/Errors.h"

using namespace vela;
using namespace vela::test;

namespace {

// Expected texts take their line ends from kLineBreak instead of a literal, so every multi-line
// comparison below depends on one definition.
const QString NL = kLineBreak;

// Puts the rows of a test in one cell: contract type 1, SP, quarter of occurrence 201401. Em
// builds the key for that cell and Cab the heading expected in its findings, so a change to the
// fixed values in one needs the same change in the other.
class Regra10 : public ValidacaoTest {
protected:
    TChave Em(const QString &item, int segmentacao = 1) const
    {
        return TChave{item, QStringLiteral("SP"), QStringLiteral("201401"), segmentacao, 1};
    }
    // Clears the movement rows only, so a test can validate several cases in turn without figures
    // left by the one before.
    void Limpar() { ZNData::Execute(QStringLiteral("delete from assistencial_uf")); }
    // The quarter of occurrence appears here as 2014/01, while the key from Em holds 201401.
    QString Cab(const QString &segmentacao, const QString &item) const
    {
        return Cabecalho(QStringLiteral("Individual ou familiar"), segmentacao, QStringLiteral("SP"),
                         QStringLiteral("2014/01"), item);
    }
};

// The group's total of 10 events must equal the sum of its two sub-items, and a difference in
// either direction counts: 6 + 4 passes, while 6 + 5 = 11 and 0 + 0 = 0 are each reported once.
TEST_F(Regra10, A1WantsGroupAEventsEqualToA1PlusA2)
{
    const QString mensagem =
        QStringLiteral("O Total de Eventos Ocorridos do Ítem A. CONSULTAS Médicas deve ser igual a "
                       "soma dos Eventos Ocorridos dos Subítens A.1 + A2.");
    struct Caso {
        qint64 a1;
        qint64 a2;
        bool reporta;
    };
    for (const Caso caso : {Caso{6, 4, false}, Caso{6, 5, true}, Caso{0, 0, true}}) {
        Limpar();
        // A group row takes five figures, with its event total fourth and its expense total fifth.
        // The sub-items take three: events, beneficiaries and expenses.
        Lancar(Em(QStringLiteral("consultasMedicas")), {0, 0, 0, 10, 0});
        Lancar(Em(QStringLiteral("consultasMedicasAmb")), {caso.a1, 0, 0});
        Lancar(Em(QStringLiteral("consultaMedProntSoc")), {caso.a2, 0, 0});
        const auto achados = Com(Validar(), mensagem);
        // Has to be an ASSERT, because the block below reads achados[0] and must not run on an
        // empty result.
        ASSERT_EQ(achados.size(), caso.reporta ? 1u : 0u) << caso.a2;
        if (caso.reporta) {
            EXPECT_EQ(achados[0].Erro,
                      Cab(QStringLiteral("Ambulatorial"), QStringLiteral("A. CONSULTAS MÉDICAS")) + mensagem);
        }
    }
}

// Expenses are entered in cents, so 9999 + 1 matches the group's 10000 exactly. With the second
// row gone the sum is one cent short, and that is enough for a finding that quotes 100,00 against
// 99,99.
TEST_F(Regra10, A2ComparesExpensesToTheCentWithBothAmounts)
{
    const QString mensagem =
        QStringLiteral("O Total de Despesas Liquídas do Ítem A. CONSULTAS Médicas deve ser igual a "
                       "soma das Despesas Liquídas dos Subítens A.1 + A2.");
    Lancar(Em(QStringLiteral("consultasMedicas")), {0, 0, 0, 2, 10000});
    Lancar(Em(QStringLiteral("consultasMedicasAmb")), {1, 0, 9999});
    Lancar(Em(QStringLiteral("consultaMedProntSoc")), {1, 0, 1});
    EXPECT_TRUE(Com(Validar(), mensagem).empty());

    // A sub-item without a row counts as zero in the sum instead of suppressing the check. The
    // deletion upsets the events as well (2 against 1), but filtering by the expense message keeps
    // any other finding out of the count.
    ZNData::Execute(QStringLiteral("delete from assistencial_uf where id_item = \"consultaMedProntSoc\""));
    const auto achados = Com(Validar(), mensagem);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].Erro, Cab(QStringLiteral("Ambulatorial"), QStringLiteral("A. CONSULTAS MÉDICAS")) + mensagem +
                                   NL + QStringLiteral("Item A......: 100,00") + NL +
                                   QStringLiteral("Item A1 + A2: 99,99") + NL);
}

// Covers three states: group C with no beneficiaries, where even 100 in C.3 goes unreported; 99
// against 100, which passes; and 100 against 100, which is reported because C.3 must stay strictly
// below its group.
TEST_F(Regra10, C2RunsOnlyWhenGroupCHasBeneficiaries)
{
    const QString trecho = QStringLiteral("Ítem C.3 Procedimento diagnóstico");
    Lancar(Em(QStringLiteral("exames")), {0, 0, 0, 1, 0});
    Lancar(Em(QStringLiteral("procedDiagnCitopat")), {1, 100, 0});
    EXPECT_TRUE(Com(Validar(), trecho).empty());

    Limpar();
    Lancar(Em(QStringLiteral("exames")), {0, 100, 0, 1, 0});
    Lancar(Em(QStringLiteral("procedDiagnCitopat")), {1, 99, 0});
    EXPECT_TRUE(Com(Validar(), trecho).empty());

    // Changes just this figure, from 99 to 100, so the finding that follows can come only from
    // reaching the limit.
    ZNData::Execute(QStringLiteral("update assistencial_uf set total_beneficiario_fora_perio = 100 where id_item = "
                                   "\"procedDiagnCitopat\""));
    const auto achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].Erro,
              Cab(QStringLiteral("Ambulatorial"), QStringLiteral("C.3. Procedimento diagnóstico em citopatologia "
                                                                 "cérvicovaginal oncótica em mulheres de 25 a 59 "
                                                                 "anos")) +
                  QStringLiteral("O Total de Beneficiários fora do Período do Ítem C.3 Procedimento diagnóstico em "
                                 "citopatologia cérvico-vaginal oncótica em mulheres de 25 a 59 anos tem que ser menor "
                                 "que o da massa total de beneficiários informada no ítem C. EXAMES.") +
                  NL + QStringLiteral("Total Beneficiários C...: 100") + NL +
                  QStringLiteral("Total Beneficiários C.3: 100") + NL);
}

// Equality is allowed here, unlike in C.3: 2 events against 2 pass and 3 against 2 are reported.
// Both rows carry zero beneficiaries, which shows that this comparison does not wait for any.
TEST_F(Regra10, E8ComparesMentalHealthDayHospitalWithPsychiatryWhateverTheBeneficiaries)
{
    const QString trecho = QStringLiteral("Hosital-dia para Saúde Mental");
    Lancar(Em(QStringLiteral("hospitalSaudeMental"), 2), {2, 0, 0});
    Lancar(Em(QStringLiteral("psiquiatrica"), 2), {2, 0, 0});
    EXPECT_TRUE(Com(Validar(), trecho).empty());

    ZNData::Execute(QStringLiteral("update assistencial_uf set tttotal_evento_ocorrido = 3 where id_item = "
                                   "\"hospitalSaudeMental\""));
    const auto achados = Com(Validar(), trecho);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(
        achados[0].Erro,
        Cab(QStringLiteral("Hospitalar"), QStringLiteral("E.1. Tipo de Internação")) +
            QStringLiteral("O Total de Eventos Ocorridos informado em Regime de Internação do Ítem 2.1 Hosital-dia "
                           "para Saúde Mental não pode ser maior que o total de Eventos Ocorridos do Subítem 5. "
                           "Psiquiatria.") +
            NL + QStringLiteral("Total Eventos 2.1 Hospital-dia saúde Mental: 3") + NL +
            QStringLiteral("Total Eventos 5. Psiquiatria: 2") + NL);
}

// With 40 beneficiaries in both E and E.4.1 the limit is reached, so one finding is due. Only the
// end of its text is compared, since the label of the amount line is the point here.
TEST_F(Regra10, E4LabelsItsAmountLineWithTheSubItemNumber)
{
    Lancar(Em(QStringLiteral("internacoes"), 2), {0, 40, 0, 5, 0});
    // These two rows repeat the 5 events of group E, so that the equality checks behind the last
    // expectation have nothing to report.
    Lancar(Em(QStringLiteral("tipoInternacao"), 2), {0, 0, 0, 5, 0});
    Lancar(Em(QStringLiteral("regimeInternacao"), 2), {0, 0, 0, 5, 0});
    Lancar(Em(QStringLiteral("internacaoRespira"), 2), {5, 40, 0});
    const TResultado resultado = Validar();
    const auto achados = Com(resultado, QStringLiteral("Ítem E.4.1 Internação de 0 a 5 anos"));
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_TRUE(achados[0].Erro.endsWith(QStringLiteral("informada no ítem E. Internações.") + NL +
                                         QStringLiteral("Total Beneficiários E....: 40") + NL +
                                         QStringLiteral("Total Beneficiários E.4.1: 40") + NL));
    // Events agree: no E.1 or E.2 finding.
    EXPECT_TRUE(Com(resultado, QStringLiteral("deve ser igual ao total de Eventos Ocorridos do Subítem")).empty());
}

// One validation serves all the checks. E has 5 events: the type of admission with 4 is reported,
// the regime with 5 is not, and group F with 7 exceeds E.
TEST_F(Regra10, E1AndE2WantEqualEventsAndF2IsAlsoSeenByE01)
{
    Lancar(Em(QStringLiteral("internacoes"), 2), {0, 0, 0, 5, 0});
    Lancar(Em(QStringLiteral("tipoInternacao"), 2), {0, 0, 0, 4, 0});
    Lancar(Em(QStringLiteral("regimeInternacao"), 2), {0, 0, 0, 5, 0});
    Lancar(Em(QStringLiteral("causaSelecInterna"), 2), {0, 0, 0, 7, 0});
    Lancar(Em(QStringLiteral("neoplasias"), 2), {0, 0, 0, 7, 0});
    const TResultado resultado = Validar();
    const auto e1 = Com(resultado, QStringLiteral("Subítem Tipo de Internação."));
    ASSERT_EQ(e1.size(), 1u);
    EXPECT_TRUE(e1[0].Erro.endsWith(QStringLiteral("Tipo de Internação.") + NL +
                                    QStringLiteral("Total Eventos E. Internações : 5") + NL +
                                    QStringLiteral("Total Eventos Tipo Internação: 4") + NL));
    EXPECT_TRUE(Com(resultado, QStringLiteral("Subítem Regime de Internação.")).empty());
    const auto f2 = Com(resultado, QStringLiteral("deve ser menor ou igual ao total de Eventos Ocorridos do ítem E."));
    ASSERT_EQ(f2.size(), 1u);
    EXPECT_EQ(f2[0].Erro,
              Cab(QStringLiteral("Hospitalar"), QStringLiteral("F. CAUSAS SELECIONADAS DE INTERNAÇÃO")) +
                  QStringLiteral("O Total de Eventos Ocorridos do Ítem F. CAUSAS SELECIONADAS DE INTERNAÇÃO "
                                 "deve ser menor ou igual ao total de Eventos Ocorridos do ítem E. "
                                 "INTERNAÇÕES") +
                  NL + QStringLiteral("Total Eventos F. Causas Internação: 7") + NL +
                  QStringLiteral("Total Eventos E. Internações: 5") + NL);
    // The same excess of 7 over 5 also yields a second finding with its own wording, so both
    // messages are expected from one set of rows.
    EXPECT_EQ(Com(resultado, QStringLiteral("Você não pode ter mais Causas de Internações")).size(), 1u);
}

// The two items have different limits against the group's 50 beneficiaries. I.6 may equal it, so
// 50 passes and 51 is reported; I.5 must stay below it, so 49 passes and 50 is already reported.
TEST_F(Regra10, GroupIBeneficiaryChecksAtTheirBoundaries)
{
    struct Caso {
        QString item;
        QString trecho;
        qint64 beneficiarios;
        bool reporta;
    };
    const QString i6 = QStringLiteral("Ítem I.6 Restauração em dentes permanentes");
    const QString i5 = QStringLiteral("Ítem I.5 Restauração em dentes decíduos");
    const Caso casos[] = {{QStringLiteral("restauraDentePerma"), i6, 50, false},
                          {QStringLiteral("restauraDentePerma"), i6, 51, true},
                          {QStringLiteral("restauraDenteDeciduo"), i5, 49, false},
                          {QStringLiteral("restauraDenteDeciduo"), i5, 50, true}};
    for (const Caso &caso : casos) {
        // Without this, the row of the previous case would stay and could add its own finding.
        Limpar();
        Lancar(Em(QStringLiteral("procedimentosOdonto"), 4), {0, 50, 0, 1, 0});
        Lancar(Em(caso.item, 4), {1, caso.beneficiarios, 0});
        const auto achados = Com(Validar(), caso.trecho);
        ASSERT_EQ(achados.size(), caso.reporta ? 1u : 0u) << caso.item.toStdString() << caso.beneficiarios;
        if (caso.reporta) {
            EXPECT_TRUE(achados[0].Erro.endsWith(QStringLiteral("PROCEDIMENTOS ODONTOLÓGICOS.") + NL +
                                                 QStringLiteral("Total Beneficiários I...: 50") + NL +
                                                 QStringLiteral("Total Beneficiários I.%1: %2")
                                                     .arg(caso.item == QStringLiteral("restauraDentePerma") ? 6 : 5)
                                                     .arg(caso.beneficiarios) +
                                                 NL));
        }
    }
    // With no beneficiaries in I nothing of group I is checked.
    Limpar();
    Lancar(Em(QStringLiteral("procedimentosOdonto"), 4), {0, 0, 0, 1, 0});
    Lancar(Em(QStringLiteral("restauraDenteDeciduo"), 4), {5, 70, 0});
    EXPECT_TRUE(Com(Validar(), QStringLiteral("Total Beneficiários I")).empty());
    EXPECT_EQ(Com(Validar(), QStringLiteral("dos Subítens I1 a I11.")).size(), 0u);
}

}  // namespace
