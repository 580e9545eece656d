/*
 * Drives the form for an operator and quarter through its widgets, then checks the model behind
 * it, the message boxes and the rows in the data file. A test either leaves the session empty for
 * a new registration, or registers and opens one and sets the edit action before Preparar loads
 * it. Message boxes and modal dialogs run inside click(), so the seam gets its answer or handler
 * beforehand, and what was shown is read afterwards. Movement means rows in assistencial_uf; the
 * structure it is copied from is in assistencial.
 */
#include "OperatorsUiSupport.h"
#include "framework_ui/FormShape.h"

#include "db/OperadoraDAL.h"
#include "db/ZNData.h"
#include "framework/ui/ZNFrmAlertList.h"
#include "operators/CompetenciaEdit.h"
#include "operators/ui/CompetenciaEditView.h"
#include "db/ui/FrmPesquisa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace vela;
using namespace vela::RegrasOperadora;

namespace {

// The stored form, six digits without the dash; the form shows the same number as 00001-9.
const QString kRegistro = QStringLiteral("000019");

// Movimento and Lancar have operator 000019 and quarter 201404 written into their SQL, and
// Preencher fills in the same key. Tests that use another registration cannot rely on them.
class CompetenciaEditViewTest : public test::OperatorScreenTest {
protected:
    // The enabled state of the twelve segmentation boxes, one "1"/"0" per box, per contract type.
    static QStringList Habilitadas(const TCompetenciaEditView &view)
    {
        // The position in each text is the segmentation number, so "0001" means that just
        // Odontologica can be used.
        QStringList rows;
        for (int tipo = 1; tipo <= 3; ++tipo) {
            QString row;
            for (int seg = 1; seg <= 4; ++seg)
                row += view.Segmentacao(tipo, seg)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            rows << row;
        }
        return rows;
    }

    // A new registration that passes every check.
    static void Preencher(TCompetenciaEditView &view)
    {
        // setText does not emit editingFinished, so the signal is sent by hand; the form needs it
        // to take the number over into the model.
        view.Registro()->setText(QStringLiteral("00001-9"));
        emit view.Registro()->editingFinished();
        view.CNPJ()->setText(QStringLiteral("11.222.333/0001-81"));
        view.Nome()->setText(QStringLiteral("Saude Boa Ltda"));
        view.Beneficiarios()->setValue(1000);
        view.Trimestre()->setCurrentText(QStringLiteral("2014/04"));
        // The contract type has to come first. Its segmentation boxes start disabled, and click()
        // on a disabled box does nothing.
        view.Contratacao(1)->click();
        view.Segmentacao(1, Ambulatorial)->click();
    }

    // Counts the occurrences recorded for one contract type, to tell which ones a save discarded.
    static qint64 Movimento(int tipo)
    {
        return Contar(QStringLiteral("select count(*) from assistencial_uf where id_operadora = \"000019\" and "
                                     "id_trimestre = \"201404\" and id_tipo_contratacao = :ptipo"),
                      {{QStringLiteral("ptipo"), tipo}});
    }

    // Records one occurrence by copying the key of an existing item that accepts entries, so the
    // registration must have been created with its structure. The item comes from segmentation 1.
    static void Lancar(int tipo)
    {
        ZNData::Execute(
            QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                           "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, total_evento_ocorrido) "
                           "select first 1 id_operadora, id_trimestre, id_tipo_contratacao, id_segmentacao, "
                           "id_trimestre, \"SP\", id_item, 3 from assistencial where id_operadora = "
                           "\"000019\" and id_trimestre = \"201404\" and id_tipo_contratacao = :ptipo and "
                           "id_segmentacao = 1 and aceita_apontamento = 1"),
            {{QStringLiteral("ptipo"), tipo}});
        // If no item matched, the insert adds nothing and raises no error, so the count is checked
        // here. The assertion leaves this helper only; the calling test goes on.
        ASSERT_EQ(Movimento(tipo), 1);
    }
};

