/*
 * Creates a Firebird file and runs statements on it through the client API, turning failures into
 * FirebirdError. An Attachment owns the connection handle for the length of one call: its
 * constructor creates or opens the file, Execute runs one statement in its own transaction, and
 * its destructor detaches. SplitSqlScript needs no connection and yields the kind of list that
 * ExecuteFirebirdStatements takes.
 */
#include "db/FirebirdAdmin.h"

#include <ibase.h>

#include <QFileInfo>
#include <string>
#include <vector>

namespace vela::db {
namespace {

std::string StatusText(const ISC_STATUS *status)
{
    std::string text;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    // A status vector can hold several messages; fb_interpret writes one, moves the cursor past it
    // and returns 0 at the end.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.empty())
            text += '\n';
        text += buffer;
    }
    return text;
}

void Check(const ISC_STATUS *status, const std::string &what)
{
    // An error is marked by 1 followed by a nonzero code; a vector that carries just a warning has
    // 0 in the second place and passes.
    if (status[0] == 1 && status[1] != 0)
        throw FirebirdError(what + ": " + StatusText(status));
}

// The parameter block is a version byte followed by items of tag, length and value.
std::vector<char> BuildDpb(const QString &user, const QString &password, bool creating)
{
    std::vector<char> dpb{isc_dpb_version1};
    auto addString = [&dpb](char tag, const QByteArray &value) {
        dpb.push_back(tag);
        dpb.push_back(static_cast<char>(value.size()));
        dpb.insert(dpb.end(), value.begin(), value.end());
    };
    auto addInt = [&dpb](char tag, int value) {
        dpb.push_back(tag);
        dpb.push_back(4);
        // Integers go in lowest byte first, whatever the machine's own order: 4096 becomes 00 10
        // 00 00.
        for (int i = 0; i < 4; ++i)
            dpb.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    addString(isc_dpb_user_name, user.toUtf8());
    // An empty password adds no item at all, instead of an item of length zero.
    if (!password.isEmpty())
        addString(isc_dpb_password, password.toUtf8());
    addString(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    if (creating) {
        addInt(isc_dpb_page_size, 4096);
        addInt(isc_dpb_sql_dialect, 3);
        addInt(isc_dpb_set_db_sql_dialect, 3);
        addString(isc_dpb_set_db_charset, QByteArrayLiteral("UTF8"));
    }
    return dpb;
}

class Attachment {
public:
    Attachment(const QString &path, const QString &user, const QString &password, bool create)
    {
        ISC_STATUS_ARRAY status{};
        const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
        std::vector<char> dpb = BuildDpb(user, password, create);
        if (create)
            isc_create_database(status, 0, file.constData(), &handle_, static_cast<short>(dpb.size()), dpb.data(), 0);
        else
            isc_attach_database(status, 0, file.constData(), &handle_, static_cast<short>(dpb.size()), dpb.data());
        // If this throws, the destructor does not run, so an Attachment that exists has been
        // attached.
        Check(status,
              create ? "cannot create database " + file.toStdString() : "cannot open database " + file.toStdString());
    }
    ~Attachment()
    {
        // A failed detach is ignored, since a destructor must not throw.
        ISC_STATUS_ARRAY status{};
        if (handle_)
            isc_detach_database(status, &handle_);
    }
    // A copy would share the handle and detach it a second time.
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    void Execute(const QString &sql)
    {
        ISC_STATUS_ARRAY status{};
        isc_tr_handle transaction = 0;
        isc_start_transaction(status, &transaction, 1, &handle_, 0, nullptr);
        Check(status, "cannot start a transaction");
        const QByteArray text = sql.toUtf8();
        // Length 0 means the text ends at its null byte; 3 is the SQL dialect, the same one a new
        // file is given.
        isc_dsql_execute_immediate(status, &handle_, &transaction, 0, text.constData(), 3, nullptr);
        if (status[0] == 1 && status[1] != 0) {
            // The message is taken before the rollback, which also gets its own vector, so the
            // statement's error is the one reported.
            const std::string message = StatusText(status);
            ISC_STATUS_ARRAY ignored{};
            isc_rollback_transaction(ignored, &transaction);
            throw FirebirdError("statement failed: " + message + "\n" + text.toStdString());
        }
        isc_commit_transaction(status, &transaction);
        // Firebird leaves part of the work of a metadata change to the commit, so a statement
        // accepted above can still fail here.
        Check(status, "commit failed after: " + text.toStdString());
    }

private:
    isc_db_handle handle_ = 0;
};

}  // namespace

void CreateFirebirdDatabase(const QString &path, const QString &user, const QString &password)
{
    // The object is needed just for its lifetime: the file is created here and detached on return.
    Attachment created(path, user, password, true);
}

void ExecuteFirebirdStatements(const QString &path, const QString &user, const QString &password,
                               const QStringList &statements)
{
    Attachment attachment(path, user, password, false);
    // The first failure throws and ends the run; statements before it stay committed.
    for (const QString &statement : statements)
        attachment.Execute(statement);
}

QStringList SplitSqlScript(const QString &text)
{
    QStringList statements;
    QString current;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        // Trimming comes first so that trailing blanks or a carriage return do not hide the
        // closing semicolon.
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        // A semicolon inside a line does not split it. The lines "create table A (", "-- key" and
        // "ID integer);" give one statement of two lines, without the comment and the semicolon.
        if (line.endsWith(QLatin1Char(';'))) {
            current += line.left(line.size() - 1);
            statements << current;
            current.clear();
        } else {
            current += line;
        }
    }
    // The last statement may lack its semicolon.
    if (!current.trimmed().isEmpty())
        statements << current;
    return statements;
}

}  // namespace vela::db
