#include "backup/ZNBackup.h"

#include "db/BancoServidor.h"
#include "db/DBConnection.h"
#include "framework/Errors.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"
#include "db/PausaDeTeste.h"
#include "db/Sobras.h"
#include "db/UsoExclusivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>

namespace vela {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(25);
const QString kCheckConnection = QStringLiteral("restore-check");

QString Quoted(const QString &path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

bool IsDefault(const TZNConnection &connection)
{
    return &connection == TZNDBConnection::GetInstance().GetConnection();
}

// Closes the connection while it has `path` open, so that the engine holds no page of the
// file; Reopen() (or the destructor, on a failure) opens the same file again.
class DataFileClosed {
public:
    DataFileClosed(TZNConnection &connection, const QString &path) : FConnection(connection)
    {
        if (!connection.Connected() || !MesmoBanco(connection.Database, path))
            return;
        FPath = connection.Database;
        if (IsDefault(connection))
            TKRMain().FecharArquivo();
        else
            connection.Disconnect();
    }
    ~DataFileClosed()
    {
        try {
            Reopen();
        } catch (const std::exception &) {
            // The failure that brought us here is the one to report.
        }
    }
    DataFileClosed(const DataFileClosed &) = delete;
    DataFileClosed &operator=(const DataFileClosed &) = delete;

    void Reopen()
    {
        if (FPath.isEmpty())
            return;
        const QString path = std::exchange(FPath, QString());
        if (IsDefault(FConnection))
            TKRMain().ReabrirBancoDados(path);
        else
            FConnection.Connect();
    }

private:
    TZNConnection &FConnection;
    QString FPath;
};

void ReplaceFile(const QString &source, const QString &target)
{
    const QFileInfo existing(target);
    if (existing.exists())
        QFile::setPermissions(source, existing.permissions());
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error)
        throw FileError(QStringLiteral("Não foi possível substituir o arquivo ") + Quoted(target) +
                        QStringLiteral(".") + kLineBreak + QString::fromStdString(error.message()));
}

}  // namespace

TZNBackup::TZNBackup(QString fileSource, QString fileTarget, TZNConnection &connection, TKRAppKey product)
    : FFileSource(std::move(fileSource)), FFileTarget(std::move(fileTarget)), FConnection(connection), FProduct(product)
{
}

void TZNBackup::Notify(const ZNCompress::TCompressProgress &progress)
{
    FSubjectInfo.GlobalMax = 1;
    FSubjectInfo.GlobalPosition = 1;
    FSubjectInfo.Max = static_cast<qint32>(progress.FBytesTotal / 1024);
    FSubjectInfo.Position = static_cast<qint32>(progress.FBytesDone / 1024);
    FSubjectInfo.VarText = QStringLiteral("Aguarde...");
    NotifyObservers();
}

bool TZNBackup::RunOnWorker(const Copy &copy)
{
    ZNCompress::TCompressProgress progress;
    progress.FSinal = &FSinal;
    FSubjectInfo.UserCanceled = false;
    std::future<void> worker = std::async(std::launch::async, [&copy, &progress] { copy(&progress); });
    QCoreApplication *application = QCoreApplication::instance();
    const bool eventThread = application && QThread::currentThread() == application->thread();
    while (worker.wait_for(kWaitStep) != std::future_status::ready) {
        if (eventThread)
            QCoreApplication::processEvents();
        Notify(progress);
        if (FSubjectInfo.UserCanceled)
            progress.FCancel = true;
    }
    try {
        worker.get();
    } catch (const ZNCompress::CanceledError &) {
        return false;
    }
    Notify(progress);
    return true;
}

bool TZNBackup::Backup()
{
    FFileTarget = FFileTarget.trimmed();
    const QString source = FFileSource;
    const QString target = FFileTarget;
    DataFileClosed closed(FConnection, source);
    // A data file on a server is first copied here through the server: the backup holds the
    // data file's bytes either way, so it restores to a local file as well as to a server.
    std::optional<QTemporaryDir> serverCopy;
    QString local = source;
    if (EhCaminhoServidor(source)) {
        local = serverCopy.emplace().filePath(QStringLiteral("servidor.sipd"));
        CopiarBancoPorGbak(source, local);
    }
    bool done = false;
    {
        // Another process writing the file meanwhile would leave a torn copy.
        TUsoExclusivo uso(local);
        done = RunOnWorker(
            [&](ZNCompress::TCompressProgress *progress) { ZNCompress::CompactarArquivo(local, target, progress); });
    }
    closed.Reopen();
    return done;
}

void TZNBackup::CheckRestoredFile(const QString &path) const
{
    // On a connection of its own, closed again before it returns.
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    TKRAppDBInfo(FProduct).AddConnection(registry, path, kCheckConnection);
    TZNConnection &connection = *registry.GetConnection(kCheckConnection);
    QString refusal;
    try {
        connection.Connect();
        if (!TKRMain::BancoPertenceAPP(connection, TZNApplication::GetInstance().ProductKey()))
            refusal = QStringLiteral("O arquivo ") + Quoted(FFileSource) +
                      QStringLiteral(" não contém um banco de dados do ") +
                      TZNApplication::GetInstance().ProductName() + QStringLiteral(".");
    } catch (const std::exception &error) {
        refusal = QStringLiteral("O arquivo ") + Quoted(FFileSource) +
                  QStringLiteral(" não contém um banco de dados válido.") + kLineBreak + kLineBreak +
                  ErrorMessage(error);
    }
    connection.Disconnect();
    registry.DeleteConnection(kCheckConnection);
    if (!refusal.isEmpty())
        throw Error(refusal);
}

bool TZNBackup::Restore()
{
    FFileSource = FFileSource.trimmed();
    const QString source = FFileSource;
    const QString target = ArquivoReal(FFileTarget);
    const bool server = EhCaminhoServidor(target);
    if (!QFileInfo(source).isFile())
        throw Error(ZNCompress::MensagemArquivoNaoEncontrado(source));
    DataFileClosed closed(FConnection, target);
    // From here until the file is replaced no other process can open the data file; one that
    // has it open now makes the restore stop before anything is written. (On a server the
    // check holds an attachment, given up before the server replaces the file.)
    TUsoExclusivo uso(target);
    QTemporaryFile restored(server ? QDir::tempPath() + QStringLiteral("/.vela-restore-XXXXXX")
                                   : Sobras::Modelo(target, QStringLiteral("restore")));
    if (!restored.open())
        throw FileError(restored.errorString());
    restored.close();
    const QString temporary = restored.fileName();
    const bool done = RunOnWorker(
        [&](ZNCompress::TCompressProgress *progress) { ZNCompress::DescompactarArquivo(source, temporary, progress); });
    if (!done)
        return false;
    CheckRestoredFile(temporary);
    PausaDeTeste("restaurar-substituir");
    if (server) {
        uso.Liberar();
        CopiarBancoPorGbak(temporary, target);
    } else {
        ReplaceFile(temporary, target);
        uso.Liberar();
    }
    closed.Reopen();
    return true;
}

}  // namespace vela
