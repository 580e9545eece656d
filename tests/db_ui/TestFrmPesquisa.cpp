/*
 * Drives the look-up window and its locate dialog against a freshly opened data file, checking
 * rows, captions, focus order, keyboard search and filtering. A test gets its window from the
 * fixture and reads the outcome back from the grid model, the status label or the window's current
 * value. Modal dialogs do not wait for a user: a handler installed in TZNDialogSeam operates them
 * and returns their result, and message boxes are read back from a recorded list. That handler
 * lives outside the test object, so teardown clears it.
 */
#include "framework_ui/FormShape.h"
#include "framework_ui/ScreenShot.h"

#include "common/TestSupport.h"
#include "db/dmdb.h"
#include "db/ui/FrmPesquisa.h"
#include "framework/ui/ZNFrmDBLocate.h"
#include "framework/ui/ZNWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace vela;

namespace {

// The look-up window over the operator search of the central data module: a data file
// with three operators, one of them in two quarters.
class FrmPesquisaTest : public test::DataFileTest {
protected:
    void SetUp() override
    {
        // The file has to be open before the inserts. They write four rows for three operators, so
        // a search that forgot to group the quarters would show four.
        OpenFreshDataFile();
        test::InserirOperadora(QStringLiteral("000019"), QStringLiteral("201404"), QStringLiteral("Saude Boa Ltda"));
        test::InserirOperadora(QStringLiteral("000019"), QStringLiteral("201403"), QStringLiteral("Saude Boa Ltda"));
        test::InserirOperadora(QStringLiteral("100005"), QStringLiteral("201404"), QStringLiteral("Dente Feliz Ltda"),
                               QStringLiteral("11444777000161"));
        test::InserirOperadora(QStringLiteral("200000"), QStringLiteral("201404"), QStringLiteral("Vida Plena SA"),
                               QStringLiteral("22333444000105"));
    }

    void TearDown() override
    {
        // A handler captures locals of its test by reference, so left installed it would refer to
        // variables that no longer exist when a later test opens a dialog.
        TZNDialogSeam::SetDialogHandler({});
        DataFileTest::TearDown();
    }

    // Message boxes and modal dialogs are recorded and answered by the test.
    TZNDialogSeamScope seam;

    // The value is the operator code of the current grid row, for example 100005, not its name.
    static QString Atual(const TfrmPesquisa &window) { return window.Valor(); }

