/*
 * Exercises the dialog that picks, creates and deletes operator and quarter registrations. Tests
 * store rows with Registrar, optionally open one with Abrir, and then either call Preparar on a
 * dialog of their own or let Executar run it under a handler. Choices are checked in the visible
 * rows, the application variables, the session and the database. The message and dialog seam
 * supplies answers and records what was asked, so a handler or answer must be set before the
 * action that needs it.
 */
#include "OperatorsUiSupport.h"
#include "framework_ui/FormShape.h"

#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "operators/ui/CompetenciaEditView.h"
#include "operators/ui/KRFrmSelOperadoraCompetencia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace vela;

namespace {

QString Var(const char *name) { return TZNApplication::GetInstance().GetVar(QString::fromLatin1(name)).toString(); }

// Collects the visible item texts in combo order, so a comparison checks labels, masks and sorting
// together.
QStringList Itens(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The rows the grid shows, as "registration/quarter" in the grid's order.
QStringList Linhas(const TKRFrmSelOperadoraCompetencia &dialog)
{
    QStringList rows;
    for (const TRegistroOperadora &row : dialog.Exibidos())
        rows << row.OperadoraID + QLatin1Char('/') + row.Trimestre;
    return rows;
}

// Gives the dialog's current row in the same form as Linhas, or an empty string when the dialog
// reports no current row.
QString Atual(const TKRFrmSelOperadoraCompetencia &dialog)
{
    const TRegistroOperadora *row = dialog.Atual();
    return row ? row->OperadoraID + QLatin1Char('/') + row->Trimestre : QString();
}

// Adds a shared data set to the operator fixture. The tests that use it call RegistrarVarios
// before Preparar, so the rows exist when the lists are filled.
class SelOperadoraCompetenciaViewTest : public test::OperatorScreenTest {
protected:
    // 000019 in six quarters, 100005 in two.
    static void RegistrarVarios()
    {
        for (const char *trimestre : {"201301", "201302", "201303", "201304", "201401", "201402"})
            Registrar(QStringLiteral("000019"), QString::fromLatin1(trimestre), QStringLiteral("Saude Boa Ltda"));
        // Both quarters also exist for 000019, so a quarter filter can match two operators. The
        // total is 6 + 2 = 8 rows.
        for (const char *trimestre : {"201304", "201402"})
            Registrar(QStringLiteral("100005"), QString::fromLatin1(trimestre), QStringLiteral("Dente Feliz Ltda"));
    }
};

TEST_F(SelOperadoraCompetenciaViewTest, OpensOnTheRememberedOperatorWithItsFourLatestQuarters)
{
    RegistrarVarios();
    // 201303 is the fourth latest quarter of 000019, so the remembered row is just inside the
    // default limit of four.
    Abrir(QStringLiteral("000019"), QStringLiteral("201303"));
    TKRFrmSelOperadoraCompetencia dialog;
    dialog.Preparar();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Selecionar Operadora e Trimestre"));
    EXPECT_EQ(dialog.ButtonOK()->text(), QStringLiteral("&Selecionar"));
    EXPECT_EQ(dialog.BotaoNovo()->text(), QStringLiteral("&Novo"));
    EXPECT_EQ(Itens(dialog.ComboOperadora()),
              QStringList({QStringLiteral("Todos"), QStringLiteral("<00001-9> Saude Boa Ltda"),
                           QStringLiteral("<10000-5> Dente Feliz Ltda")}));
    EXPECT_EQ(dialog.ComboOperadora()->currentIndex(), 1);
    EXPECT_EQ(Itens(dialog.ComboTrimestre()),
              QStringList({QStringLiteral("Todos"), QStringLiteral("2014/02"), QStringLiteral("2014/01"),
                           QStringLiteral("2013/04"), QStringLiteral("2013/03"), QStringLiteral("2013/02"),
                           QStringLiteral("2013/01")}));
    // The combo is filled even while disabled, but has no selection. It takes index 0 once
    // "Especificar" is chosen.
    EXPECT_EQ(dialog.ComboTrimestre()->currentIndex(), -1);
    EXPECT_FALSE(dialog.ComboTrimestre()->isEnabled());
    EXPECT_TRUE(dialog.Ultimos4()->isChecked());
    // Quarters run from newest to oldest. Of the six stored, 201302 and 201301 fall outside the
    // limit.
    EXPECT_EQ(Linhas(dialog), QStringList({QStringLiteral("000019/201402"), QStringLiteral("000019/201401"),
                                           QStringLiteral("000019/201304"), QStringLiteral("000019/201303")}));
    // The current row is the remembered one, here the last of the four, and not simply the first
    // row.
    EXPECT_EQ(Atual(dialog), QStringLiteral("000019/201303"));
    // The grid shows the masked values under the column labels.
    QTableView *grid = dialog.Grid();
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Operadora"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Trimestre"));
    // The model's value goes through the column delegate because the mask belongs to the display:
    // 000019 is shown as 00001-9.
    EXPECT_EQ(qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(0))
                  ->displayText(grid->model()->index(0, 0).data(), QLocale()),
              QStringLiteral("00001-9"));
    EXPECT_EQ(qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(1))
                  ->displayText(grid->model()->index(0, 1).data(), QLocale()),
              QStringLiteral("2014/02"));
    test::SalvarTela(dialog, QStringLiteral("TKRFrmSelOperadoraCompetencia"));
}

