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

// The command whose words start the argument list, the longest name first.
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

// Reports are drawn with fonts, which need a QGuiApplication; every other command keeps a
// plain QCoreApplication. The first word that is not a global option names the command.
bool DrawsReports(int argc, char *argv[])
{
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

std::unique_ptr<QCoreApplication> CreateApplication(int &argc, char *argv[])
{
    if (!DrawsReports(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int main(int argc, char *argv[])
{
    vela::MarcasInicio::Marcar("main");
    InterruptGuard::Install();
    const std::unique_ptr<QCoreApplication> application = CreateApplication(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("vela"));
    vela::RegionalFormats::Apply();
    vela::TraducaoQt::Carregar();
    vela::InitialiseProductIdentity();

    QTextStream out(stdout);
    QTextStream err(stderr);
    Context context{QString(), QString(), QString(), false, false, out, err};
    vela::TZNDBUpdate::SetErrorWindow([&context](const QString &title, const QString &text) {
        if (!context.silencioso)
            context.Error(title + QStringLiteral(": ") + text);
    });

    try {
        Args globals(app.arguments().mid(1));
        context.banco = globals.Take(QStringLiteral("--banco"));
        context.operadora = globals.Take(QStringLiteral("--operadora"));
        context.trimestre = globals.Take(QStringLiteral("--trimestre")).remove(QLatin1Char('/'));
        context.json = globals.TakeFlag(QStringLiteral("--json"));
        context.silencioso = globals.TakeFlag(QStringLiteral("--silencioso"));
        const bool help = globals.TakeFlag(QStringLiteral("--ajuda")) || globals.TakeFlag(QStringLiteral("--help"));
        // What the package builds its manual pages and bash completion from.
        bool manual = false;
        const QString pagina = globals.Take(QStringLiteral("--pagina-manual"), &manual);
        if (globals.TakeFlag(QStringLiteral("--versao"))) {
            out << Versao() << '\n';
            return Done;
        }
        if (manual || globals.TakeFlag(QStringLiteral("--completar-bash"))) {
            out << (manual ? PaginaManual(pagina) : CompletarBash());
            return Done;
        }
        QStringList words = globals.Remaining();
        if (help || words.isEmpty()) {
            EscreverUso(help ? out : err);
            return help ? Done : Usage;
        }
        const Command *command = FindCommand(words);
        if (!command) {
            context.Error(QStringLiteral("Comando desconhecido: ") + words.join(QLatin1Char(' ')));
            EscreverUso(err);
            return Usage;
        }
        Args args(words);
        return command->run(context, args);
    } catch (const UsageError &error) {
        context.Error(error.text);
        return Usage;
    } catch (const std::exception &error) {
        context.Error(vela::ErrorMessage(error));
        return Failure;
    }
}
