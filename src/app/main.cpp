// veladesk: the desktop program.
#include "app/MainView.h"
#include "framework/InstanceManager.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    vela::RegionalFormats::Apply();
    QApplication app(argc, argv);
    vela::InitialiseProductIdentity();
    QApplication::setApplicationName(vela::TZNApplication::GetInstance().ProductName());
    QApplication::setApplicationDisplayName(vela::TZNApplication::GetInstance().ProductName());

    vela::TZNInstanceManager instance(QApplication::applicationFilePath());
    if (instance.InstanceAlredyActive()) {
        const auto answer = QMessageBox::question(
            nullptr, vela::TZNInstanceManager::GetTitleAlert(),
            vela::TZNInstanceManager::GetMsgAlert(vela::TZNApplication::GetInstance().ProductName())
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            instance.ReloadInstance();
            return 0;
        }
    }

    vela::TMainView window;
    QObject::connect(&instance, &vela::TZNInstanceManager::raiseRequested, &window,
                     &vela::TMainView::RaiseFromOtherInstance);
    window.show();
    return app.exec();
}
