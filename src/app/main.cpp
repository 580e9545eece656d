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

int main(int argc, char *argv[])
{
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
        // Maximised over the whole screen, also where no window manager maximises it.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
        // After the show: the splash waits (up to a second) for the window to be on screen.
        splash->finish(&window);
        splash.reset();
        vela::MarcasInicio::Marcar("exibida");
        result = app.exec();
    }
    return vela::TSinaisDeEncerramento::CodigoDeSaida(result);
}
