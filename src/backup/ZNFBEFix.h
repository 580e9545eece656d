#pragma once
// Compacting (backup and restore through gbak) and repairing (gfix) a Firebird data file.
// The tools run as child processes with an argument list (no shell), the user SYSDBA and
// the engine password only in ISC_PASSWORD of their environment. The embedded engine
// serves a file to one process at a time, so the connection to the file is closed while
// a tool works on it. The tools write their results to new files beside the data file;
// a result replaces the data file only after it has been checked.
#include "framework/Errors.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vela {

class TZNConnection;
struct TDataFileInfo;

// The restore's log could not be read.
class LogError : public Error {
public:
    using Error::Error;
};

class TZNFBEFix {
public:
    TZNFBEFix();
    ~TZNFBEFix();
    TZNFBEFix(const TZNFBEFix &) = delete;
    TZNFBEFix &operator=(const TZNFBEFix &) = delete;

    // The connection that is closed during an operation on its file and reopened after.
    void SetDBConnection(TZNConnection *connection);
    // Backs `bancoOrigem` up into the gbak file `bancoDestino`.
    void Backup(const QString &bancoOrigem, const QString &bancoDestino);
    // Rebuilds the file without its free space. Returns false when the restore's log
    // reports an error: the data file is then untouched and the intermediate copy is kept
    // (FArquivoIntermediario). Raises on any other failure.
    bool Compactar(const QString &databaseName);
    // Mends the file with gfix. Raises on failure, leaving the data file untouched.
    void Reparar(const QString &databaseName);
    // Reads the restore's log: up to FTentativasLog attempts, each after FEsperaLog ms.
    // Raises LogError after the last failed attempt.
    QString GetLog();
    const QStringList &Log() const { return FLog; }

    QString FPastaRaiz;  // where the log file goes
    QString FPastaFBE;   // folder of the engine's tools
    QString FNomeArquivoLog;
    QString FGBak;
    QString FGFix;
    QString FLoginSenha = QStringLiteral("SYSDBA");
    int FEsperaLog = 5000;
    int FTentativasLog = 5;
    // The intermediate gbak file of the last compact, kept when its restore failed.
    QString FArquivoIntermediario;

    // True when the text holds "error" in lower case, also inside a longer word.
    static bool LogIndicaErro(const QString &text);

private:
    // Restores the gbak copy into a new, compacted data file and checks it holds what the
    // original held. False when gbak's log reports an error; raises on any other failure.
    bool RestaurarCompactado(const QString &copia, const QString &restaurado, const TDataFileInfo &original);
    // Runs a tool and waits for it (processing pending events); returns its exit code.
    int Executar(const QString &program, const QStringList &arguments, QString *output = nullptr);

    TZNConnection *FDBConnection = nullptr;
    std::unique_ptr<TZNConnection> FOwnConnection;
    QStringList FLog;
};

}  // namespace vela
