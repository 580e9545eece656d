#pragma once
// The `vela` command line: shared context, argument reading and command registration.
// Each command lives in a file of its own and registers itself with VELA_CLI_COMMAND.
#include <QJsonArray>
#include <QJsonObject>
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
    // For a command that takes no positional arguments: a word left over (a value whose option
    // was not typed, a number split by a blank) is refused instead of being ignored.
    void NoPositionals() const;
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
}  // namespace vela::cli

namespace vela {
class TZNAlertList;
class TZNConnection;
}  // namespace vela

namespace vela::cli {

// With --json a command prints nothing as it goes: its messages, its data and its alert
// list are collected and Terminar writes them as one JSON document, whatever the outcome:
//   {"comando": "banco info", "status": 0, "mensagem": "...", "alertas": [...], <data>}
// "mensagem" holds every line the command would have printed (on stdout or stderr), "alertas"
// appears where the command has an alert list, and the command's own keys sit beside them.
struct Context {
    Context(QTextStream &out, QTextStream &err) : out(out), err(err) {}

    QString banco;      // --banco
    QString operadora;  // --operadora
    QString trimestre;  // --trimestre
    QString comando;    // the command being run ("banco info"), named in the JSON document
    bool json = false;
    bool silencioso = false;
    QTextStream &out;
    QTextStream &err;
    // The progress bar on screen, erased before any message is printed.
    mutable CliProgress *progress = nullptr;

    void Print(const QString &text) const;
    // An error or a notice: on stderr, with the next step after an engine's message it knows.
    void Error(const QString &text) const;
    // The command's data: with --json its keys go into the document; otherwise ignored.
    void PrintJson(const QJsonObject &data) const;
    // The alert list of a check: every alert on stderr, or the document's "alertas".
    void Alertas(const TZNAlertList &alertas) const;
    // Ends the command with `status`: with --json writes the document. Returns `status`.
    int Terminar(int status) const;
    // Opens --banco (or the data file named in the settings file). Returns Done, or the
    // exit status after printing why the file was not opened.
    int OpenDataFile(const QString &path = QString()) const;
    // The connection OpenDataFile opens the data file on, for the engines a command runs.
    TZNConnection &Conexao() const;

private:
    mutable QStringList FMensagens;
    mutable QJsonObject FDados;
    mutable QJsonArray FAlertas;
    mutable bool FTemAlertas = false;
};

// A name of the program's own (a column, a property: "Pasta_Xml", "HabilitarSMTP", "RegistroANS")
// as a key of the JSON documents, which are all camelCase: "pastaXml", "habilitarSmtp", "registroAns".
QString ChaveJson(const QString &name);

// "2014/01" and "201401" as a quarter code; raises a usage error for anything else (a quarter
// beyond 04, a year of other than four digits), so that nothing opens on a malformed quarter.
QString LerTrimestre(const QString &text, const QString &option);

using CommandFunction = std::function<int(Context &, Args &)>;

struct Command {
    QString name;   // "banco criar"
    QString usage;  // one line of help
    CommandFunction run;
};

// The command whose words start `words`, the longest name first; its words are removed.
const Command *FindCommand(QStringList &words);

bool RegisterCommand(Command command);
const std::vector<Command> &Commands();

}  // namespace vela::cli

#define VELA_CLI_CONCAT2(a, b) a##b
#define VELA_CLI_CONCAT(a, b) VELA_CLI_CONCAT2(a, b)
#define VELA_CLI_COMMAND(name, usage, function)                                                                        \
    static const bool VELA_CLI_CONCAT(registered_, __LINE__) = ::vela::cli::RegisterCommand({name, usage, function})
