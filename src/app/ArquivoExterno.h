#pragma once
// The files the program is handed from outside (named on the command line by the file manager,
// or dropped on the main window), told apart by their extension, ignoring case.
#include <QString>
#include <QStringList>

namespace vela {

enum class TTipoArquivo { Dados, EnvioSIP, Backup, Outro };

TTipoArquivo TipoDoArquivo(const QString &path);

// Takes a SIP or backup file out of the command line (`arguments` without the program name)
// and returns it; the rest (a data file, "/usuario NOME") is left as it is. Empty when the
// first file named is of another kind.
QString SepararArquivoExterno(QStringList &arguments);

}  // namespace vela
