// veladesk: the desktop program.
#include "app/MainView.h"
#include "app/SinaisDeEncerramento.h"
#include "app/Startup.h"
#include "framework/InstanceManager.h"
#include "framework/MarcasInicio.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNThemes.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>

namespace {

// "--help" and "--version" (and their other spellings) answer on stdout and end the program
// before any window or data file: a command line is never taken for a data file to open.
bool AjudaOuVersao(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        for (const char *ajuda : {"--help", "-h", "--ajuda"}) {
            if (std::strcmp(arg, ajuda) == 0) {
                std::fputs("uso: veladesk [ARQUIVO.sipd] [/usuario NOME]\n\n"
                           "Abre o arquivo de dados (um caminho local ou host/porta:/caminho num servidor Firebird)\n"
                           "ou, sem argumento, o último usado. /usuario NOME: o nome mostrado na barra de status.\n"
                           "Todas as operações estão também na linha de comando: vela --ajuda\n",
                           stdout);
                return true;
            }
        }
        for (const char *versao : {"--version", "-V", "--versao"}) {
            if (std::strcmp(arg, versao) == 0) {
                std::fputs("veladesk " VELA_VERSION "\n", stdout);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (AjudaOuVersao(argc, argv))
        return 0;
    vela::MarcasInicio::Marcar("main");
    vela::TSinaisDeEncerramento::Instalar();
    vela::RegionalFormats::Apply();
    QApplication app(argc, argv);
    vela::TSinaisDeEncerramento::Conectar();
    vela::InitialiseProductIdentity();
    vela::ConfigurarAplicacao();

    vela::TZNInstanceManager instance(QApplication::applicationFilePath());
    if (!vela::VerificarInstancia(instance))
        return 0;

    vela::ZNThemes::Apply(vela::ZNThemes::DefaultSkin());
    vela::RegisterViews();
    vela::MarcasInicio::Marcar("aplicacao");
    int result = 0;
    {
        auto splash = std::make_unique<vela::TSplashView>();
        splash->show();
        app.processEvents();
        vela::TMainView window;
        vela::MarcasInicio::Marcar("janela");
        QObject::connect(&instance, &vela::TZNInstanceManager::raiseRequested, &window,
                         &vela::TMainView::RaiseFromOtherInstance);
        // Gone before the window shows: the first activation (its notices, the selection and
        // the registration dialogs) runs from the message loop, with nothing above it.
        splash.reset();
        // Maximised over the whole screen, also where no window manager maximises it.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
        vela::MarcasInicio::Marcar("exibida");
        result = app.exec();
    }
    return vela::TSinaisDeEncerramento::CodigoDeSaida(result);
}
