#include "db/BancoServidor.h"

#include "db/CredencialServidor.h"
#include "db/DBConnection.h"
#include "db/ErroMotor.h"
#include "db/KRAppInfo.h"
#include "db/Template.h"
#include "framework/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <sys/stat.h>

namespace vela {
namespace {

QString Gbak() { return QDir(TKRAppDBInfo::ToolsFolder()).filePath(QStringLiteral("gbak")); }

// Runs gbak with an argument list (no shell); the user and password reach it only through
// its environment: the server's for a server path, SYSDBA for a local file. Raises with
// gbak's output, after what it means, when it fails.
void RodarGbak(const QStringList &arguments, const QString &banco)
{
    const TCredencialServidor credencial = CredencialServidor();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    PrepareEmbeddedEngineEnvironment();
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), qEnvironmentVariable("FIREBIRD_LOCK"));
    environment.insert(QStringLiteral("FIREBIRD"), TKRAppDBInfo::EngineFolder());
    environment.insert(QStringLiteral("ISC_USER"), EhCaminhoServidor(banco) ? credencial.usuario : kUsuarioLocal);
    environment.insert(QStringLiteral("ISC_PASSWORD"), credencial.senha);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Gbak(), arguments);
    if (!process.waitForStarted())
        throw Error(QStringLiteral("Não foi possível executar ") + Gbak() + QStringLiteral(".") + kLineBreak +
                    process.errorString());
    process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Error(
            ComExplicacao(QStringLiteral("O programa gbak terminou com erro.") + kLineBreak + kLineBreak + output));
}

}  // namespace

std::optional<TCaminhoServidor> CaminhoServidor(const QString &path)
{
    // A host of two characters at least, so that a drive letter is never taken for one.
    static const QRegularExpression remote(QStringLiteral("^([^/:\\s]{2,})(?:/(\\d+))?:(/.*)$"));
    const auto match = remote.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    return TCaminhoServidor{match.captured(1), match.captured(2).toInt(), match.captured(3)};
}

bool EhCaminhoServidor(const QString &path) { return CaminhoServidor(path).has_value(); }

QString CaminhoCompleto(const QString &path)
{
    if (path.isEmpty() || EhCaminhoServidor(path))
        return path;
    return QFileInfo(path).absoluteFilePath();
}

QString ArquivoReal(const QString &path)
{
    const QString completo = CaminhoCompleto(path);
    if (completo.isEmpty() || EhCaminhoServidor(completo))
        return completo;
    const QString real = QFileInfo(completo).canonicalFilePath();
    return real.isEmpty() ? completo : real;
}

bool MesmoBanco(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString completoA = CaminhoCompleto(a);
    const QString completoB = CaminhoCompleto(b);
    if (completoA == completoB)
        return true;
    // A server names its file only by that text; a local file can have other names (a link,
    // another spelling of its folder): the same file is the same device and inode.
    if (EhCaminhoServidor(a) || EhCaminhoServidor(b))
        return false;
    struct stat arquivoA {};
    struct stat arquivoB {};
    return ::stat(QFile::encodeName(completoA).constData(), &arquivoA) == 0 &&
           ::stat(QFile::encodeName(completoB).constData(), &arquivoB) == 0 && arquivoA.st_dev == arquivoB.st_dev &&
           arquivoA.st_ino == arquivoB.st_ino;
}

bool BancoServidorExiste(const QString &path)
{
    const QString id = QStringLiteral("existe-") + QUuid::createUuid().toString(QUuid::Id128);
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    TKRAppDBInfo().AddConnection(registry, path, id);
    bool exists = false;
    try {
        registry.GetConnection(id)->Connect();
        exists = true;
    } catch (const std::exception &) {
    }
    registry.DeleteConnection(id);
    return exists;
}

void CopiarBancoPorGbak(const QString &origem, const QString &destino)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw FileError(work.errorString());
    const QString backup = work.filePath(QStringLiteral("copia.fbk"));
    RodarGbak({QStringLiteral("-b"), QStringLiteral("-g"), CaminhoCompleto(origem), backup}, origem);
    RodarGbak({QStringLiteral("-rep"), backup, CaminhoCompleto(destino)}, destino);
}

void CriarBancoServidor(const QString &path)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw FileError(work.errorString());
    const QString modelo = work.filePath(QStringLiteral("modelo.sipd"));
    WriteTemplate(modelo);
    CopiarBancoPorGbak(modelo, path);
}

}  // namespace vela
