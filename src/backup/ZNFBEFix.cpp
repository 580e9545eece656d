/*
 * Compacts and repairs a Firebird data file by running gbak and gfix as child processes on work
 * files, then renaming the result over the original. Compactar chains a backup, a restore and a
 * comparison of identity and row counts; Reparar lets gfix mend a copy and then opens that copy to
 * see whether it can be read. Both close the configured connection first if it points at the same
 * file, and it comes back when they return or throw. Executar is the one path to the tools, and
 * GetLog collects what the restore wrote to the log file.
 */
#include "backup/ZNFBEFix.h"

#include "db/BancoServidor.h"
#include "db/DBConnection.h"
#include "db/DataFileInfo.h"
#include "framework/AppPaths.h"
#include "framework/Errors.h"
#include "db/KRAppInfo.h"
#include "db/PausaDeTeste.h"
#include "db/Sobras.h"
#include "db/UsoExclusivo.h"
#include "framework/RegionalFormats.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <sys/prctl.h>
#include <unistd.h>

namespace vela {
namespace {

// One fixed name serves each check, so ReadInfo has to remove its registration before the next
// call adds it again.
const QString kCheckConnection = QStringLiteral("fbefix-check");

// Tells whether the caller may process events itself; on a worker thread, or without an
// application object, the waits below just block.
bool OnEventThread()
{
    QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Waits `milliseconds`, letting the caller's pending events run meanwhile.
void Wait(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if (OnEventThread())
            QCoreApplication::processEvents();
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, milliseconds - timer.elapsed())));
    }
}

// What a data file holds (identity and row counts), read on a connection of its own
// that is closed again before returning.
TDataFileInfo ReadInfo(const QString &path)
{
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    TKRAppDBInfo().AddConnection(registry, path, kCheckConnection);
    TDataFileInfo info;
    try {
        TZNConnection &connection = *registry.GetConnection(kCheckConnection);
        connection.Connect();
        info = ReadDataFileInfo(connection);
    } catch (...) {
        // The entry is dropped on failure too. The reference to the connection ends with the try
        // block, so nothing here can use it after the registry deletes it.
        registry.DeleteConnection(kCheckConnection);
        throw;
    }
    registry.DeleteConnection(kCheckConnection);
    return info;
}

// Decides whether a restored file may replace the original: a table with 120 rows before and 119
// after makes `tables` differ, and the restore is refused.
bool SameContent(const TDataFileInfo &a, const TDataFileInfo &b)
{
    return a.appKey == b.appKey && a.version == b.version && a.tables == b.tables;
}

// A name made from `pattern` (a template with XXXXXX) where no file exists now, for a tool to create.
QString NewFileName(const QString &pattern)
{
    // Opening creates the file, which proves the name free; its removal on return clears the path,
    // since gbak -c does not create over an existing file.
    QTemporaryFile file(pattern);
    if (!file.open())
        throw FileError(file.errorString());
    return file.fileName();  // removed when `file` goes
}

// Needs both paths on one file system, where the rename swaps the file in one step and other
// processes see either the old or the new one. The target's permissions are copied first, because
// the new file brings its own. On failure `source` remains and the caller removes it.
void ReplaceFile(const QString &source, const QString &target)
{
    QFile::setPermissions(source, QFileInfo(target).permissions());
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error)
        throw FileError(QStringLiteral("Não foi possível substituir o arquivo \"") + target + QStringLiteral("\".") +
                        kLineBreak + QString::fromStdString(error.message()));
}

// Closes a connection while a tool works on its file and opens it again afterwards.
class ConnectionPause {
public:
    // Remembers whether it did the closing, so a connection that was already closed, or that
    // serves another file, is left as it was.
    ConnectionPause(TZNConnection &connection, const QString &path) : FConnection(connection)
    {
        FPaused = connection.Connected() && MesmoBanco(connection.Database, path);
        if (FPaused)
            connection.Disconnect();
    }
    // Also runs while an exception unwinds the stack, where an error escaping a destructor would
    // end the program; hence the catch.
    ~ConnectionPause()
    {
        try {
            if (FPaused && !FConnection.Connected())
                FConnection.Connect();
        } catch (const std::exception &) {
            // Left closed: the caller reopens the data file and reports its own error.
        }
    }
    ConnectionPause(const ConnectionPause &) = delete;
    ConnectionPause &operator=(const ConnectionPause &) = delete;

private:
    TZNConnection &FConnection;
    bool FPaused = false;
};

