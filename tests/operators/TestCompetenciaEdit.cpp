/*
 * Exercises the registration of an operator for a quarter, from loading to saving, without a
 * window and against a fresh data file. A new registration goes through Carregar, Preencher,
 * Verificar and SalvarNovo. An edit first opens the stored key in the session, from which Carregar
 * takes the registration, and then goes through Verificar, AnalisarAlteracao and SalvarAlteracao.
 * The session is a single shared instance, so its key is reset before each test. New registrations
 * pass a fixed date, which keeps the default quarter independent of the day of the run. Results
 * are mostly read back through the DAL or by SQL.
 */
#include "common/TestSupport.h"

#include "db/OperadoraDAL.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "operators/CompetenciaEdit.h"
#include "totals/RecalculaTotais.h"

using namespace vela;
using namespace vela::RegrasOperadora;

namespace {

const QString kRegistro = QStringLiteral("000019");  // check digit 9
// The check digits 81 are right for this number; the alert test changes them to 82 to get an
// invalid one.
const QString kCNPJ = QStringLiteral("11222333000181");

// Two empty strings stand for a session with no registration open, the state from which new ones
// are entered.
void Abrir(const QString &operadora, const QString &trimestre) { TSessao::Instance().Abrir({operadora, trimestre}); }

// A null result, such as an SQL sum over no rows, turns into 0 through toLongLong(), so callers
// can compare with 0 directly.
qint64 Contar(const QString &sql, const QVariantMap &params = {}) { return ZNData::Scalar(sql, params).toLongLong(); }

// The names must match the :pid_operadora and :pid_trimestre placeholders in the SQL of this file.
// The quarter goes in as it is stored, without a slash: 201404.
QVariantMap Chave(const QString &operadora, const QString &trimestre)
{
    return {{QStringLiteral("pid_operadora"), operadora}, {QStringLiteral("pid_trimestre"), trimestre}};
}

class CompetenciaEditTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        OpenFreshDataFile();
        // Clears the key a previous test may have left in the shared session; otherwise a new
        // registration would start with another operator open.
        Abrir(QString(), QString());
    }

    // A new registration that passes every check: individual plans, ambulatorial and
    // hospital, 1,000 beneficiaries.
    static void Preencher(TCompetenciaEdit &edit, const QString &trimestre, const QString &registro = kRegistro,
                          const QString &cnpj = kCNPJ)
    {
        // Fills the model that Carregar has already prepared, so that call must come first.
        // Tipo_Plano and Tipo_Apontamento are not set and keep their defaults.
        TOperadoraModel &model = edit.Model();
        model.Id_Trimestre = trimestre;
        model.Id_Operadora = registro;
        model.CNPJ = cnpj;
        model.Nome = QStringLiteral("Saúde Boa Ltda");
        model.Quantidade_Beneficiarios = 1000;
        MarcarContratacao(model, 1, true);
        MarcarSegmentacao(model, 1, Ambulatorial, true);
        MarcarSegmentacao(model, 1, Hospitalar, true);
    }

    // Keeps the order of the alerts, so comparing the whole list checks their sequence and also
    // that there are no extra ones.
    static QStringList Textos(const TZNAlertList &alertas)
    {
        QStringList texts;
        for (const auto &alerta : alertas.GetAlertList())
            texts << alerta->FText;
        return texts;
    }

    // Stores a registration the way the program does, through Verificar and SalvarNovo, instead of
    // inserting rows. A failing check prints its alerts and ends this helper, not the calling
    // test.
    void Incluir(const QString &trimestre, const std::function<void(TOperadoraModel &)> &ajuste = {})
    {
        TCompetenciaEdit edit;
        edit.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
        Preencher(edit, trimestre);
        // Runs after the standard values and before the check, so a test can override any of them.
        // The default is an empty function, which would throw if it were called.
        if (ajuste)
            ajuste(edit.Model());
        ASSERT_TRUE(edit.Verificar()) << Textos(edit.Alertas()).join(QStringLiteral("\n")).toStdString();
        edit.SalvarNovo();
    }

    // One movement row under every contract type and segmentation the quarter has items for.
    static void Lancar(const QString &trimestre, int tipo, int segmentacao)
    {
        // Takes the first item by sequence for the one pair of contract type and segmentation
        // given, so the new row refers to an item the quarter really has. No item found stops the
        // helper before the insert.
        const QString item =
            ZNData::Scalar(
                QStringLiteral("select first 1 id_item from assistencial where id_operadora = :pid_operadora "
                               "and id_trimestre = :pid_trimestre and id_tipo_contratacao = :ptipo and "
                               "id_segmentacao = :pseg order by id_sequencia"),
                {{QStringLiteral("pid_operadora"), kRegistro},
                 {QStringLiteral("pid_trimestre"), trimestre},
                 {QStringLiteral("ptipo"), tipo},
                 {QStringLiteral("pseg"), segmentacao}})
                .toString();
        ASSERT_FALSE(item.isEmpty());
        // Records 3 events for the state SP, with the registration's own quarter also used as the
        // quarter of occurrence.
        ZNData::Execute(
            QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                           "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, total_evento_ocorrido) "
                           "values (:pid_operadora, :pid_trimestre, :ptipo, :pseg, :pid_trimestre, \"SP\", "
                           ":pitem, 3)"),
            {{QStringLiteral("pid_operadora"), kRegistro},
             {QStringLiteral("pid_trimestre"), trimestre},
             {QStringLiteral("ptipo"), tipo},
             {QStringLiteral("pseg"), segmentacao},
             {QStringLiteral("pitem"), item}});
    }

    // Counts the rows for kRegistro in one quarter. The extra condition is appended as it stands,
    // so it must begin with a space and "and".
    static qint64 Movimento(const QString &trimestre, const QString &extra = QString())
    {
        return Contar(QStringLiteral("select count(*) from assistencial_uf where id_operadora = :pid_operadora and "
                                     "id_trimestre = :pid_trimestre") +
                          extra,
                      Chave(kRegistro, trimestre));
    }
};