TEST_F(SelOperadoraCompetenciaViewTest, TabOrderCaptionsAndOneChoiceOfLimit)
{
    RegistrarVarios();
    TKRFrmSelOperadoraCompetencia dialog;
    dialog.Preparar();
    dialog.show();
    // The focus chain starts at the buttons, passes the two combos and the four limit options, and
    // ends at the grid. The names are object names, so renaming a widget breaks this check.
    EXPECT_EQ(
        test::CadeiaFoco(dialog),
        QStringList({QStringLiteral("btnOK"), QStringLiteral("btnNovo"), QStringLiteral("btnDelete"),
                     QStringLiteral("btnCancelar"), QStringLiteral("cbxOperadora"), QStringLiteral("cbxTrimestre"),
                     QStringLiteral("rbn4Ultimos"), QStringLiteral("rbn8Ultimos"), QStringLiteral("rbnTodos"),
                     QStringLiteral("rbnEspecificar"), QStringLiteral("cxGridSelecionarTrimestre")}));
    EXPECT_EQ(test::Rotulos(dialog), QStringList({QStringLiteral("Operadora: -> cbxOperadora"),
                                                  QStringLiteral("Trimestre: -> cbxTrimestre")}));
    // The limits exclude each other; only "Especificar" opens the quarter combo.
    dialog.Ultimos8()->click();
    EXPECT_FALSE(dialog.Ultimos4()->isChecked());
    EXPECT_FALSE(dialog.ComboTrimestre()->isEnabled());
    dialog.Especificar()->click();
    EXPECT_FALSE(dialog.Ultimos8()->isChecked());
    EXPECT_TRUE(dialog.ComboTrimestre()->isEnabled());
    EXPECT_EQ(dialog.ComboTrimestre()->currentIndex(), 0);
}

TEST_F(SelOperadoraCompetenciaViewTest, LimitsOperatorAndQuarterFilters)
{
    RegistrarVarios();
    TKRFrmSelOperadoraCompetencia dialog;
    dialog.Preparar();
    // Nothing remembered: every operator, the first four rows of the list.
    EXPECT_EQ(dialog.ComboOperadora()->currentIndex(), 0);
    // The limit counts rows over the whole list and not per operator: a limit of four per operator
    // would give 4 + 2 = 6 here.
    EXPECT_EQ(Linhas(dialog).size(), 4);
    dialog.Ultimos8()->click();
    EXPECT_EQ(Linhas(dialog).size(), 8);
    dialog.Todos()->click();
    // The data set has exactly eight rows, so the limit of eight and no limit give the same count.
    EXPECT_EQ(Linhas(dialog).size(), 8);
    dialog.ComboOperadora()->setCurrentIndex(2);
    EXPECT_EQ(Linhas(dialog), QStringList({QStringLiteral("100005/201402"), QStringLiteral("100005/201304")}));

    dialog.Especificar()->click();
    EXPECT_TRUE(dialog.ComboTrimestre()->isEnabled());
    EXPECT_EQ(dialog.ComboTrimestre()->currentIndex(), 0);
    // The item is looked up by its masked label, 2013/04, while the rows below carry the stored
    // form 201304.
    dialog.ComboTrimestre()->setCurrentIndex(dialog.ComboTrimestre()->findText(QStringLiteral("2013/04")));
    EXPECT_EQ(Linhas(dialog), QStringList({QStringLiteral("100005/201304")}));
    dialog.ComboOperadora()->setCurrentIndex(0);
    EXPECT_EQ(Linhas(dialog), QStringList({QStringLiteral("000019/201304"), QStringLiteral("100005/201304")}));
    // Leaving "Especificar" drops the quarter filter and disables its combo.
    dialog.Ultimos4()->click();
    EXPECT_FALSE(dialog.ComboTrimestre()->isEnabled());
    EXPECT_EQ(Linhas(dialog).size(), 4);
}

