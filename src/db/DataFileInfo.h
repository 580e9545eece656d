#pragma once
// What a data file holds: its identity row and the row count of every table.
#include <QString>
#include <utility>
#include <vector>

namespace vela {

class TZNConnection;

struct TDataFileInfo {
    QString version;
    QString appKey;
    std::vector<std::pair<QString, qint64>> tables;  // sorted by name
};

TDataFileInfo ReadDataFileInfo(TZNConnection &connection);

}  // namespace vela