TEST_F(CompetenciaEditTest, ANewRegistrationStartsFromDefaultsInTheSubmittableQuarter)
{
    TCompetenciaEdit edit(QStringLiteral("novo"));
    // A day in February 2015 gives the last quarter that has ended: 201404.
    edit.Carregar(TSessao::Instance().Chave(), QDate(2015, 2, 10));
    EXPECT_FALSE(edit.Editando());
    EXPECT_EQ(edit.Model().Id_Trimestre, QStringLiteral("201404"));
    EXPECT_EQ(edit.Model().Tipo_Plano, kMedicoHospitalar);
    EXPECT_EQ(edit.Model().Tipo_Apontamento, kAgregadaNacional);
    EXPECT_EQ(edit.Model().Quantidade_Beneficiarios, 0);
}

// All six alerts come from a single call, so Verificar goes on after a failure instead of stopping
// at the first one.
TEST_F(CompetenciaEditTest, EveryFailedCheckAddsItsAlertInOrder)
{
    TCompetenciaEdit edit;
    edit.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
    TOperadoraModel &model = edit.Model();
    // For 00001 the right check digit is 9, as in kRegistro, so a 0 at the end is refused. The
    // alert shows the number masked, 00001-0.
    model.Id_Operadora = QStringLiteral("000010");
    model.CNPJ = QStringLiteral("11222333000182");
    model.Quantidade_Beneficiarios = -1;
    // Removes the default that Carregar set, without which the last alert of the list could not
    // appear. The name and the contract types are simply never filled in.
    model.Tipo_Apontamento.clear();
    EXPECT_FALSE(edit.Verificar());
    EXPECT_EQ(
        Textos(edit.Alertas()),
        QStringList({QStringLiteral("O Razão Social da Operadora não foi informada.\r\nRazão Social: "),
                     QStringLiteral("O Registro ANS informado não é válido\r\nRegistro ANS: 00001-0"),
                     QStringLiteral("O CNPJ informado não é válido.\r\nCNPJ: 11.222.333/0001-82"),
                     QStringLiteral("Quantidade de Beneficiários tem que ser maior ou igual a zero.\r\n"
                                    "Quantidade Beneficiários: -1"),
                     QStringLiteral("Você deve marcar ao menos uma forma de contratação.\r\nForma de contratação: "
                                    "Individual e Familiar, Coletivo Empresarial, Coletivo por Adesão"),
                     QStringLiteral("Informe o tipo de Apontamento.\r\nTipo Apontamento: ")}));
}