TEST_F(CompetenciaEditViewTest, ANewRegistrationStartsEmptyWithItsControlsAndHints)
{
    TCompetenciaEditView view;
    view.Preparar();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Nova Operadora e Trimestre"));
    EXPECT_TRUE(view.Carregou());
    EXPECT_FALSE(view.Registro()->isReadOnly());
    // The view has not been shown, so isVisible() would be false for all its children. isHidden()
    // tells whether the button itself was hidden.
    EXPECT_FALSE(view.BotaoPesquisa()->isHidden());
    EXPECT_TRUE(view.Trimestre()->isEnabled());
    // Four quarters for each of the 21 years from 2010 to 2030 make 84 entries, indexed 0 to 83.
    EXPECT_EQ(view.Trimestre()->count(), 84);
    EXPECT_EQ(view.Trimestre()->itemText(0), QStringLiteral("2010/01"));
    EXPECT_EQ(view.Trimestre()->itemText(83), QStringLiteral("2030/04"));
    EXPECT_EQ(view.TipoPlano()->currentText(), kMedicoHospitalar);
    // No contract type yet: every segmentation box is disabled.
    EXPECT_EQ(Habilitadas(view), QStringList({QStringLiteral("0000"), QStringLiteral("0000"), QStringLiteral("0000")}));
    EXPECT_TRUE(view.Contratacao(1)->isEnabled());
    EXPECT_EQ(view.Segmentacao(3, HospitalarObstetricia)->objectName(),
              QStringLiteral("chk_coletivo_adesao_hospitalar_obstetricia"));
    EXPECT_EQ(view.Dica(0)->property("hintTitle").toString(), QStringLiteral("Tipo Apontamento"));
    EXPECT_EQ(view.Dica(1)->property("hintTitle").toString(), QStringLiteral("Ativa, porém não comercializando Plano"));
    EXPECT_EQ(
        view.Dica(2)->property("hintText").toString(),
        QStringLiteral("Indica quando a prestação do serviço foi reconhecida,  pode ser igual ou  <br>diferente do "
                       "Trimestre de Ocorrência que é quando ocorreu o fato"));
    // Checking a contract type enables its row, so that the saved picture shows boxes in use.
    view.Contratacao(1)->click();
    view.Segmentacao(1, Hospitalar)->click();
    test::SalvarTela(view, QStringLiteral("TCompetenciaEditView"));
}

