#pragma once
// Wipes the movement of an operator's quarter so that it can be entered or imported again
// from nothing: every movement row goes and the empty item structure is rebuilt, in one
// transaction. The operator record, its options and the other quarters are untouched.
#include <QString>

namespace vela {

class IObserver;

namespace TExcluiMovimento {

// The question the dialog asks before the deletion.
QString Pergunta();
// Deletes and rebuilds the quarter; returns the confirmation text. Errors are raised, and
// then nothing changed.
QString Excluir(const QString &operadora, const QString &trimestre, IObserver *observer = nullptr);

}  // namespace TExcluiMovimento
}  // namespace vela
