/*
 * Reads the identity row of a data file, then counts the rows of its tables one by one on the same
 * open connection. One failed count raises, so the caller gets no partial result.
 */
#include "db/DataFileInfo.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace vela {

TDataFileInfo ReadDataFileInfo(TZNConnection &connection)
{
    TDataFileInfo info;
    auto dbinfo =
        ZNData::CreateQuery(QStringLiteral("SELECT APPKEY, VERSION FROM DBINFO WHERE DBINFOID = 1"), &connection, true);
    // Without a row of id 1 both texts stay empty.
    if (dbinfo->Next()) {
        info.appKey = dbinfo->AsString(QStringLiteral("APPKEY")).trimmed();
        info.version = dbinfo->AsString(QStringLiteral("VERSION")).trimmed();
    }
    QStringList tables = connection.GetTableNames();
    std::sort(tables.begin(), tables.end());
    for (const QString &table : tables) {
        // Names come from the file's own catalogue: quote them as identifiers.
        QString identifier = table.trimmed();
        // Doubling keeps a quote inside the identifier: the name A"B is sent as "A""B".
        identifier.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        QSqlQuery count(connection.Database_());
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM \"") + identifier + QLatin1Char('"')) || !count.next())
            throw DatabaseError(count.lastError().databaseText());
        info.tables.emplace_back(table.trimmed(), count.value(0).toLongLong());
    }
    return info;
}

}  // namespace vela
