#pragma once
// Work files beside a data file. Restore, compaction, repair and save-as write their results
// under hidden names made from the data file's name, and give them the data file's name only
// when complete; a run killed half-way leaves such a file behind. The next opening of the data
// file removes them: while it is open no other process can be working on it (the engine's lock).
#include <QString>
#include <QStringList>

namespace vela::Sobras {

// A QTemporaryFile template in `dataFile`'s folder for a work file of `operacao`
// ("restore", "compact", "repair", "copy"), ending in `extensao` (".sipd", ".bk", or none).
QString Modelo(const QString &dataFile, const QString &operacao, const QString &extensao = QString());

// Removes the work files an interrupted run left beside `dataFile`, and the compaction log of
// one in `pastaLog`; returns one line per file removed.
QStringList Limpar(const QString &dataFile, const QString &pastaLog = QString());

}  // namespace vela::Sobras
