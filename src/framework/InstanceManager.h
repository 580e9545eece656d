#pragma once
// Single-instance guard: the first instance listens on a local socket named after the
// executable, in the user's session (its runtime folder, one socket per display); a later one
// of the same session finds it there and can ask it to raise its window. Another session of
// the same user (another display, another login) has a guard of its own.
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
    // The socket's full path.
    QString ServerName() const;

signals:
    void raiseRequested();

private:
    QString FExeName;
    std::unique_ptr<QLocalServer> FServer;
};

}  // namespace vela