// Puts the tool's own output into the message, as it holds the only details of what went wrong.
Error ToolError(const QString &program, const QString &output)
{
    return Error(QStringLiteral("O programa ") + QFileInfo(program).fileName() + QStringLiteral(" terminou com erro.") +
                 kLineBreak + kLineBreak + output.trimmed());
}

}  // namespace

// The log and tool paths are built from the two folders, which must stay declared before them in
// the class. Assigning FPastaRaiz or FPastaFBE later does not move those paths.
TZNFBEFix::TZNFBEFix()
    : FPastaRaiz(AppPaths::DataFolder()),
      FPastaFBE(TKRAppDBInfo::ToolsFolder()),
      FNomeArquivoLog(QDir(FPastaRaiz).filePath(QStringLiteral("log.txt"))),
      FGBak(QDir(FPastaFBE).filePath(QStringLiteral("gbak"))),
      FGFix(QDir(FPastaFBE).filePath(QStringLiteral("gfix"))),
      FOwnConnection(std::make_unique<TZNConnection>(QStringLiteral("fbefix")))
{
    FDBConnection = FOwnConnection.get();
    QFile::remove(FNomeArquivoLog);
}

TZNFBEFix::~TZNFBEFix() { QFile::remove(FNomeArquivoLog); }

bool TZNFBEFix::LogIndicaErro(const QString &text) { return text.contains(QLatin1String("error")); }

// Null goes back to the object's own connection, so FDBConnection can be dereferenced without a
// test. A connection passed in is not owned and must outlive its use here.
void TZNFBEFix::SetDBConnection(TZNConnection *connection)
{
    FDBConnection = connection ? connection : FOwnConnection.get();
}

// Runs one tool to its end, with error output merged into `output`. Throws only if the program
// cannot be started; a failing tool is reported through the return value, for the caller to judge.
int TZNFBEFix::Executar(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    PrepareEmbeddedEngineEnvironment();
    // `environment` was copied before the engine setup ran, so the lock folder is read afresh from
    // this process and inserted by hand.
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), qEnvironmentVariable("FIREBIRD_LOCK"));
    environment.insert(QStringLiteral("FIREBIRD"), TKRAppDBInfo::EngineFolder());
    environment.insert(QStringLiteral("ISC_USER"), FLoginSenha);
    environment.insert(QStringLiteral("ISC_PASSWORD"), TKRAppDBInfo::EnginePassword());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The tool dies with us: killed mid-run, we leave no gbak writing on in the background.
    const pid_t parent = ::getpid();
    // This runs in the child between fork and exec, so it must keep to plain system calls. The
    // parent check covers a parent that died before prctl took effect: no signal would come then,
    // so the child exits itself.
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw Error(QStringLiteral("Não foi possível executar ") + program + QStringLiteral(".") + kLineBreak +
                    process.errorString());
    QByteArray text;
    // Waiting in slices of half a second gives the window a chance to handle events during a run
    // that may take minutes.
    while (!process.waitForFinished(500)) {
        text += process.readAll();
        if (OnEventThread())
            QCoreApplication::processEvents();
    }
    // Picks up what the tool wrote between the last slice and its exit.
    text += process.readAll();
    if (output)
        *output = QString::fromLocal8Bit(text);
    // The exit code means something only after a normal exit; a crashed or killed tool gives -1,
    // which callers testing against 0 treat as failure.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The switches ask gbak for a backup (-b) without garbage collection (-g), ignoring limbo
