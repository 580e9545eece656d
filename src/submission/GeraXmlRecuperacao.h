#pragma once
// Generations stopped between their send record and the file's final name. A generation
// writes its file under a temporary name, commits the send (table ENVIO) and only then gives
// the file its name: a crash can leave a temporary file, never a named file the data file does
// not know, so a sequence number is never carried by two files. What a crash left is settled
// before the next generation and when the data file is opened.
#include <QString>
#include <QStringList>

namespace vela::GeraXmlRecuperacao {

// The name a file has while it is being generated.
QString NomeTemporario(const QString &arquivo);

// Every send of the open data file whose file is missing while its temporary file holds the
// recorded content gets its file (the temporary one is renamed); a temporary file left beside
// a file already in place is removed. Temporary files of generations in `pastas` whose send was
// never recorded are removed as well. Returns one line for each file settled.
QStringList Concluir(const QStringList &pastas);

}  // namespace vela::GeraXmlRecuperacao
