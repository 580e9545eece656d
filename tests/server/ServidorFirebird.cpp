/*
 * Builds a private Firebird installation in a temporary folder and runs the server from it. The
 * constructor does the work in a fixed order: folders, links to the distribution's files, a port,
 * the configuration, the security database, then the start. Each step reads what an earlier one
 * left in FRaiz, FPorta or FSenha, and the child processes that use the private root find it
 * through Ambiente(). Failures leave through Falha as exceptions, while the destructor stops the
 * process before the temporary folder goes.
 */
#include "server/ServidorFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#ifndef VELA_FIREBIRD_DIR
// Default for builds that define no folder; an environment variable of the same name still
// overrides it at run time, in PastaSistema().
#define VELA_FIREBIRD_DIR "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace vela::test {
namespace {

// ServidorDaSuiteTest::SetUpTestSuite catches what is thrown here and keeps the text, so it
// becomes the reason each test of the suite reports.
[[noreturn]] void Falha(const QString &text) { throw std::runtime_error(text.toStdString()); }

// A port nobody listens on: the kernel picks one for a socket bound to port 0.
int PortaLivre()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the buffer's size before writing the real length, so it must be
    // set beforehand.
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        Falha(QStringLiteral("sem porta livre no endereço local"));
    }
    ::close(fd);
    // The socket is already closed, so the number is only a candidate: nothing reserves it until
    // the server binds it, which is why Iniciar() can pick another.
    return ntohs(address.sin_port);
}

bool Aceita(int porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(porta));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A completed TCP connection is the whole test; nothing is sent and no login is tried, so the
    // password plays no part.
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Made up for this run only: 24 characters from the system's random source.
QString SenhaNova()
{
    // Leaves out the look-alikes l, o, I, O, 0 and 1, and has no quote or other special character,
    // so CriarBancoSeguranca can put the password between SQL quotes without escaping.
    static const QString letters = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString senha;
    for (int i = 0; i < 24; ++i)
        senha += letters.at(QRandomGenerator::system()->bounded(static_cast<int>(letters.size())));
    return senha;
}

QString PastaSistema() { return qEnvironmentVariable("VELA_FIREBIRD_DIR", QStringLiteral(VELA_FIREBIRD_DIR)); }

}  // namespace

QString ServidorFirebird::Programa()
{
    const QString program = qEnvironmentVariable("VELA_FIREBIRD_SERVER", QStringLiteral("/usr/sbin/firebird"));
    return QFileInfo(program).isExecutable() ? program : QString();
}

ServidorFirebird::ServidorFirebird() : FSenha(SenhaNova())
{
    if (Programa().isEmpty())
        Falha(QStringLiteral("o servidor Firebird 3 (pacote firebird3.0-server) não está instalado"));
    if (!FRaiz.isValid())
        Falha(FRaiz.errorString());
    QDir().mkpath(FRaiz.filePath(QStringLiteral("lock")));
    QDir().mkpath(PastaDados());
    LigarSistema();
    // The port must be known before the configuration is written, and the configuration must exist
    // before isql-fb or the server runs on this root.
    FPorta = PortaLivre();
    EscreverConfiguracao();
    CriarBancoSeguranca();
    Iniciar();
}

ServidorFirebird::~ServidorFirebird()
{
    if (FProcesso.state() == QProcess::NotRunning)
        return;
    // A polite stop lets the server close its databases; it gets 10 seconds before being killed.
    // Waiting matters because FRaiz is removed after this body, and the server's files are in it.
    FProcesso.terminate();
    if (!FProcesso.waitForFinished(10000)) {
        FProcesso.kill();
        FProcesso.waitForFinished(5000);
    }
}

QString ServidorFirebird::PastaDados() const { return FRaiz.filePath(QStringLiteral("dados")); }

QString ServidorFirebird::Caminho(const QString &name) const
{
    // With port 3051 and name x.sipd this gives localhost/3051:<root>/dados/x.sipd. Folder and
    // name are filled in by one call, so a percent sign in the folder is not taken for a
    // placeholder.
    return QStringLiteral("localhost/%1:%2/%3").arg(FPorta).arg(PastaDados(), name);
}

QProcessEnvironment ServidorFirebird::Ambiente() const
{
    // FIREBIRD makes our folder the server's root: its firebird.conf and databases.conf.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), FRaiz.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), FRaiz.filePath(QStringLiteral("lock")));
    environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    // An ISC_PASSWORD inherited from the developer's shell must not reach the private engine or
    // server.
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    return environment;
}