// transactions (-l), with verbose output (-v) that ends up in the error message. Exit code 0
// without a file also counts as failure, and a partial file is removed.
void TZNFBEFix::Backup(const QString &bancoOrigem, const QString &bancoDestino)
{
    QString output;
    const QStringList arguments{
        QStringLiteral("-b"),    QStringLiteral("-g"), QStringLiteral("-l"), QStringLiteral("-v"),
        QStringLiteral("-user"), FLoginSenha,          bancoOrigem,          bancoDestino};
    if (Executar(FGBak, arguments, &output) != 0 || !QFileInfo(bancoDestino).isFile()) {
        QFile::remove(bancoDestino);
        throw ToolError(FGBak, output);
    }
}

namespace {

// The name the intermediate copy takes when it stays for the user: the date and time, beside the data file.
QString NomeDaCopia(const QString &path)
{
    // The clock is read once, so date and time belong together even at midnight. With formats
    // giving 05/03/2024 and 14:07:09 the name becomes 05032024140709.bk; a slash could not stand
    // in a file name.
    const QDateTime agora = QDateTime::currentDateTime();
    return QDir(QFileInfo(path).absolutePath())
        .filePath(RegionalFormats::FormatDate(agora.date()).remove(QLatin1Char('/')) +
                  RegionalFormats::FormatTime(agora.time()).remove(QLatin1Char(':')) + QStringLiteral(".bk"));
}

}  // namespace

bool TZNFBEFix::Compactar(const QString &databaseName)
{
    if (!QFileInfo(FGBak).isExecutable())
        throw Error(QStringLiteral("Não é possível efetuar essa operação pois você nao possui o arquivo GBak.exe"));
    const QString path = ArquivoReal(databaseName);
    // Declared ahead of the work on the file and so destroyed after it: the connection reopens on
    // whichever file then bears the name.
    ConnectionPause pause(*FDBConnection, path);
    FLog.clear();
    FArquivoIntermediario.clear();
    GarantirArquivoLivre(path);
    const TDataFileInfo before = ReadInfo(path);
    const QString copy = NomeDaCopia(path);
    // gbak writes the intermediate copy under a work name; it takes its own name (and stays,
    // for the user to restore from) only when the restore from it fails.
    const QString trabalho = NewFileName(Sobras::Modelo(path, QStringLiteral("compact"), QStringLiteral(".bk")));
    Backup(path, trabalho);
    // Taken once gbak has finished, as attaching to the file can itself write to it; the check
    // before the replacement compares against this time.
    const QDateTime copiado = QFileInfo(path).lastModified();
    PausaDeTeste("compactar-copiado");
    const QString restored = NewFileName(Sobras::Modelo(path, QStringLiteral("compact"), QStringLiteral(".sipd")));
    // QFile::rename does not overwrite, so if the dated name is taken the copy keeps its work
    // name, and FArquivoIntermediario names the file that really exists.
    const auto falhou = [&] {
        QFile::remove(restored);
        FArquivoIntermediario = QFile::rename(trabalho, copy) ? copy : trabalho;
    };
    try {
        if (!RestaurarCompactado(trabalho, restored, before)) {
            falhou();
            return false;
        }
    } catch (...) {
        falhou();
        throw;
    }
    PausaDeTeste("compactar-substituir");
    // From here on the restored file has passed its check and the original is still in place, so a
    // failure discards both work files instead of keeping the copy.
    try {
        // Whoever opened the file after gbak read it could have changed it: the compacted
        // copy would lose those changes.
        if (QFileInfo(path).lastModified() != copiado)
            throw ArquivoEmUsoError(path);
        TUsoExclusivo uso(path);
        ReplaceFile(restored, path);
    } catch (...) {
        QFile::remove(restored);
        QFile::remove(trabalho);
        throw;
    }
    QFile::remove(trabalho);
    return true;
}