// Tab walks the identification top-down, then the contract grid row by row; every caption
// names its field (the search button is skipped when editing, where it is hidden).
TEST_F(CompetenciaEditViewTest, TabOrderAndCaptionsOfTheFields)
{
    Registrar(kRegistro, QStringLiteral("201404"), QStringLiteral("Saude Boa Ltda"));
    // The registration is opened before the loop because the editing pass loads it from the
    // session.
    Abrir(kRegistro, QStringLiteral("201404"));
    const std::pair<const char *, const char *> linhas[] = {{"dbckIndividual_familiar", "Individual_familiar"},
                                                            {"dbckColetivo_empresarial", "coletivo_empresarial"},
                                                            {"dbckColetivo_por_Adesao", "coletivo_adesao"}};
    QStringList contratos;
    // Builds each row as it is walked, the contract type and then its four boxes. The last row,
    // for instance, gives dbckColetivo_por_Adesao, then chk_coletivo_adesao_ambulatorial and so
    // on.
    for (const auto &[contratacao, prefixo] : linhas) {
        contratos << QString::fromLatin1(contratacao);
        for (const char *seg : {"ambulatorial", "hospitalar", "hospitalar_obstetricia", "odontologica"})
            contratos << QStringLiteral("chk_") + QString::fromLatin1(prefixo) + QLatin1Char('_') +
                             QString::fromLatin1(seg);
    }
    const QStringList rotulos = {QStringLiteral("Registro na ANS: -> dbeId_Operadora"),
                                 QStringLiteral("CNPJ: -> dbeCNPJ"),
                                 QStringLiteral("Razão Social: -> dbeNome"),
                                 QStringLiteral("Quantidade Beneficiários: -> dbeQuantidade_Beneficiarios"),
                                 QStringLiteral("Tipo Plano Assistência: -> dbcTipoPlanoAssistencia"),
                                 QStringLiteral("Tipo Apontamento: -> cbTipoApontamento"),
                                 QStringLiteral("Trimestre Reconhecimento: -> cbTrimestre")};
    // Both modes must give the same order and captions, apart from the search button.
    for (const bool editar : {false, true}) {
        TCompetenciaEditView view;
        if (editar)
            view.SetAction(QStringLiteral("EDITAR"));
        view.Preparar();
        view.show();
        QStringList esperado = {QStringLiteral("btnOK"), QStringLiteral("btnCancelar"),
                                QStringLiteral("dbeId_Operadora")};
        if (!editar)
            esperado << QStringLiteral("btnPesquisa");
        // qt_spinbox_lineedit is the name Qt gives to the editor inside a QSpinBox. It is a widget
        // of its own, so it follows the spin box in the chain.
        esperado << QStringLiteral("dbeCNPJ") << QStringLiteral("dbeNome")
                 << QStringLiteral("dbeQuantidade_Beneficiarios") << QStringLiteral("qt_spinbox_lineedit")
                 << QStringLiteral("dbcTipoPlanoAssistencia") << QStringLiteral("cbTipoApontamento")
                 << QStringLiteral("cbTrimestre") << QStringLiteral("dbckNao_Comercializa_Plano") << contratos;
        EXPECT_EQ(test::CadeiaFoco(view), esperado) << "editar=" << editar;
        EXPECT_EQ(test::Rotulos(view), rotulos);
        EXPECT_EQ(view.BotaoPesquisa()->accessibleName(), QStringLiteral("Pesquisar"));
        EXPECT_EQ(view.Segmentacao(2, Hospitalar)->accessibleName(),
                  QStringLiteral("Coletivo Empresarial - Hospitalar"));
    }
}

TEST_F(CompetenciaEditViewTest, EnablingRulesFollowContractTypesPlanAndNotSelling)
{
    TCompetenciaEditView view;
    view.Preparar();
    // Types 1 and 3 are chosen and 2 is left out, so a rule applied to the wrong row would show in
    // the middle text.
    view.Contratacao(1)->click();
    view.Contratacao(3)->click();
    EXPECT_EQ(Habilitadas(view), QStringList({QStringLiteral("1111"), QStringLiteral("0000"), QStringLiteral("1111")}));
    view.Segmentacao(1, Ambulatorial)->click();
    view.Segmentacao(3, Odontologica)->click();

    // Exclusively dental: only the dental boxes stay, and the others are cleared.
    view.TipoPlano()->setCurrentText(kExclusivamenteOdontologica);
    EXPECT_EQ(Habilitadas(view), QStringList({QStringLiteral("0001"), QStringLiteral("0000"), QStringLiteral("0001")}));
    EXPECT_FALSE(view.Segmentacao(1, Ambulatorial)->isChecked());
    // The dental mark has to survive the plan change. Just the boxes that the new plan rules out
    // are cleared.
    EXPECT_TRUE(view.Segmentacao(3, Odontologica)->isChecked());
    view.TipoPlano()->setCurrentText(kMedicoHospitalar);
    EXPECT_EQ(Habilitadas(view), QStringList({QStringLiteral("1111"), QStringLiteral("0000"), QStringLiteral("1111")}));

    // Unchecking a contract type clears and disables its boxes.
    view.Contratacao(3)->click();
    EXPECT_EQ(Habilitadas(view), QStringList({QStringLiteral("1111"), QStringLiteral("0000"), QStringLiteral("0000")}));
    // This is the mark that outlived the plan change; it goes now because its contract type was
    // unchecked.
    EXPECT_FALSE(view.Segmentacao(3, Odontologica)->isChecked());

    // Not selling clears and disables every contract type and segmentation.
    view.NaoComercializa()->click();
    for (int tipo = 1; tipo <= 3; ++tipo) {
        EXPECT_FALSE(view.Contratacao(tipo)->isEnabled());
        EXPECT_FALSE(view.Contratacao(tipo)->isChecked());
    }
    EXPECT_EQ(Habilitadas(view), QStringList({QStringLiteral("0000"), QStringLiteral("0000"), QStringLiteral("0000")}));
    // The second click turns the option off again. The boxes become usable, but type 1, which had
    // been checked earlier, stays at 0: what was cleared is not restored.
    view.NaoComercializa()->click();
    EXPECT_TRUE(view.Contratacao(2)->isEnabled());
    EXPECT_EQ(view.Edit().Model().Individual_Familiar, 0);
}

