#pragma once
// Saves a picture of a screen under <build>/screens/<name>.png (VELA_BUILD_DIR), so that a
// person can look at every screen without running the program.
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace vela::test {

inline QString SaveScreen(QWidget *widget, const QString &name)
{
    const QByteArray buildDir = qgetenv("VELA_BUILD_DIR");
    const QString folder =
        (buildDir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(buildDir)) + QStringLiteral("/screens");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!widget->isVisible())
        widget->ensurePolished();
    widget->grab().save(path);
    return path;
}

}  // namespace vela::test
