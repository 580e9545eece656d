// Build-time tool: creates the template data file from the schema and reference-data
// scripts. Usage: vela_mktemplate OUTPUT SCRIPT...
#include "db/FirebirdAdmin.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: vela_mktemplate OUTPUT SCRIPT...\n");
        return 2;
    }
    // The Firebird client takes its lock directory from this variable, so it must be set before
    // the first database call. The user id keeps accounts apart: user 1000 gets
    // /tmp/vela-firebird-1000. A value already set is kept.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QByteArray lockDir = QByteArrayLiteral("/tmp/vela-firebird-") + QByteArray::number(getuid());
        qputenv("FIREBIRD_LOCK", lockDir);
    }
    const QString output = args.at(1);
    QFile::remove(output);
    const QString user = QStringLiteral("SYSDBA");
    const QString password = qEnvironmentVariable("VELA_DB_PASSWORD");
    try {
        QStringList statements;
        // Scripts are gathered in argument order, schema before the data that needs it. Reading
        // them all before the database is created means an unreadable script leaves no new file
        // behind.
        for (int i = 2; i < args.size(); ++i) {
            QFile script(args.at(i));
            if (!script.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(i)));
                return 3;
            }
            statements << vela::db::SplitSqlScript(QString::fromUtf8(script.readAll()));
        }
        vela::db::CreateFirebirdDatabase(output, user, password);
        vela::db::ExecuteFirebirdStatements(output, user, password, statements);
    } catch (const std::exception &error) {
        // A half-filled template must not remain, or a later build step could take it for a
        // finished one.
        QFile::remove(output);
        std::fprintf(stderr, "vela_mktemplate: %s\n", error.what());
        return 1;
    }
    return 0;
}