TEST_F(CompetenciaEditTest, ContractTypesWithoutSegmentationsAndOneWordNames)
{
    TCompetenciaEdit edit;
    edit.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
    Preencher(edit, QStringLiteral("201404"));
    TOperadoraModel &model = edit.Model();
    model.Nome = QStringLiteral("Saude");
    // Zero is refused here because the operator is not marked as not selling plans; with that mark
    // the same count is accepted in a later test.
    model.Quantidade_Beneficiarios = 0;
    // Type 2 without segmentations raises two alerts, one for having none and one for having no
    // medical one. Type 3 has a dental one and raises the second alert alone, and type 1 raises
    // none.
    MarcarContratacao(model, 2, true);  // no segmentation at all
    MarcarContratacao(model, 3, true);
    MarcarSegmentacao(model, 3, Odontologica, true);  // no medical one
    EXPECT_FALSE(edit.Verificar());
    const QString inicio = QStringLiteral("Você marcou a forma de contratação ");
    EXPECT_EQ(Textos(edit.Alertas()),
              QStringList({QStringLiteral("A Razão Social deve conter mais de uma palavra.\r\nRazão Social: Saude"),
                           QStringLiteral("Quantidade de Beneficiários tem que ser maior que zero.\r\n"
                                          "Quantidade de Beneficiários: 0"),
                           inicio + QStringLiteral("'Coletivo Empresarial', porém não informou a(s) Segmentaçõ(es) "
                                                   "para ela.\r\nSegmentação: "),
                           inicio + QStringLiteral("'Coletivo Empresarial', porém não informou nenhuma segmentação "
                                                   "Médico-Hospitalar.\r\nSegmentação: "),
                           inicio + QStringLiteral("'Coletivo por Adesão', porém não informou nenhuma segmentação "
                                                   "Médico-Hospitalar.\r\nSegmentação: ")}));
    // The list has four entries for a contract type whatever is marked: type 2 has none marked and
    // type 3 just one.
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo)
        EXPECT_EQ(Segmentacoes(model, tipo).size(), 4);
}

TEST_F(CompetenciaEditTest, ReportingKindThresholds)
{
    struct Case {
        const char *trimestre;
        int beneficiarios;
        bool aceito;
    };
    // The limit depends on the quarter: 60,000 beneficiaries are refused for 2011/04 but accepted
    // for 2012/01, where 100,000 are refused. The middle case writes its quarter with a slash, so
    // the rule must cope with both notations.
    const Case cases[] = {{"201104", 60000, false}, {"2012/01", 60000, true}, {"201201", 100000, false}};
    const QString alerta = QStringLiteral("Para esta quantidade de Beneficiários, o Tipo de Apontamento deve ser "
                                          "obrigatoriamente Por UF\r\nQuantidade de Beneficiários: ");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trimestre);
        TCompetenciaEdit edit;
        edit.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
        Preencher(edit, QString::fromLatin1(c.trimestre));
        edit.Model().Quantidade_Beneficiarios = c.beneficiarios;
        edit.Model().Tipo_Apontamento = QStringLiteral("AGREGADA-NACIONAL");
        EXPECT_EQ(edit.Verificar(), c.aceito);
        EXPECT_EQ(Textos(edit.Alertas()),
                  c.aceito ? QStringList() : QStringList({alerta + QString::number(c.beneficiarios)}));
        // With reporting by state the same count passes, so it is the combination that was
        // refused. The second Verificar on the same object also shows that an earlier refusal does
        // not stick.
        edit.Model().Tipo_Apontamento = kPorUF;
        EXPECT_TRUE(edit.Verificar());
    }
}

