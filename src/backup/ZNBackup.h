#pragma once
// One backup or restore of a data file. The copy runs on a worker thread while the caller
// waits (processing its pending events); progress and cancel go through the observers,
// always notified on the caller's thread. The worker never touches a database connection.
// The connection the caller gives may have the data file open: it lets go of the file while
// the copy runs and takes it again afterwards. The program's own (default) connection does so
// as the program closes and opens its data file; any other is disconnected and connected again.
#include "backup/ZNCompress.h"
#include "db/KRAppInfo.h"
#include "framework/SinalCancelamento.h"
#include "framework/Subject.h"

#include <QString>
#include <functional>

namespace vela {

class TZNConnection;

class TZNBackup : public TSubject {
public:
    TZNBackup(QString fileSource, QString fileTarget, TZNConnection &connection, TKRAppKey product = TKRAppKey::krkSIP);

    // Compresses the source (the data file) into the target, replacing it. The data file is
    // closed first when the connection has it open, and opened again afterwards. Returns false
    // when the user cancelled; raises with the routine's message on failure.
    bool Backup();
    // Inflates the source (a backup) into a temporary file in the target's folder, checks
    // that it is a data file of this application, and only then replaces the target (the
    // data file), which the connection lets go of meanwhile. On any failure the target keeps
    // its exact bytes. Another process holding the data file makes it raise
    // ArquivoEmUsoError with the file untouched.
    bool Restore();

    const QString &GetFileSource() const { return FFileSource; }
    const QString &GetFileTarget() const { return FFileTarget; }
    TKRAppKey GetProduct() const { return FProduct; }
    // The copy's cancel signal: a window that asks before cancelling pauses the copy with it
    // while it asks.
    TSinalCancelamento &Sinal() { return FSinal; }

private:
    using Copy = std::function<void(ZNCompress::TCompressProgress *)>;
    // Runs the copy on a worker thread; false when cancelled.
    bool RunOnWorker(const Copy &copy);
    void Notify(const ZNCompress::TCompressProgress &progress);
    // Raises unless `path` opens as a data file that belongs to this application.
    void CheckRestoredFile(const QString &path) const;

    QString FFileSource;
    QString FFileTarget;
    TZNConnection &FConnection;
    TKRAppKey FProduct;
    TSinalCancelamento FSinal;
};

}  // namespace vela
