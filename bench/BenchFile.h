#pragma once
// The benchmark's data file: a fresh copy of the template with the benchmark operator
// registered for the profile's quarter and its item structure created.
#include "MovementProfile.h"

#include <QString>

namespace vela::bench {

inline const QString kOperadora = QStringLiteral("999997");

// Creates the file at `path`, registers the operator and leaves the file open with the
// operator and quarter selected.
void CreateBenchDataFile(const QString &path, const Profile &profile);
// Opens an existing benchmark file and selects the operator and quarter.
void OpenBenchDataFile(const QString &path, const Profile &profile);
void CloseDataFile();
// Creates the file at `path` and loads the quarter as a user would: the rows imported from a
// movement file written beside it, then the totals recalculated. Without rows, the profile's
// movement is generated from the new file's item structure. The file stays open with the
// operator and quarter selected.
void CreateLoadedDataFile(const QString &path, const Profile &profile, const std::vector<MovementRow> *rows = nullptr);

// Inserts the rows as own figures of ASSISTENCIAL_UF with one prepared statement in one
// transaction (the engine floor).
void InsertMovement(const std::vector<MovementRow> &rows, const QString &trimestre);
// Reads every movement row back; returns the number of rows.
qint64 ReadMovement();
void DeleteMovement();

}  // namespace vela::bench
