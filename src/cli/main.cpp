// vela: the command line over the same core as the desktop program.
#include "cli/Ajuda.h"
#include "cli/Cli.h"
#include "cli/InterruptGuard.h"

#include "db/DBUpdate.h"
#include "framework/Errors.h"
#include "framework/MarcasInicio.h"
#include "framework/RegionalFormats.h"
#include "framework/TraducaoQt.h"
#include "framework/ZNApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

using namespace vela::cli;

namespace {

// Reports are drawn with fonts, which need a QGuiApplication; every other command keeps a
// plain QCoreApplication. The first word that is not a global option names the command.
bool DrawsReports(int argc, char *argv[])
{
    // These options are followed by a value, which has to be skipped along with them; otherwise in
    // "--operadora 123 relatorio" the 123 would be taken for the command and the report would get
    // no QGuiApplication.
    const QStringList valued{QStringLiteral("--banco"), QStringLiteral("--operadora"), QStringLiteral("--trimestre")};
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (valued.contains(arg))
            ++i;
        else if (!arg.startsWith(QLatin1String("--")))
            return arg == QStringLiteral("relatorio");
    }
    return false;
}

// argc is a reference because Qt keeps referring to it for as long as the application lives. It
// has to be main's own variable; a copy local to this function would be gone on return.
std::unique_ptr<QCoreApplication> CreateApplication(int &argc, char *argv[])
{
    if (!DrawsReports(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // A platform set by the user is kept. Otherwise offscreen lets reports be drawn without a
    // display, and it must be set before QGuiApplication is constructed, which is when Qt chooses
    // its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Qt's own diagnostics (a missing XDG_RUNTIME_DIR, a font) are not the command's messages: they
// would reach the user in English, and with --json stderr carries nothing. They are left out.
void SemDiagnosticos(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // A fatal message is the one kind still written, since the process ends here and would
    // otherwise stop without a word.
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        abort();
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    vela::MarcasInicio::Marcar("main");
    InterruptGuard::Install();
    // Installed before the application is created, because Qt can already emit diagnostics while
    // constructing it.
    qInstallMessageHandler(SemDiagnosticos);
    const std::unique_ptr<QCoreApplication> application = CreateApplication(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("vela"));
    vela::RegionalFormats::Apply();
    vela::TraducaoQt::Carregar();
    vela::InitialiseProductIdentity();

    QTextStream out(stdout);
    QTextStream err(stderr);
    Context context(out, err);
    // Sends the database layer's error messages to the command's error output. The lambda reads
    // silencioso when an error arrives, so the flag parsed further down still takes effect.
    vela::TZNDBUpdate::SetErrorWindow([&context](const QString &title, const QString &text) {
        if (!context.silencioso)
            context.Error(title + QStringLiteral(": ") + text);
    });

    try {
        Args globals(app.arguments().mid(1));
        context.banco = globals.Take(QStringLiteral("--banco"));
        context.operadora = globals.Take(QStringLiteral("--operadora"));
        context.json = globals.TakeFlag(QStringLiteral("--json"));
        bool trimestreDado = false;
        // trimestreDado separates an option that was not given from one given with an empty value;
        // the second still goes to LerTrimestre below.
        const QString trimestre = globals.Take(QStringLiteral("--trimestre"), &trimestreDado);
        context.silencioso = globals.TakeFlag(QStringLiteral("--silencioso"));
        bool help = false;
        // TakeFlag stands to the left of the || so that it runs for every spelling. The other way
        // round, "--help -h" would stop taking flags after the first and leave -h among the
        // command's words.
        for (const QString &spelling : {QStringLiteral("--ajuda"), QStringLiteral("--help"), QStringLiteral("-h")})
            help = globals.TakeFlag(spelling) || help;
        bool version = false;
        for (const QString &spelling : {QStringLiteral("--versao"), QStringLiteral("--version"), QStringLiteral("-V")})
            version = globals.TakeFlag(spelling) || version;
        // What the package builds its manual pages and bash completion from.
        bool manual = false;
        const QString pagina = globals.Take(QStringLiteral("--pagina-manual"), &manual);
        if (version) {
            context.comando = QStringLiteral("versao");
            context.PrintJson({{QStringLiteral("versao"), QStringLiteral(VELA_VERSION)}});
            context.Print(Versao());
            return context.Terminar(Done);
        }
        // Written straight to the stream and returned without Terminar, because other tools
        // consume this text as it is.
        if (manual || globals.TakeFlag(QStringLiteral("--completar-bash"))) {
            out << (manual ? PaginaManual(pagina) : CompletarBash());
            return Done;
        }
        QStringList words = globals.Remaining();
        // "help resumo" and "resumo --help" end up alike here: help is true and the words hold
        // only the command.
        if (!words.isEmpty() && (words.first() == QLatin1String("help") || words.first() == QLatin1String("ajuda"))) {
            words.removeFirst();
            help = true;
        }
        // A call with no words also shows the help, but with help still false, which lets
        // EscreverAjuda tell it from help that was asked for.
        if (help || words.isEmpty()) {
            context.comando = QStringLiteral("ajuda");
            return context.Terminar(EscreverAjuda(context, words, help));
        }
        // Kept as typed before the lookup, for the message about an unknown command, since words
        // goes on to serve as the command's arguments.
        const QString typed = words.join(QLatin1Char(' '));
        const Command *command = FindCommand(words);
        if (!command) {
            context.comando = typed;
            context.Error(QStringLiteral("Comando desconhecido: ") + typed);
            if (!context.json)
                EscreverUso(err);
            return context.Terminar(Usage);
        }
        context.comando = command->name;
        // Read only once a command is known, so the version and the help still work beside a
        // malformed quarter. An exception thrown here ends in the handlers below.
        if (trimestreDado)
            context.trimestre = LerTrimestre(trimestre, QStringLiteral("--trimestre"));
        Args args(words);
        return context.Terminar(command->run(context, args));
    } catch (const UsageError &error) {
        // Usage mistakes get their own exit code; other standard exceptions end as Failure.
        context.Error(error.text);
        return context.Terminar(Usage);
    } catch (const std::exception &error) {
        context.Error(vela::ErrorMessage(error));
        return context.Terminar(Failure);
    }
}
