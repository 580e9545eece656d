/*
 * Decides whether this process is the first of its session by connecting to a local socket, and
 * listens on that socket when nobody answers. ServerName() builds the path from the executable's
 * name and the session, so a later process arrives at the same one. When InstanceAlredyActive()
 * finds a holder, ReloadInstance() can send it a short message, which the holder turns into
 * raiseRequested().
 */
#include "framework/InstanceManager.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QLocalSocket>
#include <unistd.h>

namespace vela {
namespace {
const QByteArray kRaise = QByteArrayLiteral("raise\n");
}

// Only the lower-case file name is kept, so the socket does not depend on the path the program was
// started by: "/usr/bin/VelaDesk" gives "veladesk".
TZNInstanceManager::TZNInstanceManager(const QString &exeName, QObject *parent)
    : QObject(parent), FExeName(QFileInfo(exeName).fileName().toLower())
{
}

TZNInstanceManager::~TZNInstanceManager() = default;

QString TZNInstanceManager::ServerName() const
{
    // The session's private runtime folder when there is one (XDG_RUNTIME_DIR, the user's
    // alone); otherwise the temporary folder, with the user in the name.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString user;
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) {
        folder = QDir::tempPath();
        user = QLatin1Char('-') + QString::number(getuid());
    }
    // One guard per display of that session: X11, Wayland, or the platform when neither.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QGuiApplication::platformName();
    static const QRegularExpression outros(QStringLiteral("[^A-Za-z0-9._-]"));
    // A slash in the display would add a folder level to the path. ":0" becomes "_0".
    display.replace(outros, QStringLiteral("_"));
    return QDir(folder).filePath(FExeName + user + QLatin1Char('-') + display);
}

bool TZNInstanceManager::InstanceAlredyActive()
{
    // The guard is already held here; without this test the probe would reach our own server and
    // report another instance.
    if (FServer)
        return false;
    QLocalSocket probe;
    probe.connectToServer(ServerName());
    if (probe.waitForConnected(500)) {
        probe.disconnectFromServer();
        return true;
    }
    // Nobody answers: a socket left by a crashed run is stale.
    QLocalServer::removeServer(ServerName());
    FServer = std::make_unique<QLocalServer>();
    // Has to come before listen(), which creates the socket with this access.
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(ServerName()))
        return false;
    connect(FServer.get(), &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket *socket = FServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(kRaise.trimmed()))
                    emit raiseRequested();
            });
            // The server owns its sockets until it is destroyed, so each is freed as soon as its
            // peer leaves.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return false;
}

bool TZNInstanceManager::ReloadInstance()
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kRaise);
    // write() only buffers, so the bytes are pushed out here before closing. True means they were
    // sent, not that a window was raised.
    const bool written = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return written;
}

QString TZNInstanceManager::GetMsgAlert(const QString &appName)
{
    QString text = QStringLiteral("Já existe uma instância do %APP% em execução\r\n\r\nDeseja abrir outra?");
    return text.replace(QStringLiteral("%APP%"), appName);
}

QString TZNInstanceManager::GetTitleAlert() { return QStringLiteral("Já existe uma instância em execução"); }

}  // namespace vela
