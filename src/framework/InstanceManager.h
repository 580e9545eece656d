#pragma once
// Single-instance guard: the first instance listens on a local socket named after the
// executable; a later one finds it there and can ask it to raise its window.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>

namespace vela {

class TZNInstanceManager : public QObject {
    Q_OBJECT
public:
    explicit TZNInstanceManager(const QString &exeName, QObject *parent = nullptr);
    ~TZNInstanceManager() override;

    // True when another process holds the guard; otherwise this process takes it.
    bool InstanceAlredyActive();
    // Asks the running instance to restore and raise its window; false when none answers.
    bool ReloadInstance();
    static QString GetMsgAlert(const QString &appName);
    static QString GetTitleAlert();
    const QString &ExeName() const { return FExeName; }

signals:
    void raiseRequested();

private:
    QString ServerName() const;

    QString FExeName;
    std::unique_ptr<QLocalServer> FServer;
};

}  // namespace vela