TEST_F(CompetenciaEditTest, DuplicateRegistrationAndDuplicateCNPJAreRefusedWithMaskedValues)
{
    Incluir(QStringLiteral("201404"));
    {
        TCompetenciaEdit edit;
        edit.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
        // The slash must not hide the duplicate: 2014/04 is the stored 201404. The CNPJ is the
        // same too, yet a single alert is expected, so a repeated registration is not reported a
        // second time through its CNPJ.
        Preencher(edit, QStringLiteral("2014/04"));
        EXPECT_FALSE(edit.Verificar());
        EXPECT_EQ(Textos(edit.Alertas()),
                  QStringList({QStringLiteral("A Operadora e o Trimestre informados já existem."
                                              "\r\nOperadora: 00001-9      Trimestre: 2014/04")}));
    }
    {
        TCompetenciaEdit edit;
        edit.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
        // Another valid registration with the same CNPJ in the same quarter, which leaves the CNPJ
        // as the only duplicate.
        Preencher(edit, QStringLiteral("201404"), QStringLiteral("100005"));
        EXPECT_FALSE(edit.Verificar());
        EXPECT_EQ(Textos(edit.Alertas()),
                  QStringList({QStringLiteral("O CNPJ e o Trimestre informado já existem.\r\n"
                                              "CNPJ: 11.222.333/0001-81      Trimestre: 2014/04")}));
    }
    TCompetenciaEdit outroTrimestre;
    outroTrimestre.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
    // The same pair of registration and CNPJ passes in 201403, where nothing is stored: the CNPJ
    // has to be unique within a quarter, not across all of them.
    Preencher(outroTrimestre, QStringLiteral("201403"), QStringLiteral("100005"));
    EXPECT_TRUE(outroTrimestre.Verificar());
}

TEST_F(CompetenciaEditTest, NotSellingWithZeroBeneficiariesSavesTheRegistrationAndItsStructure)
{
    TCompetenciaEdit edit;
    edit.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
    Preencher(edit, QStringLiteral("201404"));
    edit.Model().Quantidade_Beneficiarios = 0;
    edit.Model().Nao_Comercializa_Plano = 1;
    // Individual plans were marked by Preencher; this call clears what does not go with an
    // operator that sells nothing, and must come before the check and the save so that the cleared
    // values are stored.
    edit.AplicarHabilitacao();
    ASSERT_TRUE(edit.Verificar());
    edit.SalvarNovo();

    const std::optional<TOperadoraModel> saved = TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Nao_Comercializa_Plano, 1);
    EXPECT_EQ(saved->Individual_Familiar, 0);
    // One letter for each of the four segmentations, S for marked and N for not marked.
    EXPECT_EQ(saved->Individual_Familiar_Segmentacao, QStringLiteral("NNNN"));
    EXPECT_EQ(saved->Coletivo_Empresarial_Segmentaca, QStringLiteral("NNNN"));
    EXPECT_EQ(saved->Coletivo_Por_Adesao_Segmentacao, QStringLiteral("NNNN"));
    // The full set of 504 item rows is created even though no contract type is marked, so the
    // structure does not depend on the choices made.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial where id_operadora = :pid_operadora and "
                                    "id_trimestre = :pid_trimestre"),
                     Chave(kRegistro, QStringLiteral("201404"))),
              504);
}