TEST_F(CompetenciaEditViewTest, HospitalAndObstetricsWarnOnceLoadedAndExcludeEachOther)
{
    TCompetenciaEditView view;
    view.Preparar();
    view.Contratacao(2)->click();
    view.Segmentacao(2, Hospitalar)->click();
    // The first mark displaces nothing, so no warning may appear yet.
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty());
    view.Segmentacao(2, HospitalarObstetricia)->click();
    // Stops the test if no message came, because front() on an empty list is not allowed.
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().front().caption, QStringLiteral("Hospitalar x Hospitalar Obstetrícia"));
    EXPECT_EQ(TZNDialogSeam::Messages().front().text, MensagemHospitalarObstetricia());
    EXPECT_FALSE(view.Segmentacao(2, Hospitalar)->isChecked());
    EXPECT_TRUE(view.Segmentacao(2, HospitalarObstetricia)->isChecked());
    // The model must follow the boxes. Position 2 was cleared and position 3 set, which gives
    // NNSN.
    EXPECT_EQ(view.Edit().Model().Coletivo_Empresarial_Segmentaca, QStringLiteral("NNSN"));
}

TEST_F(CompetenciaEditViewTest, AFailedSaveListsEveryAlertAndKeepsTheDialogOpen)
{
    TCompetenciaEditView view;
    view.Preparar();
    view.show();
    // Differs from the accepted 00001-9 in the last digit alone. With a one-word name, a contract
    // type without segmentation and the fields left empty, this gives six alerts.
    view.Registro()->setText(QStringLiteral("00001-8"));
    view.Nome()->setText(QStringLiteral("Solitaria"));
    view.Contratacao(2)->click();
    // Gathers the texts that the alert grid shows. Cells break lines with a plain newline while
    // the alerts hold a carriage return as well, so it is put back before the comparison.
    QStringList linhas;
    QString titulo;
    // Installed before the click, since the save runs the alert dialog and waits for it. The value
    // returned stands for the user's answer.
    TZNDialogSeam::SetDialogHandler([&](QDialog &dialog) {
        // The cast is not checked at run time. It holds because the alert list is the one dialog
        // this save opens, which the recorded dialog names confirm after the click.
        auto &alertas = static_cast<TZNFrmAlertList &>(dialog);
        alertas.show();
        titulo = alertas.windowTitle();
        // The description column: the one whose cells hold text on every row.
        for (int row = 0; row < alertas.Grid()->rowCount(); ++row)
            for (int column = 0; column < alertas.Grid()->columnCount(); ++column)
                if (QTableWidgetItem *item = alertas.Grid()->item(row, column);
                    item && !alertas.Grid()->isColumnHidden(column) && item->text().size() > 1)
                    linhas << item->text().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // With alerts of this kind the user cannot carry on regardless; going back to the form is
        // the way out.
        EXPECT_FALSE(alertas.ButtonContinuar()->isEnabled());
        test::SalvarTela(alertas, QStringLiteral("TCompetenciaEditView_alertas"));
        return int(QDialog::Rejected);
    });
    view.ButtonOK()->click();
    EXPECT_EQ(TZNDialogSeam::Dialogs(), QStringList({QStringLiteral("TZNFrmAlertList")}));
    EXPECT_EQ(titulo, QStringLiteral("Informações inválidas"));
    QStringList esperadas;
    // Takes the expected lines from the edit object, so the grid has to show each alert in the
    // same order. The two fixed texts checked further down pin the wording.
    for (const auto &alerta : view.Edit().Alertas().GetAlertList())
        esperadas << alerta->FText;
    EXPECT_EQ(esperadas.size(), 6) << esperadas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas, esperadas);
    EXPECT_TRUE(esperadas.contains(QStringLiteral("A Razão Social deve conter mais de uma palavra.\r\nRazão Social: "
                                                  "Solitaria")));
    EXPECT_TRUE(esperadas.contains(QStringLiteral("O Registro ANS informado não é válido\r\nRegistro ANS: 00001-8")));
    // Visibility is the real evidence here, as result() is also Rejected in a dialog that was
    // never closed.
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.result(), QDialog::Rejected);
    // Validation comes before writing, so a refused save leaves no row behind.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from operadora")), 0);
}

