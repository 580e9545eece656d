#pragma once
// Every file the program opens (data files, movement files, submission files, schemas, backups)
// must be a regular file: opening a named pipe or a device would wait for ever. The one check
// below runs before anything is opened.
#include "framework/Errors.h"

#include <QString>

namespace vela {

// Why a file could not be written or read, in the user's words: "Não foi possível gravar o
// arquivo "x": o disco está cheio." `motivo` is the system's text (QFile::errorString, strerror);
// when it is empty or says nothing ("Unknown error") and the file's disk has no room left, the
// disk is named as the cause.
QString ErroDeArquivo(const QString &path, const QString &motivo, bool gravando = true);
// The system's reason in Portuguese for the common cases (disk full, permission, read-only).
QString MotivoEmPortugues(const QString &motivo);

// Empty when `path` is a regular file (or a link to one) or does not exist; otherwise what it
// is ("um pipe nomeado", "uma pasta", ...).
QString TipoArquivoNaoComum(const QString &path);
// Empty when `path` is a regular file (or a link to one) or does not exist (the caller's own
// message covers a missing file); otherwise the message naming the file and what it is.
QString MensagemArquivoNaoComum(const QString &path);

// A special file named where the program opens a file.
class ArquivoNaoComumError : public FileError {
public:
    explicit ArquivoNaoComumError(const QString &message) : FileError(message, QStringLiteral("EArquivoNaoComum")) {}
};

// Raises ArquivoNaoComumError with that message when `path` names a special file; a regular file
// or a missing one passes.
void ExigirArquivoComum(const QString &path);

}  // namespace vela
