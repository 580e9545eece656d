/*
 * Checks the rules that decide an operator's reporting kind, its segmentation flags and which
 * boxes a form may offer. The functions work on strings and on a TOperadoraModel held in memory,
 * so no data file is opened here. Segmentation flags are a four-character text per contract type,
 * one S or N per segmentation in the order Ambulatorial, Hospitalar, HospitalarObstetricia,
 * Odontologica. AplicarHabilitacao both clears flags in the model and returns what stays enabled,
 * so the tests look at both results.
 */
#include "operators/RegrasOperadora.h"

#include <gtest/gtest.h>

using namespace vela;
using namespace vela::RegrasOperadora;

namespace {

TEST(RegrasOperadora, RequiredReportingKind)
{
    struct Case {
        const char *trimestre;
        qint64 beneficiarios;
        QString plano;
        QString esperado;
    };
    // Rows sit on both sides of each limit, and the limit itself already requires kPorUF: for
    // kMedicoHospitalar in 201104, 49999 gives kAgregadaNacional and 50000 gives kPorUF. The
    // quarter moves the limit, so 60000 is enough in 201104 but not in 201201, where 99999 still
    // falls short of 100000.
    const Case cases[] = {
        {"201104", 60000, kMedicoHospitalar, kPorUF},
        {"201104", 49999, kMedicoHospitalar, kAgregadaNacional},
        {"201104", 50000, kMedicoHospitalar, kPorUF},
        {"201104", 19999, kExclusivamenteOdontologica, kAgregadaNacional},
        {"201104", 20000, kExclusivamenteOdontologica, kPorUF},
        {"201001", 60000, QStringLiteral("ASSISTÊNCIA MÉDICO-HOSPITALAR"), kPorUF},
        {"201201", 60000, kMedicoHospitalar, kAgregadaNacional},
        {"201201", 99999, kMedicoHospitalar, kAgregadaNacional},
        {"201201", 100000, kMedicoHospitalar, kPorUF},
        {"201201", 100000, kExclusivamenteOdontologica, kPorUF},
        {"201404", 60000, kExclusivamenteOdontologica, kAgregadaNacional},
    };
    for (const auto &c : cases) {
        // The expectation below is one source line for the whole table, so the trace is what tells
        // which row failed.
        SCOPED_TRACE(std::string(c.trimestre) + " " + std::to_string(c.beneficiarios) + " " + c.plano.toStdString());
        EXPECT_EQ(TipoApontamentoObrigatorio(QString::fromLatin1(c.trimestre), c.beneficiarios, c.plano), c.esperado);
    }
}

TEST(RegrasOperadora, FlagsAreAlwaysFourCharactersOfSOrN)
{
    struct Case {
        const char *in;
        const char *out;
    };
    // Short input is filled with N, long input is cut at four, lower case is raised and other
    // characters count as N. "X S " therefore becomes N, N, S, N.
    const Case cases[] = {{"", "NNNN"}, {"s", "SNNN"}, {"sNsN", "SNSN"}, {"SSSSS", "SSSS"}, {"X S ", "NNSN"}};
    for (const auto &c : cases)
        EXPECT_EQ(NormalizarFlags(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    TOperadoraModel model;
    // A short, lower-case value shows that reading copes with text that was not normalised:
    // position 1 is n, position 2 is S, and the absent position 4 reads as unmarked.
    model.Coletivo_Empresarial_Segmentaca = QStringLiteral("nS");
    EXPECT_FALSE(SegmentacaoMarcada(model, 2, Ambulatorial));
    EXPECT_TRUE(SegmentacaoMarcada(model, 2, Hospitalar));
    EXPECT_FALSE(SegmentacaoMarcada(model, 2, Odontologica));
    // Writing position 4 of a two-character text has to fill the gap first: "nS" becomes "NSNN"
    // and then "NSNS".
    MarcarSegmentacao(model, 2, Odontologica, true);
    EXPECT_EQ(model.Coletivo_Empresarial_Segmentaca, QStringLiteral("NSNS"));
    NormalizarSegmentacoes(model);
    EXPECT_EQ(model.Individual_Familiar_Segmentacao, QStringLiteral("NNNN"));
    EXPECT_EQ(model.Coletivo_Por_Adesao_Segmentacao, QStringLiteral("NNNN"));
}

// Marks everything directly, including Hospitalar and HospitalarObstetricia together, because
// MarcarSegmentacao does not apply the exclusion that AlterarSegmentacao does. Starting from a
// full model means that an N seen later was put there by the rule under test.
TOperadoraModel ModeloTodoMarcado(const QString &plano)
{
    TOperadoraModel model;
    model.Tipo_Plano = plano;
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        MarcarContratacao(model, tipo, true);
        for (int seg = 1; seg <= kSegmentacoes; ++seg)
            MarcarSegmentacao(model, tipo, seg, true);
    }
    return model;
}

TEST(RegrasOperadora, NotSellingClearsAndDisablesEveryBox)
{
    TOperadoraModel model = ModeloTodoMarcado(kMedicoHospitalar);
    model.Nao_Comercializa_Plano = 1;
    const THabilitacao habilitacao = AplicarHabilitacao(model);
    // Contract types count from 1 in the function calls but index the returned arrays from 0,
    // hence tipo - 1.
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        EXPECT_FALSE(habilitacao.contratacao[tipo - 1]);
        EXPECT_FALSE(ContratacaoMarcada(model, tipo));
        EXPECT_EQ(Segmentacoes(model, tipo), QStringLiteral("NNNN"));
        for (bool enabled : habilitacao.segmentacao[tipo - 1])
            EXPECT_FALSE(enabled);
    }
}

TEST(RegrasOperadora, ExclusivelyDentalLeavesOnlyTheDentalBoxes)
{
    TOperadoraModel model = ModeloTodoMarcado(kExclusivamenteOdontologica);
    const THabilitacao habilitacao = AplicarHabilitacao(model);
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        EXPECT_TRUE(habilitacao.contratacao[tipo - 1]);
        EXPECT_EQ(Segmentacoes(model, tipo), QStringLiteral("NNNS"));
        const std::array<bool, kSegmentacoes> expected{false, false, false, true};
        EXPECT_EQ(habilitacao.segmentacao[tipo - 1], expected);
    }
}