TEST_F(SelOperadoraCompetenciaViewTest, AnEmptyFileHasNothingToChooseOrDelete)
{
    TKRFrmSelOperadoraCompetencia dialog;
    dialog.Preparar();
    dialog.show();
    EXPECT_TRUE(Linhas(dialog).isEmpty());
    EXPECT_FALSE(dialog.ButtonOK()->isEnabled());
    EXPECT_FALSE(dialog.BotaoExcluir()->isEnabled());
    EXPECT_EQ(Itens(dialog.ComboOperadora()), QStringList({QStringLiteral("Todos")}));
    EXPECT_EQ(Itens(dialog.ComboTrimestre()), QStringList({QStringLiteral("Todos")}));
    // Return on the grid reaches the choice without going through the disabled OK button, so that
    // path has to handle a missing row itself and answers with a message.
    QTest::keyClick(dialog.Grid(), Qt::Key_Return);
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().front().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(TZNDialogSeam::Messages().front().text,
              QStringLiteral("Selecione a Operadora e o trimestre. com os quais deseja Trabalhar !"));
    // A click on a disabled button does nothing, so the method is called directly to reach its own
    // check for an empty list.
    dialog.Excluir();
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Não existe nenhum Trimestre/Operadora para Excluir."));
    EXPECT_TRUE(dialog.isVisible());
    test::SalvarTela(dialog, QStringLiteral("TKRFrmSelOperadoraCompetencia_vazio"));
}

TEST_F(SelOperadoraCompetenciaViewTest, EnterRecordsTheChoiceAndKeepsTheDialogOpen)
{
    RegistrarVarios();
    TKRFrmSelOperadoraCompetencia dialog;
    dialog.Preparar();
    dialog.show();
    dialog.Grid()->setFocus();
    // With nothing remembered, the list starts 000019/201402, 000019/201401, so row 1 is quarter
    // 201401.
    dialog.Grid()->selectRow(1);
    QTest::keyClick(dialog.Grid(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // A QDialog that has not finished reports result 0, which equals Rejected. Together with the
    // visible check, this shows that Enter did not accept the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Var("id_operadora"), QStringLiteral("000019"));
    EXPECT_EQ(Var("id_trimestre"), QStringLiteral("201401"));
    // The choice must also reach the database, in the opcao row with id 1, and not just the
    // application variables.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from opcao where opcaoid = 1 and id_operadora = \"000019\" and "
                                    "id_trimestre = \"201401\"")),
              1);
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty());
}

