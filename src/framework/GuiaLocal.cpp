/*
 * Finds the guide by testing candidate folders in order and taking the first that holds
 * index.html, then builds page paths inside it. Nothing is cached: each call searches again.
 */
#include "framework/GuiaLocal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vela::GuiaLocal {

namespace {

bool TemGuia(const QString &folder) { return QFileInfo(QDir(folder).filePath(QStringLiteral("index.html"))).isFile(); }

}  // namespace

QString PastaInstalada()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/veladesk/guia"));
}

QString Pasta()
{
    QStringList candidates;
    const QString configurada = qEnvironmentVariable("VELA_GUIA");
    if (!configurada.isEmpty())
        candidates << configurada;
    candidates << PastaInstalada();
    // build/src/app/veladesk, build/src/cli/vela and build/tests/test_*: build/guia.
    const QString programs = QCoreApplication::applicationDirPath();
    // From build/src/app the third form gives build/guia; from build/tests the second one does.
    for (const char *up : {"/guia", "/../guia", "/../../guia"})
        candidates << QDir::cleanPath(programs + QString::fromLatin1(up));
    // A configured folder without index.html is passed over, so the later candidates still apply.
    for (const QString &folder : std::as_const(candidates))
        if (TemGuia(folder))
            return QFileInfo(folder).absoluteFilePath();
    return QString();
}

QString Pagina(const QString &pagina)
{
    const QString folder = Pasta();
    if (folder.isEmpty())
        return QString();
    const QString path = QDir(folder).filePath(pagina);
    // A name that is no file falls back to index.html, which Pasta() has just found there.
    return QFileInfo(path).isFile() ? path : QDir(folder).filePath(QStringLiteral("index.html"));
}

}  // namespace vela::GuiaLocal
