// Keyboard behaviour of the base forms and the alert dialog.
#include "ScreenShot.h"
#include "framework/ui/ZNForms.h"
#include "framework/ui/ZNFrmAlertList.h"
#include "framework/ui/ZNWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace vela {
namespace {

struct ThreeEdits {
    QLineEdit *a, *b, *c;
};

// The edits are created in the order a, b, c, and Qt's default tab order follows creation, which
// the Enter and Down steps rely on. The parent owns them, so the returned pointers are dead once
// it is freed.
ThreeEdits AddEdits(QWidget *parent)
{
    auto *layout = new QVBoxLayout(parent);
    ThreeEdits edits{new QLineEdit(parent), new QLineEdit(parent), new QLineEdit(parent)};
    layout->addWidget(edits.a);
    layout->addWidget(edits.b);
    layout->addWidget(edits.c);
    return edits;
}

// A widget has keyboard focus only in the active window, so the hasFocus checks need this wait.
// ASSERT_TRUE requires a void function and on failure leaves this helper, not the test that called
// it.
void Activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST(ZNFormsTest, EnterAndDownMoveToTheNextControlUpToThePreviousEscCloses)
{
    // The form is on the heap because closing it frees it; the QPointer turns null when that
    // happens.
    QPointer<TZNfrmForm> form = new TZNfrmForm;
    const ThreeEdits edits = AddEdits(form);
    Activate(form);
    edits.a->setFocus();
    QTest::keyClick(edits.a, Qt::Key_Return);
    EXPECT_TRUE(edits.b->hasFocus());
    QTest::keyClick(edits.b, Qt::Key_Down);
    EXPECT_TRUE(edits.c->hasFocus());
    QTest::keyClick(edits.c, Qt::Key_Up);
    EXPECT_TRUE(edits.b->hasFocus());
    QTest::keyClick(edits.b, Qt::Key_Escape);
    // No event loop runs here, so the posted deletion has to be delivered by hand before the
    // pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "a closed form frees itself";
}

TEST(ZNFormsTest, DialogButtonsGiveOkAndCancelEnterOnAButtonPressesIt)
{
    TZNfrmDialog dialog;
    const ThreeEdits edits = AddEdits(dialog.Body());
    EXPECT_EQ(dialog.ButtonOK()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog.ButtonCancelar()->text(), QStringLiteral("&Cancelar"));
    Activate(&dialog);
    edits.c->setFocus();
    // On an edit, Enter moves the focus away; on a button, Return presses it, which the next step
    // shows through the Accepted result.
    QTest::keyClick(edits.c, Qt::Key_Enter);
    EXPECT_FALSE(edits.c->hasFocus());
    dialog.ButtonOK()->setFocus();
    QTest::keyClick(dialog.ButtonOK(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting hid the dialog, so it has to be shown again before Escape can be tried.
    dialog.show();
    edits.a->setFocus();
    QTest::keyClick(edits.a, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ZNFormsTest, DialogWithHeaderShowsItsLines)
{
    TZNfrmDialogWH dialog;
    dialog.setWindowTitle(QStringLiteral("Diálogo"));
    dialog.SetHeader({QStringLiteral("<b>Título</b>"), QStringLiteral("Uma linha de explicação.")});
    dialog.SetHeaderPicture(StandardPicture(QStyle::SP_MessageBoxInformation, 32));
    AddEdits(dialog.Body());
    dialog.resize(420, 260);
    dialog.show();
    // The two header lines end up in one rich text label, joined by a line break tag.
    EXPECT_TRUE(dialog.HeaderText()->text().contains(QStringLiteral("<br>")));
    test::SaveScreen(&dialog, QStringLiteral("TZNfrmDialogWH"));
}

// `imprimir` and `continuar` are the expected enabled states of the two buttons for a list with
// these counts.
struct AlertCase {
    int errors;
    int warnings;
    bool imprimir;
    bool continuar;
};

class AlertDialogTest : public ::testing::TestWithParam<AlertCase> {};

TEST_P(AlertDialogTest, ButtonsFollowTheList)
{
    const AlertCase c = GetParam();
    TZNAlertList list;
    for (int i = 0; i < c.warnings; ++i)
        list.AddWarning(QStringLiteral("Aviso número %1: o valor informado parece alto.").arg(i + 1));
    for (int i = 0; i < c.errors; ++i)
        list.AddError(QStringLiteral("Erro número %1: o campo Registro ANS é obrigatório.").arg(i + 1));
    TZNFrmAlertList dialog;
    dialog.SetAlertList(&list);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Erros e Avisos"));
    EXPECT_EQ(dialog.Grid()->rowCount(), c.errors + c.warnings);
    EXPECT_EQ(dialog.ButtonImprimir()->isEnabled(), c.imprimir);
    EXPECT_EQ(dialog.ButtonContinuar()->isEnabled(), c.continuar);
    EXPECT_EQ(dialog.ButtonContinuar()->text(), QStringLiteral("Continuar"));
    EXPECT_EQ(dialog.ErrorCountText(), QString::number(c.errors));
    EXPECT_EQ(dialog.WarningCountText(), QString::number(c.warnings));
    EXPECT_TRUE(dialog.Grid()->isColumnHidden(2));
    // The picture has a fixed file name, so just one case saves it; otherwise each case would
    // overwrite the one before.
    if (c.errors == 1 && c.warnings == 3)
        test::SaveScreen(&dialog, QStringLiteral("TZNFrmAlertList"));
}

// An empty list has nothing to print but lets the user continue. Two warnings enable both buttons.
// A single error blocks Continuar, even next to three warnings, while Imprimir stays enabled.
INSTANTIATE_TEST_SUITE_P(Cases, AlertDialogTest,
                         ::testing::Values(AlertCase{0, 0, false, true}, AlertCase{0, 2, true, true},
                                           AlertCase{1, 3, true, false}));

TEST(ZNFormsTest, AlertBoxRunsTheDialogModallyAndGivesItsResult)
{
    TZNDialogSeamScope seam;
    TZNAlertList list;
    list.AddWarning(QStringLiteral("Só um aviso"));
    // The handler stands in for the user: AlertBox hands it the dialog, and the number it returns
    // is the dialog's result. It must be set before AlertBox is called.
    TZNDialogSeam::SetDialogHandler([](QDialog &dialog) {
        // The cast to a reference throws if AlertBox passes another kind of dialog, so a wrong
        // type cannot go unnoticed.
        auto &alerts = dynamic_cast<TZNFrmAlertList &>(dialog);
        alerts.Load();
        EXPECT_TRUE(alerts.ButtonContinuar()->isEnabled());
        // The click sets the result read on the next line, which AlertBox must hand back unchanged
        // as Accepted.
        alerts.ButtonContinuar()->click();
        return dialog.result();
    });
    EXPECT_EQ(ZNWindows::AlertBox(list), QDialog::Accepted);
    EXPECT_EQ(TZNDialogSeam::Dialogs(), QStringList{QStringLiteral("TZNFrmAlertList")});
}

}  // namespace
}  // namespace vela
