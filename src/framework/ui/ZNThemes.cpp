/*
 * Turns a skin name into an application-wide Fusion palette and remembers which skin is in force.
 * A name is first matched against the theme table, which yields its canonical spelling or the
 * default. That name then selects a small set of colours, which is expanded into a full palette.
 * The remembered name is process-wide state, written on each application of a theme and read back
 * when the current skin is asked for.
 */
#include "framework/ui/ZNThemes.h"

#include "framework/ZNString.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace vela {

namespace {

struct Colors {
    QColor window, base, alternate, button, highlight, text;
};

QString &CurrentSkin()
{
    static QString skin;
    return skin;
}

// Roles set without a colour group apply to the active, inactive and disabled groups alike, so the
// disabled overrides must stay after the general text colours or they would be overwritten.
QPalette Build(const Colors &c)
{
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::AlternateBase, c.alternate);
    palette.setColor(QPalette::Button, c.button);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::WindowText, c.text);
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::ButtonText, c.text);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // Light text is darkened and dark text gets mid grey, so disabled items stay distinct from
    // enabled ones. Text at 235 has lightness above 128 and drops to about 138 (235 / 1.7); text
    // at 20 gives 128.
    const QColor disabled = c.text.lightness() > 128 ? c.text.darker(170) : QColor(128, 128, 128);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return palette;
}

// Names without a branch end in the blue palette at the bottom, so a theme added to Temas() also
// needs a branch here, or it silently looks like the default.
QPalette PaletteFor(const QString &skin)
{
    const QColor black(20, 20, 20);
    if (ZNString::Equals(skin, QStringLiteral("Office2007Green")))
        return Build({QColor(226, 239, 219), Qt::white, QColor(240, 247, 236), QColor(214, 232, 204),
                      QColor(84, 140, 60), black});
    if (ZNString::Equals(skin, QStringLiteral("Office2007Blue")))
        return Build({QColor(221, 234, 248), Qt::white, QColor(238, 245, 252), QColor(207, 225, 245),
                      QColor(76, 132, 199), black});
    if (ZNString::Equals(skin, QStringLiteral("Office2010Black")))
        return Build({QColor(62, 64, 68), QColor(43, 45, 48), QColor(52, 54, 58), QColor(78, 80, 86),
                      QColor(98, 140, 200), QColor(235, 235, 235)});
    if (ZNString::Equals(skin, QStringLiteral("Office2007Silver")))
        return Build({QColor(231, 233, 237), Qt::white, QColor(244, 245, 247), QColor(220, 223, 228),
                      QColor(110, 122, 140), black});
    if (ZNString::Equals(skin, QStringLiteral("Coffee")))
        return Build({QColor(236, 225, 208), QColor(252, 248, 240), QColor(244, 236, 224), QColor(222, 205, 180),
                      QColor(128, 88, 52), black});
    if (ZNString::Equals(skin, QStringLiteral("Seven")))
        return Build({QColor(240, 240, 240), Qt::white, QColor(246, 246, 246), QColor(232, 232, 232),
                      QColor(51, 153, 255), black});
    // Office2010blue
    return Build(
        {QColor(207, 221, 238), Qt::white, QColor(235, 242, 250), QColor(220, 231, 245), QColor(43, 87, 154), black});
}

}  // namespace

const QString &ZNThemes::DefaultSkin()
{
    static const QString skin = QStringLiteral("Office2010blue");
    return skin;
}

const std::vector<TZNTheme> &ZNThemes::Temas()
{
    static const std::vector<TZNTheme> temas = {
        {QStringLiteral("Verde"), QStringLiteral("Office2007Green")},
        {QStringLiteral("Azul Claro"), QStringLiteral("Office2007Blue")},
        {QStringLiteral("Azul Escuro"), QStringLiteral("Office2010blue")},
        {QStringLiteral("Preto"), QStringLiteral("Office2010Black")},
        {QStringLiteral("Prateado"), QStringLiteral("Office2007Silver")},
        {QStringLiteral("Marrom"), QStringLiteral("Coffee")},
        {QStringLiteral("Windows 7"), QStringLiteral("Seven")},
    };
    return temas;
}

void ZNThemes::Apply(const QString &skin)
{
    // Starting from the default and copying the table's spelling means that only names listed in
    // Temas(), or the default, are ever stored.
    QString name = DefaultSkin();
    for (const TZNTheme &tema : Temas())
        if (ZNString::Equals(tema.skin, skin))
            name = tema.skin;
    // Style and palette need a QApplication. With a plain QCoreApplication, or none, the cast
    // gives null and only the name is recorded.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The check keeps a change of theme from building a new style object when Fusion is
        // already active.
        if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(PaletteFor(name));
    }
    CurrentSkin() = name;
}

// The stored name is empty until the first Apply, and the default stands in for it.
QString ZNThemes::Current() { return CurrentSkin().isEmpty() ? DefaultSkin() : CurrentSkin(); }

}  // namespace vela
