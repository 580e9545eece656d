// The progress window as observer of a long operation, and the processing window.
#include "ScreenShot.h"
#include "framework/ui/ProcessandoView.h"
#include "framework/ui/ZNFrmProgress.h"
#include "framework/ui/ZNWindows.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace vela {
namespace {

TEST(ZNFrmProgressTest, ObserverCopiesTheRecordAndReportsTheUsersCancel)
{
    // Within this scope message boxes are recorded and answered by the seam, so the clicks below
    // do not wait for a person.
    TZNDialogSeamScope seam;
    TZNFrmProgress progress;
    // The flags choose which panels are visible and are set before show().
    progress.FShowProgressGlobal = true;
    progress.FShowVarText = true;
    progress.SetText(QStringLiteral("Recalculando"));
    progress.SetGlobalText(QStringLiteral("Etapa"));
    progress.show();
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Processando"));

    // Declared after the window, the subject is destroyed first, so it never outlives the observer
    // registered with it.
    TSubject subject;
    subject.AddObserver(&progress);
    subject.FSubjectInfo.Max = 200;
    subject.FSubjectInfo.Position = 50;
    subject.FSubjectInfo.GlobalMax = 4;
    subject.FSubjectInfo.GlobalPosition = 2;
    subject.FSubjectInfo.VarText = QStringLiteral("Item A.01");
    // One notification carries data both ways: the window takes over maximum, position and text
    // from the record, and the subject gets the user's cancel back in UserCanceled.
    subject.NotifyObservers();
    EXPECT_EQ(progress.ProgressBar()->maximum(), 200);
    EXPECT_EQ(progress.ProgressBar()->value(), 50);
    EXPECT_EQ(progress.GlobalProgressBar()->maximum(), 4);
    EXPECT_EQ(progress.GlobalProgressBar()->value(), 2);
    EXPECT_EQ(progress.VarTextLabel()->text(), QStringLiteral("Item A.01"));
    EXPECT_FALSE(subject.FSubjectInfo.UserCanceled);
    test::SaveScreen(&progress, QStringLiteral("TZNFrmProgress"));

    // "No" keeps going; "Yes" cancels and tells the user.
    progress.ButtonCancelar()->click();
    // The flag is read after a fresh notification, since that is how the window reports a cancel.
    // No answer was set for the first click, and the seam's default leaves the work running.
    subject.NotifyObservers();
    EXPECT_FALSE(subject.FSubjectInfo.UserCanceled);
    // The answer has to be set before the click, because the question is asked while the click is
    // being handled.
    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
    progress.ButtonCancelar()->click();
    subject.NotifyObservers();
    EXPECT_TRUE(subject.FSubjectInfo.UserCanceled);
    // Once cancelled, the button is disabled, so the question cannot be asked a second time.
    EXPECT_FALSE(progress.ButtonCancelar()->isEnabled());
    const auto &messages = TZNDialogSeam::Messages();
    // Three messages: the question answered No, the question answered Yes, and the notice at index
    // 2. A refused cancel adds no notice.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0].text, QStringLiteral("Deseja cancelar o processo ?"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Cancelar"));
    EXPECT_EQ(messages[0].kind, TMessageKind::Question);
    EXPECT_EQ(messages[2].text, QStringLiteral("Processo cancelado pelo usuário."));
    EXPECT_EQ(messages[2].caption, QStringLiteral("Cancelado"));
    EXPECT_EQ(messages[2].kind, TMessageKind::Warning);
}

TEST(ZNFrmProgressTest, EscapeIsIgnored)
{
    TZNFrmProgress progress;
    progress.show();
    // Escape would close an ordinary QDialog; this window has to stay until Finish() hides it.
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
    progress.Finish();
    EXPECT_FALSE(progress.isVisible());
}

// The four flags are the panels asked for, and `height` is the window height they must give.
struct LayoutCase {
    bool animation, progress, global, cancel;
    int height;
};

class ProgressLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ProgressLayoutTest, HeightIsTheFullHeightLessEachHiddenPanel)
{
    const LayoutCase c = GetParam();
    TZNFrmProgress progress;
    progress.FShowAnimateImage = c.animation;
    progress.FShowProgress = c.progress;
    progress.FShowProgressGlobal = c.global;
    progress.FCanCancel = c.cancel;
    progress.show();
    EXPECT_EQ(progress.height(), c.height);
    // Header and animation take each other's place: showing one hides the other.
    EXPECT_EQ(progress.HeaderPanel()->isVisible(), !c.animation);
    EXPECT_EQ(progress.CancelPanel()->isVisible(), c.cancel);
}

using P = TZNFrmProgress;
// The first case hides animation and global bar, so both heights come off the full height. The
// second shows the animation, which costs the header, and also drops the cancel panel. The third
// loses the animation height alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressLayoutTest,
    ::testing::Values(LayoutCase{false, true, false, true, P::kFullHeight - P::kAnimationHeight - P::kGlobalHeight},
                      LayoutCase{true, true, true, false, P::kFullHeight - P::kHeaderHeight - P::kCancelHeight},
                      LayoutCase{false, true, true, true, P::kFullHeight - P::kAnimationHeight}));

TEST(ProcessandoViewTest, ShowsTheActionAndFollowsTheSubject)
{
    TProcessandoView view;
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Processando"));
    view.SetAcao(QStringLiteral("Criando a estrutura do Trimestre..."));
    view.show();
    TSubject subject;
    subject.AddObserver(&view);
    subject.FSubjectInfo.Max = 10;
    subject.FSubjectInfo.Position = 4;
    // VarText was left unset in this record, and the action text set earlier must survive the
    // notification.
    subject.NotifyObservers();
    EXPECT_EQ(view.ProgressBar()->value(), 4);
    EXPECT_EQ(view.Acao(), QStringLiteral("Criando a estrutura do Trimestre..."));
    test::SaveScreen(&view, QStringLiteral("TProcessandoView"));
}

}  // namespace
}  // namespace vela
