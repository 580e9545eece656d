#pragma once
// Every movement row (per UF) and item row of every quarter of the default connection's data
// file, as "key columns" -> "other columns" text, for before/after checks.
#include <QString>
#include <map>

namespace vela::test {

std::map<QString, QString> RetratoDoMovimento();

}  // namespace vela::test