TEST_F(CompetenciaEditTest, TypingAKnownRegistrationCopiesItsLatestQuarter)
{
    // The two quarters differ in count, name and contract types, so the values copied below show
    // which of them was used: 20 beneficiaries means 201403.
    Incluir(QStringLiteral("201402"), [](TOperadoraModel &model) { model.Quantidade_Beneficiarios = 10; });
    Incluir(QStringLiteral("201403"), [](TOperadoraModel &model) {
        model.Quantidade_Beneficiarios = 20;
        model.Nome = QStringLiteral("Saúde Melhor SA");
        MarcarContratacao(model, 3, true);
        MarcarSegmentacao(model, 3, Odontologica, true);
        MarcarSegmentacao(model, 3, HospitalarObstetricia, true);
    });
    TCompetenciaEdit edit;
    edit.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
    // Short input is padded with zeros to six digits, 19 becoming 000019, before the operator is
    // looked up.
    edit.InformarRegistro(QStringLiteral("19"));
    const TOperadoraModel &model = edit.Model();
    EXPECT_EQ(model.Id_Operadora, kRegistro);
    // The data comes from 201403 but the quarter does not: it stays at the default for the date
    // given to Carregar.
    EXPECT_EQ(model.Id_Trimestre, QStringLiteral("201404"));
    EXPECT_EQ(model.Nome, QStringLiteral("Saúde Melhor SA"));
    EXPECT_EQ(model.CNPJ, kCNPJ);
    EXPECT_EQ(model.Quantidade_Beneficiarios, 20);
    EXPECT_EQ(model.Coletivo_Por_Adesao, 1);
    // The letters follow the order of the segmentations: hospital with obstetrics is the third and
    // dental the fourth, hence NNSS.
    EXPECT_EQ(model.Coletivo_Por_Adesao_Segmentacao, QStringLiteral("NNSS"));

    TCompetenciaEdit desconhecida;
    desconhecida.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
    // Input without digits becomes 000000. No operator is found for it, and the name stays empty
    // instead of failing.
    desconhecida.InformarRegistro(QStringLiteral("abc"));
    EXPECT_EQ(desconhecida.Model().Id_Operadora, QStringLiteral("000000"));
    EXPECT_TRUE(desconhecida.Model().Nome.isEmpty());
}

TEST_F(CompetenciaEditTest, TheSecondQuarterOf2010FallsBackToTheFirstForANewOperator)
{
    TCompetenciaEdit edit;
    edit.Carregar(TSessao::Instance().Chave(), QDate(2010, 7, 1));
    // Checked first, because the step back to 201001 means something only if the date really gave
    // the second quarter. The change comes from InformarRegistro when nothing is stored for the
    // operator.
    ASSERT_EQ(edit.Model().Id_Trimestre, QStringLiteral("201002"));
    edit.InformarRegistro(kRegistro);
    EXPECT_EQ(edit.Model().Id_Trimestre, QStringLiteral("201001"));
}

TEST_F(CompetenciaEditTest, EditingWithoutMovementNeedsNoQuestion)
{
    Incluir(QStringLiteral("201404"));
    // Must come before Carregar, which takes the registration to edit from the session's key; no
    // date is passed because the quarter is already known.
    Abrir(kRegistro, QStringLiteral("201404"));
    TCompetenciaEdit edit(QStringLiteral("EDITAR"));
    edit.Carregar(TSessao::Instance().Chave());
    ASSERT_TRUE(edit.Editando());
    // Both the reporting kind and the contract types change, each of which asks for confirmation
    // in later tests. Without movement there is nothing to lose, so no question is due.
    edit.Model().Tipo_Apontamento = kPorUF;
    MarcarContratacao(edit.Model(), 1, false);
    MarcarContratacao(edit.Model(), 2, true);
    MarcarSegmentacao(edit.Model(), 2, Ambulatorial, true);
    edit.AplicarHabilitacao();
    ASSERT_TRUE(edit.Verificar());
    const TAlteracaoRegistro alteracao = edit.AnalisarAlteracao();
    EXPECT_FALSE(alteracao.PrecisaConfirmar());
    int recalculos = 0;
    // The callback counts its calls and would return true. It must not run at all here, as there
    // are no totals to rebuild.
    ASSERT_TRUE(edit.SalvarAlteracao(alteracao, [&] { return ++recalculos > 0; }));
    EXPECT_EQ(recalculos, 0);
    const std::optional<TOperadoraModel> saved = TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Tipo_Apontamento, kPorUF);
    EXPECT_EQ(saved->Individual_Familiar, 0);
    EXPECT_EQ(saved->Coletivo_Empresarial_Segmentaca, QStringLiteral("SNNN"));
}

