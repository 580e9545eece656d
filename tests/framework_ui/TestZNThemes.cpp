// Themes: skin names of the options row applied as palettes.
#include "framework/ui/ZNThemes.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace vela {
namespace {

TEST(ZNThemesTest, EachSkinHasItsOwnLookAndUnknownNamesGiveTheDefault)
{
    ASSERT_EQ(ZNThemes::Temas().size(), 7u);
    EXPECT_EQ(ZNThemes::Temas()[2].descricao, QStringLiteral("Azul Escuro"));
    EXPECT_EQ(ZNThemes::Temas()[2].skin, QStringLiteral("Office2010blue"));
    QList<QRgb> windows;
    for (const TZNTheme &tema : ZNThemes::Temas()) {
        // The upper-case name shows that the lookup ignores case, while Current() must still give
        // the skin's own spelling.
        ZNThemes::Apply(tema.skin.toUpper());
        EXPECT_EQ(ZNThemes::Current(), tema.skin);
        const QRgb window = QApplication::palette().color(QPalette::Window).rgb();
        // The window colour stands for the whole look: no two skins may share it.
        EXPECT_FALSE(windows.contains(window)) << tema.skin.toStdString();
        windows << window;
    }
    // The loop ended on the last skin, not the default, so this fallback has to make a real
    // change.
    ZNThemes::Apply(QStringLiteral("Inexistente"));
    EXPECT_EQ(ZNThemes::Current(), ZNThemes::DefaultSkin());
    ZNThemes::Apply(QString());
    EXPECT_EQ(ZNThemes::Current(), QStringLiteral("Office2010blue"));
}

}  // namespace
}  // namespace vela
