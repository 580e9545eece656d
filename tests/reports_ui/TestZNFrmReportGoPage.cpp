// The go-to-page dialog from the keyboard: the page is typed where the keyboard starts, and
// Enter there accepts it.
#include "framework/ui/ZNWindows.h"
#include "reports/ui/ZNFrmReportGoPage.h"

#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace vela {
namespace {

TEST(ZNFrmReportGoPageTest, TheKeyboardStartsInThePageAndEnterAcceptsIt)
{
    TZNDialogSeamScope seam;
    TZNFrmReportGoPage dialog;
    dialog.SetPageCount(5, 1);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == dialog.EditPagina() || dialog.EditPagina()->isAncestorOf(focus))
        << focus->metaObject()->className();

    // Beyond the count: refused, the dialog stays.
    QTest::keyClicks(focus, QStringLiteral("9"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(TZNDialogSeam::Messages().size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.Page(), 4);
}

}  // namespace
}  // namespace vela