    // The caller owns the window, and a new one is built over the operator search on each call.
    static std::unique_ptr<TfrmPesquisa> Janela() { return TfrmPesquisa::Criar(Tdmdb::Pesquisa_Operadora()); }
};

TEST_F(FrmPesquisaTest, OneRowPerOperatorByNameWithItsColumnsAndCount)
{
    const std::unique_ptr<TfrmPesquisa> window = Janela();
    QTableView *grid = window->Grid();
    // An ASSERT, because the cell reads below need the rows to exist.
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // Dente sorts before Saude and Vida, although its code 100005 is higher than 000019, which
    // shows the order is by name and not by code.
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Dente Feliz Ltda"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("CNPJ"));
    EXPECT_EQ(window->Status()->text(), QStringLiteral("3"));
    // A new window stands on its first row, so its value is the code of Dente Feliz.
    EXPECT_EQ(Atual(*window), QStringLiteral("100005"));
    EXPECT_GE(window->width(), window->height());
}

// Tab reaches the buttons and the grid; the locate dialog's captions name their fields.
TEST_F(FrmPesquisaTest, TabOrderAndCaptionsOfTheWindowAndTheLocateDialog)
{
    const std::unique_ptr<TfrmPesquisa> window = Janela();
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pesquisar - Operadora"));
    EXPECT_EQ(test::CadeiaFoco(*window),
              QStringList({QStringLiteral("btnOK"), QStringLiteral("btnLocalizar"), QStringLiteral("btnFiltrar"),
                           QStringLiteral("btnCancelar"), QStringLiteral("grdPesquisa")}));
    EXPECT_EQ(window->ButtonOK()->text(), QStringLiteral("&Selecionar"));
    EXPECT_EQ(window->ButtonCancelar()->text(), QStringLiteral("&Fechar"));
    test::SaveScreen(window.get(), QStringLiteral("TfrmPesquisa_Operadoras"));

    TZNFrmDBLocate locate(window->Grid(), QStringLiteral("nome"), QString());
    locate.show();
    EXPECT_EQ(test::Rotulos(locate),
              QStringList({QStringLiteral("E&xaminar: -> lstCampos"), QStringLiteral("L&ocalizar: -> edtLocalizar")}));
}

TEST_F(FrmPesquisaTest, TypingInTheGridOpensTheLocateDialogOnTheNameWithThatCharacter)
{
    const std::unique_ptr<TfrmPesquisa> window = Janela();
    window->show();
    QString campo;
    QString texto;
    // The handler runs while keyClicks is still in progress, so the captured locals are alive. The
    // cast holds because the only dialog raised here is the locate dialog.
    TZNDialogSeam::SetDialogHandler([&](QDialog &dialog) {
        auto &locate = static_cast<TZNFrmDBLocate &>(dialog);
        locate.show();
        EXPECT_EQ(locate.windowTitle(), QStringLiteral("Localizar"));
        campo = locate.Campos()->currentItem()->text();
        // Pending events are handled first, so the text and its selection are read in the state a
        // user would see.
        QApplication::processEvents();
        texto = locate.Texto()->text();
        // If the character were selected, the next key typed would replace it instead of extending
        // the search text.
        EXPECT_FALSE(locate.Texto()->hasSelectedText());
        test::SaveScreen(&locate, QStringLiteral("TZNFrmDBLocate"));
        locate.Texto()->setText(QStringLiteral("vida"));
        locate.ButtonOK()->click();
        return locate.result();
    });
    QTest::keyClicks(window->Grid(), QStringLiteral("v"));
    EXPECT_EQ(campo, QStringLiteral("Nome"));
    EXPECT_EQ(texto, QStringLiteral("v"));
    // The lower-case "vida" put in by the handler matched Vida Plena SA, and the grid moved from
    // row 0 to that operator.
    EXPECT_EQ(Atual(*window), QStringLiteral("200000"));
    // Enter confirms the current row.
    QTest::keyClick(window->Grid(), Qt::Key_Return);
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(FrmPesquisaTest, LocateOptionsAndTheNotFoundMessage)
{
    const std::unique_ptr<TfrmPesquisa> window = Janela();
    TZNFrmDBLocate locate(window->Grid(), QStringLiteral("nome"), QStringLiteral("saude"));
    EXPECT_EQ(locate.Campos()->count(), 3);
    EXPECT_EQ(locate.Campos()->item(0)->text(), QStringLiteral("CNPJ"));  // sorted
    EXPECT_FALSE(locate.DiferenciarMaiusculas()->isChecked());
    EXPECT_FALSE(locate.CampoInteiro()->isChecked());
    // The result is a row index in name order: Dente is 0, Saude 1 and Vida 2. No match gives -1.
    EXPECT_EQ(locate.Localizar(1, QStringLiteral("saude")), 1);
    locate.DiferenciarMaiusculas()->setChecked(true);
    // The stored name starts with a capital S, so the same text fails once case counts.
    EXPECT_EQ(locate.Localizar(1, QStringLiteral("saude")), -1);
    locate.DiferenciarMaiusculas()->setChecked(false);
    // Case is ignored again from here on, so only the whole-field option can reject "saude boa",
    // which is just part of "Saude Boa Ltda".
    locate.CampoInteiro()->setChecked(true);
    EXPECT_EQ(locate.Localizar(1, QStringLiteral("saude boa")), -1);
    EXPECT_EQ(locate.Localizar(1, QStringLiteral("saude boa ltda")), 1);

    locate.Texto()->setText(QStringLiteral("Nada"));
    locate.show();
    locate.ButtonOK()->click();
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_EQ(TZNDialogSeam::Messages().front().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(TZNDialogSeam::Messages().front().text,
              QStringLiteral("Não foi possível localizar o campo: \r\n\r\nNome: Nada"));
    EXPECT_TRUE(locate.isVisible());
}

TEST_F(FrmPesquisaTest, FilterKeepsRowsContainingTheTextIgnoringCase)
{
    const std::unique_ptr<TfrmPesquisa> window = Janela();
    // Two of the three names contain "Ltda", and the status label has to follow the filtered
    // count.
    window->Filtrar(QStringLiteral("nome"), QStringLiteral("LTDA"));
    EXPECT_EQ(window->Grid()->model()->rowCount(), 2);
    EXPECT_EQ(window->Status()->text(), QStringLiteral("2"));
    // A new filter replaces the former one. Were they combined, no row would contain both "LTDA"
    // and "plena".
    window->Filtrar(QStringLiteral("nome"), QStringLiteral("plena"));
    EXPECT_EQ(Atual(*window), QStringLiteral("200000"));
    // An empty text lifts the filter and brings back the three rows.
    window->Filtrar(QStringLiteral("nome"), QString());
    EXPECT_EQ(window->Grid()->model()->rowCount(), 3);
}

}  // namespace