// Restores with a page size of 4096 and the log directed to FNomeArquivoLog by -y.
bool TZNFBEFix::RestaurarCompactado(const QString &copia, const QString &restaurado, const TDataFileInfo &original)
{
    // An old log would be taken for this run's, and gbak refuses to write its output over an
    // existing file.
    QFile::remove(FNomeArquivoLog);
    QString output;
    const QStringList arguments{QStringLiteral("-c"),
                                QStringLiteral("-v"),
                                QStringLiteral("-p"),
                                QStringLiteral("4096"),
                                QStringLiteral("-y"),
                                FNomeArquivoLog,
                                QStringLiteral("-user"),
                                FLoginSenha,
                                copia,
                                restaurado};
    const int exitCode = Executar(FGBak, arguments, &output);
    const QString log = GetLog();
    // The log is judged before the exit code: a reported error returns false even if gbak also
    // failed, while a failure without one throws.
    if (LogIndicaErro(log))
        return false;
    if (exitCode != 0 || !QFileInfo(restaurado).isFile())
        throw ToolError(FGBak, output + log);
    // Stays false when the restored file cannot be read, so that case ends in the same refusal as
    // differing content.
    bool same = false;
    try {
        same = SameContent(original, ReadInfo(restaurado));
    } catch (const std::exception &) {
    }
    if (!same)
        throw Error(QStringLiteral("O banco de dados compactado não confere com o original; o arquivo original foi "
                                   "mantido."));
    return true;
}

void TZNFBEFix::Reparar(const QString &databaseName)
{
    if (!QFileInfo(FGFix).isExecutable())
        throw Error(QStringLiteral("Não é possível efetuar essa operação pois você nao possui o arquivo GFix.exe"));
    const QString path = ArquivoReal(databaseName);
    // Objects are destroyed in reverse order: the exclusive use below ends first, and only then
    // does the connection reopen.
    ConnectionPause pause(*FDBConnection, path);
    // Held until the repaired copy is in place: a copy of a file that another process is
    // writing would be torn.
    TUsoExclusivo uso(path);
    const QString work = NewFileName(Sobras::Modelo(path, QStringLiteral("repair"), QStringLiteral(".sipd")));
    try {
        // QFile::copy fails if its target exists.
        QFile::remove(work);
        if (!QFile::copy(path, work))
            throw FileError(QStringLiteral("Não foi possível copiar o arquivo \"") + path + QStringLiteral("\"."));
        QString output;
        // Mends (-m) while ignoring checksum errors (-i). The exit code is not consulted; whether
        // the copy can be opened and read afterwards decides.
        Executar(FGFix, {QStringLiteral("-m"), QStringLiteral("-i"), QStringLiteral("-user"), FLoginSenha, work},
                 &output);
        try {
            ReadInfo(work);
        } catch (const std::exception &error) {
            throw Error(
                QStringLiteral("O banco de dados reparado não pôde ser aberto; o arquivo original foi mantido.") +
                kLineBreak + kLineBreak + ErrorMessage(error) + kLineBreak + output.trimmed());
        }
        PausaDeTeste("reparar-substituir");
        ReplaceFile(work, path);
    } catch (...) {
        QFile::remove(work);
        throw;
    }
}

// Waits before each attempt, the first included, so by default a compact spends at least 5 seconds
// here and gives up after 5 x 5000 ms = 25 seconds.
QString TZNFBEFix::GetLog()
{
    QString lastError;
    for (int attempt = 0; attempt < FTentativasLog; ++attempt) {
        Wait(FEsperaLog);
        QFile file(FNomeArquivoLog);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QString text = QString::fromLocal8Bit(file.readAll());
            FLog = text.split(QLatin1Char('\n'));
            // A final line break leaves an empty last item: "a\nb\n" splits into "a", "b" and "",
            // and the last is dropped. The returned text keeps it.
            if (!FLog.isEmpty() && FLog.last().isEmpty())
                FLog.removeLast();
            return text;
        }
        lastError = file.errorString();
    }
    throw LogError(QStringLiteral("Ocorreu um erro ao tentar ler o arquivo de log") + kLineBreak + kLineBreak +
                   lastError);
}

}  // namespace vela