TEST_F(SelOperadoraCompetenciaViewTest, DoubleClickChoosesAndCloses)
{
    RegistrarVarios();
    TZNDialogSeam::SetDialogHandler([](QDialog &dialog) {
        auto &sel = static_cast<TKRFrmSelOperadoraCompetencia &>(dialog);
        sel.show();
        sel.ComboOperadora()->setCurrentIndex(2);
        // Under 100005 the rows are 201402 and 201304, so row 1 is 201304. The click lands in
        // column 2, outside the two key columns.
        const QModelIndex segunda = sel.Grid()->model()->index(1, 2);
        QTest::mouseClick(sel.Grid()->viewport(), Qt::LeftButton, {}, sel.Grid()->visualRect(segunda).center());
        QTest::mouseDClick(sel.Grid()->viewport(), Qt::LeftButton, {}, sel.Grid()->visualRect(segunda).center());
        // Unlike Enter, the double-click closes the dialog, and its result is then passed back
        // through Executar.
        EXPECT_FALSE(sel.isVisible());
        return sel.result();
    });
    const TSelecaoOperadora selecao = TKRFrmSelOperadoraCompetencia::Executar();
    EXPECT_EQ(TZNDialogSeam::Dialogs(), QStringList({QStringLiteral("TKRFrmSelOperadoraCompetencia")}));
    EXPECT_EQ(selecao.resultado, QDialog::Accepted);
    EXPECT_FALSE(selecao.excluiuAtual);
    // The returned structure carries the stored key and not the masked text, so callers can use it
    // after the dialog is gone.
    EXPECT_EQ(selecao.operadora, QStringLiteral("100005"));
    EXPECT_EQ(selecao.trimestre, QStringLiteral("201304"));
    EXPECT_EQ(Var("id_trimestre"), QStringLiteral("201304"));
}

TEST_F(SelOperadoraCompetenciaViewTest, DeletingTheOpenRegistrationIsReported)
{
    Registrar(QStringLiteral("000019"), QStringLiteral("201401"), QStringLiteral("Saude Boa Ltda"), true);
    // This quarter belongs to the same operator and must survive, which shows that the deletion
    // goes by operator and quarter together.
    Registrar(QStringLiteral("000019"), QStringLiteral("201402"), QStringLiteral("Saude Boa Ltda"), true);
    Abrir(QStringLiteral("000019"), QStringLiteral("201401"));
    bool sinal = false;
    TZNDialogSeam::SetDialogHandler([&sinal](QDialog &dialog) {
        auto &sel = static_cast<TKRFrmSelOperadoraCompetencia &>(dialog);
        // The signal is connected inside the handler because Executar creates the dialog itself,
        // so the test has no earlier access to it.
        QObject::connect(&sel, &TKRFrmSelOperadoraCompetencia::ExcluiuRegistroAtual, [&sinal] { sinal = true; });
        // First a "No": nothing goes.
        TZNDialogSeam::SetNextAnswer(QMessageBox::No);
        sel.BotaoExcluir()->click();
        // The handler calls neither Preparar nor show, yet both rows are present, so Executar
        // hands over a dialog that is already filled.
        EXPECT_EQ(sel.Exibidos().size(), 2u);
        EXPECT_FALSE(sel.ExcluiuAtual());
        // The answer is set again before the second click, since each click asks its own question.
        TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
        sel.BotaoExcluir()->click();
        EXPECT_EQ(Linhas(sel), QStringList({QStringLiteral("000019/201402")}));
        // Once the current row is deleted, the remaining one becomes current.
        EXPECT_EQ(Atual(sel), QStringLiteral("000019/201402"));
        return int(QDialog::Rejected);
    });
    const TSelecaoOperadora selecao = TKRFrmSelOperadoraCompetencia::Executar();
    EXPECT_EQ(selecao.resultado, QDialog::Rejected);
    // The deletion is reported even though the dialog ended as Rejected, so a caller has to look
    // at this flag as well as the result.
    EXPECT_TRUE(selecao.excluiuAtual);
    EXPECT_TRUE(sinal);
    // The deleted registration is no longer the session's.
    EXPECT_FALSE(TSessao::Instance().Aberto());
    EXPECT_TRUE(TSessao::Instance().Chave().Vazia());
    // One question was asked for "No" and one for "Yes". Index 1 is the second, and the size must
    // be confirmed before it is read.
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 2);
    EXPECT_EQ(TZNDialogSeam::Messages().at(1).caption, QStringLiteral("Excluir"));
    EXPECT_EQ(TZNDialogSeam::Messages().at(1).text,
              QStringLiteral("Deseja excluir a Operadora / Trimestre. ? \r\n\r\nNome: Saude Boa Ltda\r\n"
                             "Trimestre: 2014/01"));
    const QVariantMap chave{{QStringLiteral("pid_operadora"), QStringLiteral("000019")},
                            {QStringLiteral("pid_trimestre"), QStringLiteral("201401")}};
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial where id_operadora = :pid_operadora and "
                                    "id_trimestre = :pid_trimestre"),
                     chave),
              0);
    // The dependent rows of the deleted quarter are gone, while the 504 of the other quarter are
    // untouched.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial where id_trimestre = \"201402\"")), 504);
}

