/*
 * Gives the commands their shared base: picking the command, taking its arguments, opening the
 * data file and reporting the outcome. FindCommand() removes the command's name from the words; a
 * command then takes its named options out of Args, and what is left are the positionals. Results
 * pass through Context, which writes text at once or, with --json, holds messages and fields until
 * Terminar() writes them as one document. OpenDataFile() works on the process-wide session and
 * connection, so whatever a command reads from these must come after it.
 */
#include "cli/Cli.h"

#include "cli/CliProgress.h"
#include "cli/DicaErro.h"
#include "db/BancoServidor.h"
#include "db/DBConnection.h"
#include "db/KRMain.h"
#include "db/Sessao.h"
#include "framework/AlertList.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace vela::cli {

// A repeated option is removed each time and the last value wins: "--saida a --saida b" gives "b".
// The next word is taken whatever it looks like, even if it starts with "--".
QString Args::Take(const QString &name, bool *found)
{
    QString value;
    bool seen = false;
    for (int i = 0; i < FArgs.size();) {
        if (FArgs.at(i) == name) {
            if (i + 1 >= FArgs.size())
                throw UsageError(QStringLiteral("A opção ") + name + QStringLiteral(" precisa de um valor."));
            value = FArgs.at(i + 1);
            seen = true;
            // The index stays put, because the removal has moved the next argument into this
            // position.
            FArgs.remove(i, 2);
        } else {
            ++i;
        }
    }
    if (found)
        *found = seen;
    return value;
}

// Unlike Take(), keeps the value of each occurrence, in command-line order; an absent option gives
// an empty list.
QStringList Args::TakeAll(const QString &name)
{
    QStringList values;
    for (int i = 0; i < FArgs.size();) {
        if (FArgs.at(i) == name) {
            if (i + 1 >= FArgs.size())
                throw UsageError(QStringLiteral("A opção ") + name + QStringLiteral(" precisa de um valor."));
            values << FArgs.at(i + 1);
            FArgs.remove(i, 2);
        } else {
            ++i;
        }
    }
    return values;
}

bool Args::TakeFlag(const QString &name)
{
    const bool present = FArgs.contains(name);
    FArgs.removeAll(name);
    return present;
}

// Call it after all the Take calls: an option not yet taken is reported as unknown. Only "--" is
// tested, so a word such as "-x" counts as a positional.
QStringList Args::Positionals() const
{
    for (const QString &arg : FArgs) {
        if (arg.startsWith(QLatin1String("--")))
            throw UsageError(QStringLiteral("Opção desconhecida: ") + arg);
    }
    return FArgs;
}

void Args::NoPositionals() const
{
    if (const QStringList words = Positionals(); !words.isEmpty())
        throw UsageError(QStringLiteral("Argumento inesperado: ") + words.join(QLatin1Char(' ')));
}

void Context::Print(const QString &text) const
{
    if (json) {
        FMensagens << QString(text).replace(kLineBreak, QStringLiteral("\n"));
        return;
    }
    // Clears the progress display first, so the text does not run into it.
    if (progress)
        progress->Clear();
    out << text << '\n';
    out.flush();
}

// ComDica() may extend the text with a hint. In JSON mode errors join the same list as Print()
// messages, so "mensagem" keeps them in the order they were issued.
void Context::Error(const QString &text) const
{
    const QString plain = ComDica(text).replace(kLineBreak, QStringLiteral("\n"));
    if (json) {
        FMensagens << plain;
        return;
    }
    if (progress)
        progress->Clear();
    err << plain << '\n';
    err.flush();
}

// Fields from several calls are merged, and a repeated key keeps the latest value.
void Context::PrintJson(const QJsonObject &data) const
{
    for (auto it = data.begin(); it != data.end(); ++it)
        FDados.insert(it.key(), it.value());
}

void Context::Alertas(const TZNAlertList &alertas) const
{
    for (const auto &alerta : alertas.GetAlertList()) {
        const QString texto = QString(alerta->FText).replace(kLineBreak, QStringLiteral("\n"));
        if (!json) {
            Error(texto);
            continue;
        }
        QJsonObject item{{QStringLiteral("tipo"),
                          alerta->FAlertType == TAlertType::atError ? QStringLiteral("erro") : QStringLiteral("aviso")},
                         {QStringLiteral("texto"), texto}};
        if (!alerta->FSolution.isEmpty())
            item.insert(QStringLiteral("solucao"), alerta->FSolution);
        FAlertas.append(item);
    }
    // Set even for an empty list, so the document then carries an empty "alertas", which differs
    // from a command that reports no alerts at all.
    FTemAlertas = true;
}

