#pragma once
// Generations stopped before their send record or between it and the file's final name. A
// generation records its temporary file in the data file (a row of ENVIO under the negative of its
// sequence number, committed on its own) before writing it, writes the file under that temporary
// name, commits the send (removing the record in the same transaction) and only then gives the file
// its name: a crash leaves a temporary file the data file knows, never a named file it does not
// know, so a sequence number is never carried by two files. What a crash left is settled when the
// data file is opened and before the next generation.
#include "db/ChaveRegistro.h"

#include <QString>
#include <QStringList>

namespace vela::GeraXmlRecuperacao {

// The name a file has while it is being generated.
QString NomeTemporario(const QString &arquivo);

// Records, in a transaction of its own, that the generation of `sequencial` writes `temporario`.
void Anunciar(const TChaveRegistro &chave, int sequencial, const QString &temporario);
// Removes that record: inside the send's transaction, or in one of its own (`propria`) when the
// generation ended without a send.
void Retirar(const TChaveRegistro &chave, int sequencial, bool propria);

// The temporary file of every recorded generation that never reached its send is removed (unless a
// live generation still holds it) and its record goes. Every send of the open data file whose file
// is missing while its temporary file holds the recorded content gets its file (the temporary one
// is renamed); a temporary file left beside a file already in place is removed. Temporary files of
// generations in `pastas` whose send was never recorded are removed as well. Returns one line for
// each file settled.
QStringList Concluir(const QStringList &pastas);

}  // namespace vela::GeraXmlRecuperacao
