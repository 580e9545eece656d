#pragma once
// Start-up pieces of the desktop program, kept out of main() so that they can be tested.
#include <QSplashScreen>

namespace vela {

class TZNInstanceManager;

// The application object's identity: name, the desktop entry it belongs to ("veladesk", so
// that task bars group its windows under the installed entry), the icon of every window and
// Qt's own texts in Portuguese. No display name: the window system would append it to every
// caption.
void ConfigurarAplicacao();

// The single-instance guard: with another instance running, asks whether to open another
// one; on No asks the running one to come to the front. True when this process goes on.
bool VerificarInstancia(TZNInstanceManager &instance);

// Every screen the program opens by class name, and the windows the core reports through.
void RegisterViews();

// The splash window: borderless, on top, sized to its picture, centred.
class TSplashView : public QSplashScreen {
    Q_OBJECT
public:
    TSplashView();
    static QPixmap Picture();
};

}  // namespace vela