TEST_F(SelOperadoraCompetenciaViewTest, DeletingAnotherRegistrationLeavesTheOpenOne)
{
    Registrar(QStringLiteral("000019"), QStringLiteral("201401"), QStringLiteral("Saude Boa Ltda"));
    // Both registrations share quarter 201401, so a deletion that compared the quarter alone would
    // wrongly count as deleting the open one.
    Registrar(QStringLiteral("100005"), QStringLiteral("201401"), QStringLiteral("Dente Feliz Ltda"));
    Abrir(QStringLiteral("000019"), QStringLiteral("201401"));
    TKRFrmSelOperadoraCompetencia dialog;
    QSignalSpy spy(&dialog, &TKRFrmSelOperadoraCompetencia::ExcluiuRegistroAtual);
    dialog.Preparar();
    dialog.Todos()->click();
    // The item data holds the unmasked registration, so findData works with 100005 although the
    // label shows 10000-5.
    dialog.ComboOperadora()->setCurrentIndex(dialog.ComboOperadora()->findData(QStringLiteral("100005")));
    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    // The operator filter leaves a single row, which is the current row that Excluir removes after
    // the "Yes".
    dialog.Excluir();
    EXPECT_FALSE(dialog.ExcluiuAtual());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(TSessao::Instance().Aberto());
    EXPECT_EQ(TSessao::Instance().Chave(), (TChaveRegistro{QStringLiteral("000019"), QStringLiteral("201401")}));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from operadora")), 1);
    // The deleted operator leaves the operator filter.
    EXPECT_EQ(dialog.ComboOperadora()->count(), 2);
}

TEST_F(SelOperadoraCompetenciaViewTest, NewOpensTheEditorAndShowsTheNewRegistration)
{
    Registrar(QStringLiteral("100005"), QStringLiteral("201401"), QStringLiteral("Dente Feliz Ltda"));
    TKRFrmSelOperadoraCompetencia dialog;
    dialog.Preparar();
    TZNDialogSeam::SetDialogHandler([](QDialog &editor) {
        auto &edit = static_cast<TCompetenciaEditView &>(editor);
        edit.show();
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("Nova Operadora e Trimestre"));
        edit.Registro()->setText(QStringLiteral("00001-9"));
        // setText does not emit editingFinished, so the signal is raised by hand to run whatever
        // the editor does when the field is left.
        emit edit.Registro()->editingFinished();
        edit.CNPJ()->setText(QStringLiteral("11.444.777/0001-61"));
        edit.Nome()->setText(QStringLiteral("Saude Boa Ltda"));
        edit.Beneficiarios()->setValue(500);
        edit.Trimestre()->setCurrentText(QStringLiteral("2013/04"));
        edit.Contratacao(1)->click();
        edit.Segmentacao(1, 1)->click();
        edit.ButtonOK()->click();
        return edit.result();
    });
    dialog.BotaoNovo()->click();
    EXPECT_EQ(TZNDialogSeam::Dialogs(), QStringList({QStringLiteral("TCompetenciaEditView")}));
    EXPECT_TRUE(TZNDialogSeam::Messages().isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    // Rows are ordered by registration first: 000019/201304 comes before 100005/201401 although
    // its quarter is older.
    EXPECT_EQ(Linhas(dialog), QStringList({QStringLiteral("000019/201304"), QStringLiteral("100005/201401")}));
    // The dialog moves to the registration just created and does not stay on the row that was
    // current before.
    EXPECT_EQ(Atual(dialog), QStringLiteral("000019/201304"));
    EXPECT_EQ(dialog.ComboOperadora()->count(), 3);
    // Saving in the editor also creates the assistencial rows of the new registration, 504 for its
    // single quarter.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from assistencial where id_operadora = \"000019\"")), 504);
}

}  // namespace