TEST_F(CompetenciaEditViewTest, SavingANewRegistrationCreatesItsStructure)
{
    TCompetenciaEditView view;
    view.Preparar();
    view.show();
    Preencher(view);
    view.ButtonOK()->click();
    // A dialog here would be an alert list; its name is printed to show why the save stopped.
    EXPECT_TRUE(TZNDialogSeam::Dialogs().isEmpty()) << TZNDialogSeam::Dialogs().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    const std::optional<TOperadoraModel> saved = TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"));
    ASSERT_TRUE(saved.has_value());
    // The mask is removed on saving, so 11.222.333/0001-81 is stored as fourteen digits.
    EXPECT_EQ(saved->CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(saved->Nome, QStringLiteral("Saude Boa Ltda"));
    EXPECT_EQ(saved->Quantidade_Beneficiarios, 1000);
    EXPECT_EQ(saved->Tipo_Apontamento, kAgregadaNacional);
    EXPECT_EQ(saved->Individual_Familiar, 1);
    EXPECT_EQ(saved->Individual_Familiar_Segmentacao, QStringLiteral("SNNN"));
    // Contract types that were not chosen are saved as four N, not as an empty text.
    EXPECT_EQ(saved->Coletivo_Empresarial_Segmentaca, QStringLiteral("NNNN"));
    // Saving a new registration also builds the quarter's item structure, without which no
    // occurrence could be recorded.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial where id_operadora = \"000019\"")), 504);
}

TEST_F(CompetenciaEditViewTest, TheLookUpFillsTheRegistrationFromTheOperatorsLatestQuarter)
{
    // The two operators are picked so that name order and number order disagree: Dente Feliz comes
    // first by name but has the higher number. Selecting row 0 therefore tests the sort order too.
    Registrar(QStringLiteral("100005"), QStringLiteral("201304"), QStringLiteral("Dente Feliz Ltda"), false,
              QStringLiteral("11444777000161"));
    Registrar(QStringLiteral("000019"), QStringLiteral("201401"), QStringLiteral("Saude Boa Ltda"));
    TCompetenciaEditView view;
    view.Preparar();
    view.show();
    TZNDialogSeam::SetDialogHandler([](QDialog &dialog) {
        auto &pesquisa = static_cast<TfrmPesquisa &>(dialog);
        pesquisa.show();
        EXPECT_EQ(pesquisa.windowTitle(), QStringLiteral("Pesquisar - Operadora"));
        EXPECT_EQ(pesquisa.Status()->text(), QStringLiteral("2"));
        // Ordered by name: "Dente Feliz" first.
        pesquisa.Grid()->selectRow(0);
        test::SalvarTela(pesquisa, QStringLiteral("TfrmPesquisa"));
        // The choice is made with the Return key, as a user would do it.
        QTest::keyClick(pesquisa.Grid(), Qt::Key_Return);
        // Passes on the dialog's own result, so if the key press had not accepted the choice, the
        // form would stay unfilled and the checks below would fail.
        return pesquisa.result();
    });
    view.BotaoPesquisa()->click();
    EXPECT_EQ(view.Registro()->text(), QStringLiteral("10000-5"));
    EXPECT_EQ(view.Nome()->text(), QStringLiteral("Dente Feliz Ltda"));
    EXPECT_EQ(view.CNPJ()->text(), QStringLiteral("11.444.777/0001-61"));
    // The look-up brings the contract type and its segmentation along with the name, and the
    // enabling rules have to run again or the marked box would stay locked.
    EXPECT_TRUE(view.Contratacao(1)->isChecked());
    EXPECT_TRUE(view.Segmentacao(1, Ambulatorial)->isChecked());
    EXPECT_TRUE(view.Segmentacao(1, Ambulatorial)->isEnabled());
}

TEST_F(CompetenciaEditViewTest, EditingLocksTheKeyAndAsksBeforeDiscardingMovement)
{
    Registrar(kRegistro, QStringLiteral("201404"), QStringLiteral("Saude Boa Ltda"), true);
    // Adds the second contract type straight in the table. There is no condition because this file
    // holds a single registration.
    ZNData::Execute(QStringLiteral("update operadora set coletivo_empresarial = 1, coletivo_empresarial_segmentaca = "
                                   "\"SNNN\""));
    // Both contract types get movement, so the test can tell a deletion limited to one type from a
    // deletion of the whole quarter.
    Lancar(1);
    Lancar(2);
    Abrir(kRegistro, QStringLiteral("201404"));
    TCompetenciaEditView view;
    // Written in lower case here and in capitals in other tests; both must start the editing mode.
    view.SetAction(QStringLiteral("editar"));
    view.Preparar();
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Editar Operadora e Trimestre"));
    EXPECT_TRUE(view.Registro()->isReadOnly());
    EXPECT_TRUE(view.BotaoPesquisa()->isHidden());
    EXPECT_FALSE(view.Trimestre()->isEnabled());
    EXPECT_EQ(view.Trimestre()->currentText(), QStringLiteral("2014/04"));
    // The key fields are locked, so typing starts at the first field that can change.
    EXPECT_EQ(view.focusWidget(), view.CNPJ());
    EXPECT_TRUE(view.Contratacao(2)->isChecked());
    test::SalvarTela(view, QStringLiteral("TCompetenciaEditView_editar"));

    view.Contratacao(2)->click();
    // The answer is set before the click because the question is asked and answered inside it.
    TZNDialogSeam::SetNextAnswer(QMessageBox::No);
    view.ButtonOK()->click();
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().front().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(TZNDialogSeam::Messages().front().text,
              QStringLiteral("Foram feitas alterações que podem causar a exclusão de Apontamentos.\r\n\r\nDesmarcou "
                             "forma de Contratação Coletivo Empresarial.\r\n\r\nConfirma ?"));
    // Answering No cancels the whole save: the form stays open, and neither the occurrence nor the
    // stored contract type has changed.
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(Movimento(2), 1);
    EXPECT_EQ(TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"))->Coletivo_Empresarial, 1);

    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    // The contract type is still unchecked in the form, so saving again asks the same question,
    // this time with Yes as the answer.
    view.ButtonOK()->click();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    // Just the occurrences of the contract type that was dropped are deleted; those of type 1
    // remain.
    EXPECT_EQ(Movimento(2), 0);
    EXPECT_EQ(Movimento(1), 1);
    EXPECT_EQ(TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"))->Coletivo_Empresarial, 0);
}

TEST_F(CompetenciaEditViewTest, LeavingTheBeneficiariesWhileEditingSetsTheRequiredReportingKind)
{
    // Registered without structure, so there can be no movement and the save has nothing to ask
    // about.
    Registrar(kRegistro, QStringLiteral("201404"), QStringLiteral("Saude Boa Ltda"));
    Abrir(kRegistro, QStringLiteral("201404"));
    TCompetenciaEditView view;
    view.SetAction(QStringLiteral("EDITAR"));
    view.Preparar();
    view.show();
    EXPECT_EQ(view.TipoApontamento()->currentText(), kAgregadaNacional);
    view.Beneficiarios()->setValue(150000);
    // setValue does not emit editingFinished, and the rule runs when the field is left. In 201404,
    // 150000 beneficiaries require kPorUF.
    emit view.Beneficiarios()->editingFinished();
    EXPECT_EQ(view.TipoApontamento()->currentText(), kPorUF);
    // Without movement the change is saved without a question.
    view.ButtonOK()->click();
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty());
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"))->Tipo_Apontamento, kPorUF);
}

TEST_F(CompetenciaEditViewTest, EditingWithoutAnOpenRegistrationShowsTheErrorAndCloses)
{
    TCompetenciaEditView view;
    view.SetAction(QStringLiteral("EDITAR"));
    // Preparar is not called here: showing the form has to trigger the loading, which fails
    // because SetUp left no registration open.
    view.show();
    // Lets the event loop run for a moment, so that work queued by the show, such as closing the
    // form, is done before the checks.
    QTest::qWait(20);
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().front().kind, TMessageKind::Error);
    EXPECT_EQ(TZNDialogSeam::Messages().front().text,
              QStringLiteral("Selecione a Operadora e o trimestre. com os quais deseja Trabalhar !"));
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.result(), QDialog::Rejected);
}

