#pragma once
// Brings a data file's schema and reference data to the version this program expects.
#include <QString>
#include <QStringList>
#include <vector>

namespace vela {

class TZNConnection;

struct TUpgradeStatement {
    QString sql;
    bool ignoreErrors = true;
};

struct TUpgradeStep {
    QString version;
    std::vector<TUpgradeStatement> statements;
};

class TDatabaseUpdate {
public:
    static const QString CurrentVersion;   // "1.2.5.0"
    static const QString TemplateVersion;  // "1.1.6.0": the oldest version we upgrade

    // The versioned steps, in order.
    static const std::vector<TUpgradeStep> &Steps();
    // "1.2" -> "1.2.0": one ".0" when the version has fewer than three dots.
    static QString NormaliseVersion(const QString &version);

    // Runs on the open data file of `connection` (the default connection). A file below
    // the template version is refused and left as it was.
    void Execute(TZNConnection &connection);
};

}  // namespace vela
