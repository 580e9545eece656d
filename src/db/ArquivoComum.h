#pragma once
// Files the program reads whole (movement files, submission files, backups) must be regular
// files: reading a named pipe or a device would wait for ever while the data file is open.
// The check runs before anything is opened.
#include <QString>

namespace vela {

// Why a file could not be written or read, in the user's words: "Não foi possível gravar o
// arquivo "x": o disco está cheio." `motivo` is the system's text (QFile::errorString, strerror);
// when it is empty or says nothing ("Unknown error") and the file's disk has no room left, the
// disk is named as the cause.
QString ErroDeArquivo(const QString &path, const QString &motivo, bool gravando = true);
// The system's reason in Portuguese for the common cases (disk full, permission, read-only).
QString MotivoEmPortugues(const QString &motivo);

// Empty when `path` is a regular file (or a link to one) or does not exist (the caller's own
// message covers a missing file); otherwise the message naming the file and what it is.
QString MensagemArquivoNaoComum(const QString &path);

}  // namespace vela