TEST(RegrasOperadora, AnUncheckedContractTypeDisablesItsSegmentations)
{
    TOperadoraModel model = ModeloTodoMarcado(kMedicoHospitalar);
    MarcarContratacao(model, 2, false);
    const THabilitacao habilitacao = AplicarHabilitacao(model);
    EXPECT_EQ(Segmentacoes(model, 1), QStringLiteral("SSSS"));
    EXPECT_EQ(Segmentacoes(model, 2), QStringLiteral("NNNN"));
    EXPECT_EQ(Segmentacoes(model, 3), QStringLiteral("SSSS"));
    const std::array<bool, kSegmentacoes> none{false, false, false, false};
    const std::array<bool, kSegmentacoes> all{true, true, true, true};
    EXPECT_EQ(habilitacao.segmentacao[1], none);
    EXPECT_EQ(habilitacao.segmentacao[0], all);
    // The contract type's own box must stay enabled, or the user could not check it again; only
    // its segmentations are locked.
    EXPECT_TRUE(habilitacao.contratacao[1]);
}

TEST(RegrasOperadora, HospitalAndObstetricsExcludeEachOtherWithinAContractType)
{
    TOperadoraModel model;
    // The return value says whether marking this flag cleared the opposite one, which is what the
    // screen needs to decide on a warning. Nothing was marked yet, so it is false here and true
    // for the obstetrics call that follows.
    EXPECT_FALSE(AlterarSegmentacao(model, 1, Hospitalar, true));
    EXPECT_EQ(Segmentacoes(model, 1), QStringLiteral("NSNN"));
    EXPECT_TRUE(AlterarSegmentacao(model, 1, HospitalarObstetricia, true));
    EXPECT_EQ(Segmentacoes(model, 1), QStringLiteral("NNSN"));
    // Other contract types are independent.
    EXPECT_FALSE(AlterarSegmentacao(model, 2, Hospitalar, true));
    EXPECT_EQ(Segmentacoes(model, 1), QStringLiteral("NNSN"));
    EXPECT_EQ(Segmentacoes(model, 2), QStringLiteral("NSNN"));
    EXPECT_FALSE(AlterarSegmentacao(model, 1, Ambulatorial, true));
    EXPECT_FALSE(AlterarSegmentacao(model, 1, HospitalarObstetricia, false));
    // Ambulatorial lives beside either of the two, and unmarking obstetrics does not bring back
    // the Hospitalar flag it had displaced.
    EXPECT_EQ(Segmentacoes(model, 1), QStringLiteral("SNNN"));
    EXPECT_TRUE(MensagemHospitalarObstetricia().startsWith(
        QStringLiteral("Operadoras com cobertura Hospitalar e Obstetrícia deverão enviar")));
    EXPECT_TRUE(MensagemHospitalarObstetricia().endsWith(
        QStringLiteral("juntas.\r\n\r\nQuando existir uma, a outra não pode existir.")));
}

}  // namespace