TEST_F(CompetenciaEditTest, UncheckingColetivoEmpresarialDeletesOnlyThatMovementAndRecalculates)
{
    Incluir(QStringLiteral("201404"), [](TOperadoraModel &model) {
        MarcarContratacao(model, 2, true);
        MarcarSegmentacao(model, 2, Ambulatorial, true);
    });
    // Two rows belong to contract type 1 and one to type 2, so deleting too much or too little
    // changes the counts below.
    Lancar(QStringLiteral("201404"), 1, Ambulatorial);
    Lancar(QStringLiteral("201404"), 1, Hospitalar);
    Lancar(QStringLiteral("201404"), 2, Ambulatorial);
    Abrir(kRegistro, QStringLiteral("201404"));

    TCompetenciaEdit edit(QStringLiteral("EDITAR"));
    edit.Carregar(TSessao::Instance().Chave());
    MarcarContratacao(edit.Model(), 2, false);
    edit.AplicarHabilitacao();
    ASSERT_TRUE(edit.Verificar());
    const TAlteracaoRegistro alteracao = edit.AnalisarAlteracao();
    // The count covers all the movement of the quarter, not just the one row about to be deleted.
    EXPECT_EQ(alteracao.totalLancamentos, 3);
    ASSERT_TRUE(alteracao.PrecisaConfirmar());
    EXPECT_EQ(alteracao.Titulo(), QStringLiteral("Atenção"));
    EXPECT_EQ(alteracao.Pergunta(),
              QStringLiteral("Foram feitas alterações que podem causar a exclusão de Apontamentos."
                             "\r\n\r\nDesmarcou forma de Contratação Coletivo Empresarial.\r\n"
                             "\r\nConfirma ?"));
    int recalculos = 0;
    // Called during the save, after the deletion and before the outcome is final; its return value
    // decides whether the change is kept. The increment makes it return true and records the call.
    ASSERT_TRUE(edit.SalvarAlteracao(alteracao, [&] {
        // The recalculation already sees the movement without the removed contract type.
        EXPECT_EQ(Movimento(QStringLiteral("201404")), 2);
        return ++recalculos > 0;
    }));
    EXPECT_EQ(recalculos, 1);
    EXPECT_EQ(Movimento(QStringLiteral("201404"), QStringLiteral(" and id_tipo_contratacao = 2")), 0);
    EXPECT_EQ(Movimento(QStringLiteral("201404"), QStringLiteral(" and id_tipo_contratacao = 1")), 2);
    EXPECT_EQ(TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"))->Coletivo_Empresarial, 0);
    // The movement of the removed type is gone, but the item rows stay at 504, so the type can be
    // marked again later.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial where id_operadora = :pid_operadora and "
                                    "id_trimestre = :pid_trimestre"),
                     Chave(kRegistro, QStringLiteral("201404"))),
              504);
}