TEST_F(CompetenciaEditViewTest, AShortRegistrationIsPaddedWhenTheFieldIsLeft)
{
    TCompetenciaEditView view;
    view.Preparar();
    // Two digits are filled with zeros on the left to six, 19 to 000019, and then shown with the
    // dash. The model gets the form without it.
    view.Registro()->setText(QStringLiteral("19"));
    emit view.Registro()->editingFinished();
    EXPECT_EQ(view.Registro()->text(), QStringLiteral("00001-9"));
    EXPECT_EQ(view.Edit().Model().Id_Operadora, kRegistro);
}

TEST_F(CompetenciaEditViewTest, AChangedReportingKindAsksAndRebuildsTheQuarter)
{
    // Structure and one occurrence are both needed: the first must be rebuilt and the second must
    // be lost.
    Registrar(kRegistro, QStringLiteral("201404"), QStringLiteral("Saude Boa Ltda"), true);
    Lancar(1);
    Abrir(kRegistro, QStringLiteral("201404"));
    TCompetenciaEditView view;
    view.SetAction(QStringLiteral("EDITAR"));
    view.Preparar();
    // The beneficiaries are left alone, so the changed kind is the sole reason for the question.
    view.TipoApontamento()->setCurrentText(kPorUF);
    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    view.ButtonOK()->click();
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().front().caption, QStringLiteral("Alteração do Tipo de Apontamento"));
    EXPECT_EQ(TZNDialogSeam::Messages().front().text,
              QStringLiteral("Você alterou o tipo de Apontamento.\r\n\r\nAnterior: Agregada-nacional\r\nAtual: POR UF"
                             "\r\n\r\nTodos as ocorrências apontadadas anteriormente serão excluídas. Confirma ?"));
    EXPECT_EQ(view.result(), QDialog::Accepted);
    // The occurrence goes although its contract type is still sold, because a change of kind
    // discards the movement of the quarter and not that of one type.
    EXPECT_EQ(Movimento(1), 0);
    EXPECT_EQ(TOperadoraDAL().Get(kRegistro, QStringLiteral("201404"))->Tipo_Apontamento, kPorUF);
    // The structure is replaced and not added to: 504 rows again, where a second build on top of
    // the first would give more.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial where id_operadora = \"000019\"")), 504);
}

}  // namespace
