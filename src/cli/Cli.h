#pragma once
// The `vela` command line: shared context, argument reading and command registration.
// Each command lives in a file of its own and registers itself with VELA_CLI_COMMAND.
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace vela::cli {

enum ExitStatus { Done = 0, Refused = 1, Usage = 2, Failure = 3 };

// Reads options of one command: "--name value", "--flag", and positionals.
class Args {
public:
    explicit Args(QStringList args) : FArgs(std::move(args)) {}
    // Removes and returns the value of "--name VALUE" (every occurrence is consumed;
    // the last wins). `found` tells whether the option was given.
    QString Take(const QString &name, bool *found = nullptr);
    QStringList TakeAll(const QString &name);
    bool TakeFlag(const QString &name);
    // What is left: positionals. Raises a usage error for an unknown "--option".
    QStringList Positionals() const;
    bool Empty() const { return FArgs.isEmpty(); }
    const QStringList &Remaining() const { return FArgs; }

private:
    QStringList FArgs;
};

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

class CliProgress;

struct Context {
    QString banco;      // --banco
    QString operadora;  // --operadora
    QString trimestre;  // --trimestre
    bool json = false;
    bool silencioso = false;
    QTextStream &out;
    QTextStream &err;
    // The progress bar on screen, erased before any message is printed.
    mutable CliProgress *progress = nullptr;

    void Print(const QString &text) const;
    void Error(const QString &text) const;
    void PrintJson(const QJsonValue &value) const;
    // Opens --banco (or the data file named in the settings file). Returns Done, or the
    // exit status after printing why the file was not opened.
    int OpenDataFile(const QString &path = QString()) const;
};

using CommandFunction = std::function<int(Context &, Args &)>;

struct Command {
    QString name;   // "banco criar"
    QString usage;  // one line of help
    CommandFunction run;
};

bool RegisterCommand(Command command);
const std::vector<Command> &Commands();

}  // namespace vela::cli

#define VELA_CLI_CONCAT2(a, b) a##b
#define VELA_CLI_CONCAT(a, b) VELA_CLI_CONCAT2(a, b)
#define VELA_CLI_COMMAND(name, usage, function)                                                                        \
    static const bool VELA_CLI_CONCAT(registered_, __LINE__) = ::vela::cli::RegisterCommand({name, usage, function})