void ServidorFirebird::LigarSistema() const
{
    // The engine's plugins, character sets and messages come from the distribution.
    const QDir system(PastaSistema());
    for (const char *name : {"plugins", "intl", "lib", "UDF", "firebird.msg", "plugins.conf"}) {
        const QString source = system.filePath(QString::fromLatin1(name));
        // Entries the distribution lacks are skipped, but a link that cannot be made is fatal.
        // QFile::link does not overwrite, so this runs once per root.
        if (QFileInfo::exists(source) && !QFile::link(source, FRaiz.filePath(QString::fromLatin1(name))))
            Falha(QStringLiteral("não foi possível ligar ") + source);
    }
    // Opening for writing is enough to create an empty databases.conf: the private root defines no
    // aliases.
    QFile databases(FRaiz.filePath(QStringLiteral("databases.conf")));
    if (!databases.open(QIODevice::WriteOnly))
        Falha(databases.errorString());
}

void ServidorFirebird::EscreverConfiguracao() const
{
    QFile conf(FRaiz.filePath(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Text))
        Falha(conf.errorString());
    // %1 fills both the port and IpcName, so servers on different ports also differ in their local
    // channel name. %3 confines databases to the data folder, the rule the "outside the server's
    // folder" test relies on.
    conf.write(QStringLiteral("RemoteServicePort = %1\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2\n"
                              "DatabaseAccess = Restrict %3\n"
                              "AuthServer = Srp\n"
                              "UserManager = Srp\n"
                              "WireCrypt = Enabled\n"
                              "ServerMode = Super\n"
                              "IpcName = vela_teste_%1\n")
                   .arg(FPorta)
                   .arg(FRaiz.filePath(QStringLiteral("security3.fdb")), PastaDados())
                   .toUtf8());
}

void ServidorFirebird::CriarBancoSeguranca() const
{
    // The security database is made with the embedded engine (no password there) and SYSDBA
    // gets this run's password. The script goes through standard input: never an argument.
    QProcess isql;
    isql.setProcessEnvironment(Ambiente());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    const QString script = QStringLiteral("create database '%1';\ncommit;\n"
                                          "create user SYSDBA password '%2' using plugin Srp;\ncommit;\n")
                               .arg(FRaiz.filePath(QStringLiteral("security3.fdb")), FSenha);
    isql.write(script.toUtf8());
    // End of input is what makes isql-fb finish; without it the wait below would run its full
    // minute.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
        Falha(QStringLiteral("isql-fb falhou ao criar o banco de segurança: ") +
              QString::fromLocal8Bit(isql.readAll()));
}

void ServidorFirebird::CriarUsuario(const QString &nome, const QString &senha, const QString &banco) const
{
    // Starts from the plain system environment, not Ambiente(): this isql-fb is an ordinary client
    // that logs in over the network, so it needs the password and not the private root.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    environment.insert(QStringLiteral("ISC_PASSWORD"), FSenha);
    QProcess isql;
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail"), banco});
    // The name goes in unquoted and must be a valid SQL identifier; the password goes between
    // single quotes and must not contain one.
    isql.write(QStringLiteral("create user %1 password '%2' using plugin Srp;\ncommit;\n").arg(nome, senha).toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
        Falha(QStringLiteral("isql-fb falhou ao criar o usuário ") + nome + QStringLiteral(": ") +
              QString::fromLocal8Bit(isql.readAll()));
}

void ServidorFirebird::Iniciar()
{
    // The port is chosen just before the start; another program may still take it first,
    // so a start that never listens is tried again on another port.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            FPorta = PortaLivre();
            // The port is written in firebird.conf, so a new port needs a new file. The security
            // database does not depend on it and is kept.
            EscreverConfiguracao();
        }
        FProcesso.setProcessEnvironment(Ambiente());
        FProcesso.setProcessChannelMode(QProcess::MergedChannels);
        FProcesso.start(Programa(), {});
        // A program that cannot be launched fails at once, since another port would not help.
        if (!FProcesso.waitForStarted(10000))
            Falha(QStringLiteral("o servidor não iniciou: ") + FProcesso.errorString());
        // Up to 100 tries with 100 ms pauses, about 10 seconds, cut short if the process exits, as
        // it may when its port is taken.
        for (int i = 0; i < 100 && FProcesso.state() == QProcess::Running; ++i) {
            if (Aceita(FPorta))
                return;
            QThread::msleep(100);
        }
        FProcesso.kill();
        // QProcess refuses to start while its previous process still runs, so the next attempt
        // needs this one finished.
        FProcesso.waitForFinished(5000);
    }
    Falha(QStringLiteral("o servidor não passou a aceitar conexões: ") + QString::fromLocal8Bit(FProcesso.readAll()));
}

}  // namespace vela::test
