#pragma once
// Keys read from a large query (quarters, UFs, items, sequences) take few distinct values:
// every row that holds one shares a single copy of its text instead of an allocation of its
// own, which is most of the memory of a quarter held in memory.
#include <QSet>
#include <QString>

namespace vela {

class TTextosCompartilhados {
public:
    // The stored copy equal to `texto` (stored now when new).
    QString operator()(const QString &texto)
    {
        const auto found = FTextos.constFind(texto);
        if (found != FTextos.cend())
            return *found;
        FTextos.insert(texto);
        return texto;
    }

private:
    QSet<QString> FTextos;
};

}  // namespace vela