int Context::Terminar(int status) const
{
    if (!json)
        return status;
    QJsonObject document = FDados;
    // Inserted after the command's own fields, so "comando", "status" and "mensagem" replace any
    // field of the same name.
    document.insert(QStringLiteral("comando"), comando);
    document.insert(QStringLiteral("status"), status);
    document.insert(QStringLiteral("mensagem"), FMensagens.join(QLatin1Char('\n')));
    if (FTemAlertas)
        document.insert(QStringLiteral("alertas"), FAlertas);
    out << QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
    out.flush();
    FMensagens.clear();
    FDados = {};
    return status;
}

QString ChaveJson(const QString &name)
{
    // Words: split at "_", before an upper-case letter after a lower-case one, and before the
    // last capital of a run that a lower-case letter follows ("SMTPServidor": SMTP, Servidor).
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('_')) {
            words << word;
            word.clear();
            continue;
        }
        // A digit counts as lower case, so "Campo2Nome" becomes "campo2Nome".
        const bool afterLower = i > 0 && (name.at(i - 1).isLower() || name.at(i - 1).isDigit());
        // In "SMTPServidor" the second "S" follows the capital "P" and precedes "e", so a new word
        // starts there and the key is "smtpServidor".
        const bool endsRun = i > 0 && name.at(i - 1).isUpper() && i + 1 < name.size() && name.at(i + 1).isLower();
        if (c.isUpper() && (afterLower || endsRun) && !word.isEmpty()) {
            words << word;
            word.clear();
        }
        word += c;
    }
    words << word;
    QString key;
    for (const QString &w : std::as_const(words)) {
        // A leading or doubled "_" leaves empty words, which add nothing to the key.
        if (w.isEmpty())
            continue;
        key += key.isEmpty() ? w.toLower() : w.left(1).toUpper() + w.mid(1).toLower();
    }
    return key;
}

// Accepts the quarter with or without the slash and returns six digits: "2014/04" and "201404"
// both give "201404", while "2014/4" and "2014/05" throw.
QString LerTrimestre(const QString &text, const QString &option)
{
    static const QRegularExpression quarter(QStringLiteral("^(\\d{4})/?(0[1-4])$"));
    const QRegularExpressionMatch match = quarter.match(text.trimmed());
    if (!match.hasMatch())
        throw UsageError(QStringLiteral("Trimestre inválido em ") + option + QStringLiteral(": \"") + text +
                         QStringLiteral("\". Informe o ano com quatro dígitos e o trimestre de 01 a 04, por exemplo "
                                        "2014/04."));
    return match.captured(1) + match.captured(2);
}

TZNConnection &Context::Conexao() const { return *TZNDBConnection::GetInstance().GetConnection(); }

// The file is chosen in this order: `path`, then --banco, then the one LerINI() left in the
// session. A refusal gives Refused and an exception gives Failure, each already reported through
// Error().
int Context::OpenDataFile(const QString &path) const
{
    TKRMain main;
    main.LerINI();
    QString file = path.isEmpty() ? banco : path;
    if (!file.isEmpty())
        TSessao::Instance().DefinirBancoDados(CaminhoCompleto(file));
    try {
        if (!main.AbrirBancoDados()) {
            Error(main.RefusalTitle + QStringLiteral(": ") + main.RefusalText);
            main.FecharArquivo();
            return Refused;
        }
        if (!silencioso) {
            // These notices go out through Error(), but the status remains Done.
            for (const QString &sobra : std::as_const(main.FSobras))
                Error(sobra);
        }
    } catch (const std::exception &error) {
        Error(ErrorMessage(error));
        return Failure;
    }
    return Done;
}

// The longest matching name wins, so a two-word command is preferred to a one-word command that
// starts the same. For "banco info x.fdb" it returns "banco info" and leaves "x.fdb" in `words`;
// without a match it returns null and `words` is unchanged.
const Command *FindCommand(QStringList &words)
{
    const Command *best = nullptr;
    qsizetype bestLength = 0;
    for (const Command &command : Commands()) {
        const QStringList name = command.name.split(QLatin1Char(' '));
        if (name.size() > words.size() || name.size() <= bestLength)
            continue;
        if (words.mid(0, name.size()) == name) {
            best = &command;
            bestLength = name.size();
        }
    }
    if (best)
        words.remove(0, bestLength);
    return best;
}

// Adding an entry can move the others in memory, so pointers from FindCommand() hold only once
// registration is over.
bool RegisterCommand(Command command)
{
    const_cast<std::vector<Command> &>(Commands()).push_back(std::move(command));
    return true;
}

const std::vector<Command> &Commands()
{
    // Built on the first call, so registering works in whatever order the source files initialise
    // their static objects.
    static std::vector<Command> commands;
    return commands;
}

}  // namespace vela::cli
