/*
 * Loads Qt's translation file from a configurable folder and installs it on the application
 * object, which has to exist first and owns the translator afterwards.
 */
#include "framework/TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace vela::TraducaoQt {

QString Pasta()
{
    const QString configurada = qEnvironmentVariable("VELA_QT_TRANSLATIONS");
    return configurada.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : configurada;
}

bool Carregar()
{
    // Becomes null when the application deletes the translator, so a later application object gets
    // a fresh load.
    static QPointer<QTranslator> instalada;
    if (instalada)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // By file name, not by QLocale: the machine's language must not choose it.
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), Pasta()))
        return false;
    translator->setParent(QCoreApplication::instance());
    instalada = translator.release();
    QCoreApplication::installTranslator(instalada);
    return true;
}

}  // namespace vela::TraducaoQt
