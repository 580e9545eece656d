/*
 * Reads the template data file out of the program's resources and writes it to disk through
 * QSaveFile, so the target path changes only when commit succeeds.
 */
#include "db/Template.h"

#include "framework/Errors.h"

#include <QFile>
#include <QSaveFile>

// Q_INIT_RESOURCE may not be expanded inside a namespace, hence this global helper.
static void InitTemplateResource() { Q_INIT_RESOURCE(template); }

namespace vela {

QByteArray TemplateBytes()
{
    InitTemplateResource();
    QFile resource(QStringLiteral(":/DBTEMPLATE"));
    if (!resource.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("O recurso DBTEMPLATE não está no programa."), QStringLiteral("EResNotFound"));
    return resource.readAll();
}

void WriteTemplate(const QString &path)
{
    const QByteArray bytes = TemplateBytes();
    QSaveFile file(path);
    // Without a temporary file, open fails rather than overwriting the target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(file.errorString());
    if (file.write(bytes) != bytes.size())
        throw FileError(file.errorString());
    if (!file.commit())
        throw FileError(file.errorString());
}

}  // namespace vela
