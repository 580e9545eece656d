#pragma once
// The physical floor of the benchmark: the same rows inserted through Firebird's own
// object-oriented API (one prepared statement, one transaction, the message buffer filled
// in place), on an attachment of its own, with no Qt SQL layer in between.
#include "MovementProfile.h"

#include <QString>

namespace vela::bench {

// Attaches to the data file at `path` (embedded), inserts `rows` as own figures of the
// movement table of the benchmark operator and commits. Returns the seconds spent from
// the prepare to the commit (attaching and detaching excluded, as for F).
double InsertMovementNative(const QString &path, const std::vector<MovementRow> &rows, const QString &trimestre);

}  // namespace vela::bench
