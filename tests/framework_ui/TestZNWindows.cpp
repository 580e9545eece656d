// Message boxes, file dialogs and modal runs through the test seam.
#include "framework/ui/ZNWindows.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vela {
namespace {

// Six calls fill the record in call order, so messages[0] is the Warning, messages[3] the Question
// and messages[5] the MessageBox. A button is answered at once in place of a user's click.
TEST(ZNWindowsTest, SeamRecordsMessagesAndAnswersWithDefaultOrQueuedButton)
{
    TZNDialogSeamScope seam;
    ZNWindows::Warning(QStringLiteral("Linha 1\r\nLinha 2"));
    // The caption given here has no text, and messages[1] shows "Atenção" in its place, the same
    // caption the Warning gets when it is called without one.
    EXPECT_EQ(ZNWindows::AlertBox(QStringLiteral("Texto"), QString()), 0);
    ZNWindows::Error(QStringLiteral("Falhou"));
    // Nothing is queued yet, so the answer is the question's default button, which messages[3]
    // records as No.
    EXPECT_EQ(ZNWindows::Question(QStringLiteral("Continuar?"), QStringLiteral("Pergunta")), QMessageBox::No);
    // Queued after the Question on purpose: the next box to ask is the Confirm, which takes the
    // Yes and returns true.
    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    EXPECT_TRUE(ZNWindows::Confirm(QStringLiteral("Excluir?"), QStringLiteral("Excluir")));
    ZNWindows::MessageBox(QStringList{QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("Lista"));

    const auto &messages = TZNDialogSeam::Messages();
    // An assertion that stops the test, because the indexes below reach 5 and would run past a
    // shorter list.
    ASSERT_EQ(messages.size(), 6);
    EXPECT_EQ(messages[0].kind, TMessageKind::Warning);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Linha 1\r\nLinha 2"));
    EXPECT_EQ(messages[1].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages[2].kind, TMessageKind::Error);
    EXPECT_EQ(messages[2].caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages[3].kind, TMessageKind::Question);
    EXPECT_EQ(messages[3].defaultButton, QMessageBox::No);
    EXPECT_EQ(messages[5].text, QStringLiteral("a\r\nb"));
}

TEST(ZNWindowsTest, FileDialogsTakeQueuedNamesAndConvertTheFilter)
{
    TZNDialogSeamScope seam;
    // One name for two dialogs: the open dialog takes it, and the save dialog after it finds none
    // left and returns QString().
    TZNDialogSeam::SetNextFileName(QStringLiteral("/tmp/x.sipd"));
    EXPECT_EQ(ZNWindows::GetOpenFileName(QStringLiteral("Abrir"), QStringLiteral("/tmp"),
                                         QStringLiteral("SIP (*.sipd)|*.sipd")),
              QStringLiteral("/tmp/x.sipd"));
    EXPECT_EQ(ZNWindows::GetSaveFileName(QStringLiteral("Salvar"), QString(), QString()), QString());
    ASSERT_EQ(TZNDialogSeam::FileDialogs().size(), 2);
    // The label already carries its pattern, so the pattern is not added a second time.
    EXPECT_EQ(TZNDialogSeam::FileDialogs()[0].filter, QStringLiteral("SIP (*.sipd)"));
    EXPECT_TRUE(TZNDialogSeam::FileDialogs()[1].save);
    // These labels carry no pattern, so each gets its own in parentheses, and the label and
    // pattern pairs are joined with ";;" as Qt expects.
    EXPECT_EQ(ZNWindows::QtFilter(QStringLiteral("SIP sipk|*.sipk|Todos|*.*")),
              QStringLiteral("SIP sipk (*.sipk);;Todos (*.*)"));
}

TEST(ZNWindowsTest, ModalDialogsGoToTheHandler)
{
    TZNDialogSeamScope seam;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("x"));
    // Without a handler the call comes back with Rejected instead of waiting for someone to close
    // the dialog.
    EXPECT_EQ(ZNWindows::ExecModal(dialog), QDialog::Rejected);
    // The handler gets the very dialog passed to ExecModal, which the "seen" property proves, and
    // its return value becomes the result of the modal run.
    TZNDialogSeam::SetDialogHandler([](QDialog &d) {
        d.setProperty("seen", true);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ZNWindows::ExecModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(dialog.property("seen").toBool());
    // Both runs are recorded, with and without a handler, and by class name: the object name "x"
    // does not appear.
    EXPECT_EQ(TZNDialogSeam::Dialogs(), QStringList({QStringLiteral("QDialog"), QStringLiteral("QDialog")}));
}

// A message box that closes gives the keyboard back to the window it came from, so that
// the next key (a menu's Alt mnemonic) reaches it.
TEST(ZNWindowsTest, TheKeyboardGoesBackWhenAMessageBoxCloses)
{
    // No seam scope here, since the test needs a real box on a real window.
    QMainWindow principal;
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QWidget *emCima = nullptr;
    // Scheduled before the Warning because that call blocks until its box closes; the timer fires
    // inside the box's own event loop. The cast leaves any other kind of modal widget alone.
    QTimer::singleShot(100, [&emCima] {
        emCima = QApplication::activeModalWidget();
        if (auto *caixa = qobject_cast<QMessageBox *>(emCima))
            caixa->done(QMessageBox::Ok);
    });
    ZNWindows::Warning(QStringLiteral("Aviso"), QString(), &principal);
    EXPECT_NE(emCima, nullptr) << "no box was on the screen";
    // Activation arrives from the window system some time after the box closes, so it is polled
    // for up to two seconds instead of being checked once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &principal; }, 2000));
}

}  // namespace
}  // namespace vela
