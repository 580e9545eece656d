// The program as a desktop program: Qt's own texts in Portuguese, the identity its windows
// carry, and the standard keys of its commands.
#include "MainViewFixture.h"

#include "app/Startup.h"
#include "framework/TraducaoQt.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace vela::test {
namespace {

TEST(AplicacaoNativa, QtsOwnTextsArePortugueseWhateverTheLocale)
{
    // An English default locale rules out that the Portuguese texts below come from the machine's
    // own settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(TraducaoQt::Carregar());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Não"));

    // Qt's own file dialog, the one the program shows where the desktop has none.
    QFileDialog dialog(nullptr, QStringLiteral("Abrir"));
    // A native dialog would hold no QLabel children to read; this option makes Qt build the dialog
    // from its own widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList labels;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Procurar em:"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("Look in:")));

    // The context menu of a text field.
    QLineEdit edit(QStringLiteral("texto"));
    // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    // Qt puts the shortcut after a tab in these texts, so "&Copiar\tCtrl+C" is cut to "&Copiar"
    // before the comparison.
    for (QAction *action : menu->actions())
        items << action->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(items.contains(QStringLiteral("Selecionar tudo"))) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("&Copiar")));
    // The default locale belongs to the whole process, and the English one would otherwise reach
    // later tests. The checks above are EXPECTs, which do not return, so this line runs even after
    // one fails.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

TEST(AplicacaoNativa, IdentityOfTheWindows)
{
    ConfigurarAplicacao();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("veladesk"));
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(48, 48).isNull());
    // A widget with no icon of its own and no parent falls back to the application's icon; equal
    // cache keys show that it is the same icon, not just a similar one.
    QWidget anyWindow;
    EXPECT_EQ(anyWindow.windowIcon().cacheKey(), icon.cacheKey()) << "every window carries the icon";
}

TEST_F(MainViewTest, CommandsCarryTheDesktopsStandardKeys)
{
    Ativar();
    struct Case {
        const char *action;
        QKeySequence::StandardKey key;
        const char *fallback;  // where the desktop's scheme has none
    };
    // A null fallback means that the platform is expected to bind the key itself.
    const Case cases[] = {
        {"acNovo", QKeySequence::New, nullptr},      {"acAbrir", QKeySequence::Open, nullptr},
        {"acFechar", QKeySequence::Close, "Ctrl+W"}, {"acSalvarComo", QKeySequence::SaveAs, "Ctrl+Shift+S"},
        {"acSair", QKeySequence::Quit, "Ctrl+Q"},    {"acAjuda", QKeySequence::HelpContents, nullptr},
    };
    for (const Case &c : cases) {
        QAction *action = window->Action(QString::fromLatin1(c.action));
        ASSERT_NE(action, nullptr) << c.action;
        // The bindings depend on the platform and may be an empty list. For acSair, an empty list
        // for Quit becomes {Ctrl+Q}; when the platform has bindings, the action must carry all of
        // them in the same order.
        QList<QKeySequence> expected = QKeySequence::keyBindings(c.key);
        if (expected.isEmpty() && c.fallback)
            expected = {QKeySequence(QString::fromLatin1(c.fallback))};
        EXPECT_EQ(action->shortcuts(), expected) << c.action;
        // With no binding and a null fallback, expected stays empty and an action without
        // shortcuts would pass the comparison above; this check catches that case.
        EXPECT_FALSE(action->shortcut().isEmpty()) << c.action;
    }
    // Literal keys, so that these four commands are also checked without the lookup that produced
    // the expected lists. For acSair only the first shortcut counts, since a platform may bind
    // more than one to Quit.
    EXPECT_EQ(window->Action(QStringLiteral("acSair"))->shortcuts().first(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(window->Action(QStringLiteral("acNovo"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(window->Action(QStringLiteral("acAbrir"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(window->Action(QStringLiteral("acAjuda"))->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainViewTest, NoTwoCommandsShareAKeyNorTakeTheEditorsKeys)
{
    Ativar();
    // A registration has to be chosen first, so that the tree node below can be selected and its
    // view docked.
    SelecionarRegistro(QStringLiteral("201404"));
    ASSERT_TRUE(window->TrimestreAberto());
    // The entry list docked, as when its keys are in reach of the window's.
    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Individual ou Familiar")));
    ASSERT_NE(window->CurrentView(), nullptr);

    // Keys that no action or shortcut found under the window may claim, whether it belongs to the
    // window itself or to the docked view.
    const QList<QKeySequence> reservados{QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Insert),
                                         QKeySequence(Qt::Key_F4),     QKeySequence(QStringLiteral("Ctrl+S")),
                                         QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Delete)};
    QMap<QKeySequence, QString> donos;
    // Records the first owner of each key and reports a later claim with both names. An empty
    // sequence is skipped, because two commands without a key would otherwise count as sharing
    // one.
    const auto registrar = [&](const QKeySequence &key, const QString &dono) {
        if (key.isEmpty())
            return;
        EXPECT_FALSE(reservados.contains(key)) << dono.toStdString() << " takes " << key.toString().toStdString();
        EXPECT_FALSE(donos.contains(key))
            << key.toString().toStdString() << ": " << dono.toStdString() << " and " << donos.value(key).toStdString();
        donos.insert(key, dono);
    };
    // findChildren searches the whole tree below the window, so the actions of the docked view are
    // compared with the window's own.
    for (QAction *action : window->findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            registrar(key, action->objectName() + QLatin1Char(' ') + action->text());
    // QShortcut objects are not actions and would be missed by the loop above; they go into the
    // same map, so a clash between the two kinds shows as well.
    for (QShortcut *shortcut : window->findChildren<QShortcut *>())
        for (const QKeySequence &key : shortcut->keys())
            registrar(key, shortcut->objectName());
    // Without a lower bound the test would pass if the searches found no keys at all.
    EXPECT_GE(donos.size(), 6);
}

}  // namespace
}  // namespace vela::test
