#pragma once
// The template data file carried inside the program (resource "DBTEMPLATE").
#include <QByteArray>
#include <QString>

namespace vela {

QByteArray TemplateBytes();
// Writes the template to `path` through a temporary file, replacing any file there.
// Raises FileError with the system's message on failure.
void WriteTemplate(const QString &path);

}  // namespace vela
