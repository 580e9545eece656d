// Screens opened by class name.
#include "framework/Errors.h"
#include "framework/ui/ZNForms.h"
#include "framework/ui/ZNViewRouter.h"
#include "framework/ui/ZNWindows.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace vela {

// Q_OBJECT gives the class a meta-object name of its own; without it the name reported would be
// that of the base class. The macro is also why the .moc file is included at the end. The counters
// are static and outlive a test, so tests compare them with an earlier value.
class TRouterProbeView : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TRouterProbeView(QWidget *parent = nullptr) : TZNfrmDialog(parent) { ++created; }
    ~TRouterProbeView() override { ++destroyed; }
    static inline int created = 0;
    static inline int destroyed = 0;
};

namespace {

TEST(ZNViewRouterTest, UnknownNameRaisesTheRouterError)
{
    auto router = TZNViewRouter::New();
    try {
        router->ShowModal(QStringLiteral("TNaoExisteView"));
        // Reached only if ShowModal returns without throwing.
        FAIL() << "no error";
    } catch (const Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Não foi possível mostrar a View \"TNaoExisteView\""));
    }
    QWidget container;
    EXPECT_THROW(router->ShowDocked(QStringLiteral("TNaoExisteView"), &container), Error);
}

TEST(ZNViewRouterTest, RegisteredByClassNameFoundIgnoringCaseAndFreedAfterModalRun)
{
    // No name is passed, so it comes from the class itself. Registrations are static and outlast
    // the router, which is why each test that registers a view removes it at the end.
    TZNViewRouter::Register<TRouterProbeView>();
    EXPECT_TRUE(TZNViewRouter::IsRegistered(QStringLiteral("TRouterProbeView")));
    // The action name maps to the view name by swapping the "ac" prefix for "T" and adding "View":
    // acRouterProbe gives TRouterProbeView.
    EXPECT_EQ(TZNViewRouter::ViewNameForAction(QStringLiteral("acRouterProbe")), QStringLiteral("TRouterProbeView"));
    TZNDialogSeamScope seam;
    TZNDialogSeam::SetDialogHandler([](QDialog &) { return int(QDialog::Accepted); });
    const int before = TRouterProbeView::destroyed;
    auto router = TZNViewRouter::New();
    EXPECT_EQ(router->ShowModal(QStringLiteral("troUTERprobeview")), QDialog::Accepted);
    // Exactly one instance must be gone by the time ShowModal returns, so the caller has nothing
    // to free.
    EXPECT_EQ(TRouterProbeView::destroyed, before + 1);
    EXPECT_EQ(TZNDialogSeam::Dialogs().last(), QStringLiteral("TRouterProbeView"));
    TZNViewRouter::Unregister(QStringLiteral("TRouterProbeView"));
}

TEST(ZNViewRouterTest, DockedScreenFillsItsContainerWithoutBorder)
{
    TZNViewRouter::Register(QStringLiteral("TLabelView"), [](QWidget *parent) {
        auto *label = new QLabel(QStringLiteral("x"), parent);
        // The label starts out as a window of its own, so the isWindow check proves that docking
        // turned it into a plain child.
        label->setWindowFlags(Qt::Dialog);
        return label;
    });
    QWidget container;
    // The QPointer would be null if the view had been freed already. As a child of the container,
    // the view is freed along with it.
    QPointer<QWidget> view = TZNViewRouter::New()->ShowDocked(QStringLiteral("TLabelView"), &container);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parentWidget(), &container);
    EXPECT_FALSE(view->isWindow());
    TZNViewRouter::Unregister(QStringLiteral("TLabelView"));
}

TEST(ZNViewRouterTest, ScreenThatIsNotADialogRunsModallyInsideOne)
{
    static int destroyed = 0;
    // Being static, the counter can be changed by a lambda without captures, but it keeps its
    // value if the test is repeated in one run, hence the reset.
    destroyed = 0;
    TZNViewRouter::Register(QStringLiteral("TPlainView"), [](QWidget *parent) {
        auto *label = new QLabel(QStringLiteral("tela"), parent);
        QObject::connect(label, &QObject::destroyed, [] { ++destroyed; });
        return label;
    });
    TZNDialogSeamScope seam;
    QString shown;
    TZNDialogSeam::SetDialogHandler([&shown](QDialog &dialog) {
        // The handler receives the dialog around the screen, so the label is looked up among its
        // children.
        if (auto *label = dialog.findChild<QLabel *>())
            shown = label->text();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(TZNViewRouter::New()->ShowModal(QStringLiteral("TPlainView")), QDialog::Accepted);
    EXPECT_EQ(shown, QStringLiteral("tela"));
    // Freed once: the screen goes with its dialog and is not deleted a second time.
    EXPECT_EQ(destroyed, 1);
    TZNViewRouter::Unregister(QStringLiteral("TPlainView"));
}

}  // namespace
}  // namespace vela

#include "TestZNViewRouter.moc"