TEST_F(CompetenciaEditTest, TheRealRecalculationRebuildsTheTotalsOfWhatIsLeft)
{
    Incluir(QStringLiteral("201404"), [](TOperadoraModel &model) {
        MarcarContratacao(model, 2, true);
        MarcarSegmentacao(model, 2, Ambulatorial, true);
    });
    Lancar(QStringLiteral("201404"), 1, Ambulatorial);
    Lancar(QStringLiteral("201404"), 2, Ambulatorial);
    Abrir(kRegistro, QStringLiteral("201404"));
    TCompetenciaEdit edit(QStringLiteral("EDITAR"));
    edit.Carregar(TSessao::Instance().Chave());
    MarcarContratacao(edit.Model(), 2, false);
    edit.AplicarHabilitacao();
    ASSERT_TRUE(edit.Verificar());
    // Passes the program's own recalculation instead of a stub, built from the key of the session
    // opened above.
    ASSERT_TRUE(edit.SalvarAlteracao(edit.AnalisarAlteracao(),
                                     [] { return TRecalculaTotais(TSessao::Instance().Chave()).Recalcular(); }));
    // Ends after the equals sign so that the contract type can be appended as a digit. It sums the
    // totals held by the items, which the recalculation fills from the movement rows.
    const QString somaItens =
        QStringLiteral("select sum(total_evento_ocorrido) from assistencial where id_operadora = "
                       ":pid_operadora and id_trimestre = :pid_trimestre and id_tipo_contratacao = ");
    // Only a positive sum is required for type 1, where 3 events were entered; the exact value is
    // left open.
    EXPECT_GT(Contar(somaItens + QLatin1Char('1'), Chave(kRegistro, QStringLiteral("201404"))), 0);
    // Type 2 also had 3 events entered, but they were deleted before the recalculation, so nothing
    // may be left in its totals.
    EXPECT_EQ(Contar(somaItens + QLatin1Char('2'), Chave(kRegistro, QStringLiteral("201404"))), 0);
    EXPECT_EQ(Movimento(QStringLiteral("201404"), QStringLiteral(" and id_tipo_contratacao = 2")), 0);
}

TEST_F(CompetenciaEditTest, RemovedSegmentationsAreListedAndOnlyTheirMovementGoes)
{
    Incluir(QStringLiteral("201404"), [](TOperadoraModel &model) {
        MarcarContratacao(model, 3, true);
        MarcarSegmentacao(model, 3, Ambulatorial, true);
        MarcarSegmentacao(model, 3, HospitalarObstetricia, true);
        MarcarSegmentacao(model, 3, Odontologica, true);
    });
    // Four rows, one in each pair of type and segmentation used. Two of the pairs are unmarked
    // below, so exactly two rows must survive.
    Lancar(QStringLiteral("201404"), 1, Ambulatorial);
    Lancar(QStringLiteral("201404"), 1, Hospitalar);
    Lancar(QStringLiteral("201404"), 3, Ambulatorial);
    Lancar(QStringLiteral("201404"), 3, Odontologica);
    Abrir(kRegistro, QStringLiteral("201404"));

    TCompetenciaEdit edit(QStringLiteral("EDITAR"));
    edit.Carregar(TSessao::Instance().Chave());
    MarcarSegmentacao(edit.Model(), 1, Hospitalar, false);
    MarcarSegmentacao(edit.Model(), 3, Ambulatorial, false);
    ASSERT_TRUE(edit.Verificar());
    const TAlteracaoRegistro alteracao = edit.AnalisarAlteracao();
    // Contract types that stay marked are not mentioned; a line appears for each removed
    // segmentation, ordered by contract type.
    EXPECT_EQ(alteracao.linhas, QStringList({QStringLiteral("Desmarcou segmentação Individual Familiar -> Hospitalar."),
                                             QStringLiteral("Desmarcou a segmentacao Coletivo por Adesão -> "
                                                            "Ambulatorial.")}));
    ASSERT_TRUE(edit.SalvarAlteracao(alteracao, [] { return true; }));
    EXPECT_EQ(Movimento(QStringLiteral("201404")), 2);
    // Ambulatorial is removed from type 3 but kept in type 1, so this row proves that the deletion
    // looks at the pair and not at the segmentation alone.
    EXPECT_EQ(
        Movimento(QStringLiteral("201404"), QStringLiteral(" and id_tipo_contratacao = 1 and id_segmentacao = 1")), 1);
    EXPECT_EQ(
        Movimento(QStringLiteral("201404"), QStringLiteral(" and id_tipo_contratacao = 3 and id_segmentacao = 4")), 1);
}

TEST_F(CompetenciaEditTest, ACancelledRecalculationLeavesEverythingAsItWas)
{
    Incluir(QStringLiteral("201404"), [](TOperadoraModel &model) {
        MarcarContratacao(model, 2, true);
        MarcarSegmentacao(model, 2, Ambulatorial, true);
    });
    Lancar(QStringLiteral("201404"), 2, Ambulatorial);
    Abrir(kRegistro, QStringLiteral("201404"));
    TCompetenciaEdit edit(QStringLiteral("EDITAR"));
    edit.Carregar(TSessao::Instance().Chave());
    MarcarContratacao(edit.Model(), 2, false);
    edit.AplicarHabilitacao();
    ASSERT_TRUE(edit.Verificar());
    // The deletion has already happened when the callback runs, so a false from it must undo that
    // as well as skip saving the registration. The two checks below cover both halves.
    EXPECT_FALSE(edit.SalvarAlteracao(edit.AnalisarAlteracao(), [] { return false; }));
    EXPECT_EQ(Movimento(QStringLiteral("201404")), 1);
    EXPECT_EQ(TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"))->Coletivo_Empresarial, 1);
}

TEST_F(CompetenciaEditTest, AChangedReportingKindRebuildsTheQuarter)
{
    Incluir(QStringLiteral("201404"));
    Lancar(QStringLiteral("201404"), 1, Ambulatorial);
    Abrir(kRegistro, QStringLiteral("201404"));
    TCompetenciaEdit edit(QStringLiteral("EDITAR"));
    edit.Carregar(TSessao::Instance().Chave());
    edit.Model().Tipo_Apontamento = kPorUF;
    MarcarContratacao(edit.Model(), 1, false);  // not listed: the rebuild discards everything anyway
    MarcarContratacao(edit.Model(), 2, true);
    MarcarSegmentacao(edit.Model(), 2, Ambulatorial, true);
    edit.AplicarHabilitacao();
    ASSERT_TRUE(edit.Verificar());
    // Two changes are pending, but the question mentions the reporting kind alone, because that
    // change discards the whole movement anyway.
    const TAlteracaoRegistro alteracao = edit.AnalisarAlteracao();
    ASSERT_TRUE(alteracao.PrecisaConfirmar());
    EXPECT_EQ(alteracao.Titulo(), QStringLiteral("Alteração do Tipo de Apontamento"));
    EXPECT_EQ(alteracao.Pergunta(),
              QStringLiteral("Você alterou o tipo de Apontamento.\r\n\r\nAnterior: Agregada-nacional\r\nAtual: POR UF"
                             "\r\n\r\nTodos as ocorrências apontadadas anteriormente serão excluídas. Confirma ?"));
    // An empty function is enough: on this path the quarter is rebuilt without movement, and the
    // callback is not used. Calling it would throw.
    ASSERT_TRUE(edit.SalvarAlteracao(alteracao, {}));
    EXPECT_EQ(Movimento(QStringLiteral("201404")), 0);
    EXPECT_EQ(TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"))->Tipo_Apontamento, kPorUF);
}

TEST_F(CompetenciaEditTest, BeneficiariesSetTheReportingKindOnlyWhileEditing)
{
    Incluir(QStringLiteral("201404"));
    TCompetenciaEdit novo;
    novo.Carregar(TSessao::Instance().Chave(), QDate(2014, 12, 10));
    // High enough to require reporting by state, yet a new registration keeps the kind it has; for
    // it, the mismatch is left to Verificar.
    novo.Model().Quantidade_Beneficiarios = 200000;
    novo.AjustarTipoApontamento();
    EXPECT_EQ(novo.Model().Tipo_Apontamento, kAgregadaNacional);

    Abrir(kRegistro, QStringLiteral("201404"));
    TCompetenciaEdit edit(QStringLiteral("EDITAR"));
    edit.Carregar(TSessao::Instance().Chave());
    edit.Model().Quantidade_Beneficiarios = 200000;
    edit.AjustarTipoApontamento();
    EXPECT_EQ(edit.Model().Tipo_Apontamento, kPorUF);
    // The adjustment works in both directions: once the count falls to 10, the kind returns to the
    // national one.
    edit.Model().Quantidade_Beneficiarios = 10;
    edit.AjustarTipoApontamento();
    EXPECT_EQ(edit.Model().Tipo_Apontamento, kAgregadaNacional);
}

}  // namespace
