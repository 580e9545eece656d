/*
 * Establishes that a data file has no other user, by one of two routes chosen from its path. A
 * server path gets a connection of its own, through which the engine's attachments are counted; a
 * local path gets an exclusive flock on a read-only descriptor. TUsoExclusivo keeps what it
 * obtained until Liberar or destruction. The constructor can also return holding neither, which
 * Anexado tells.
 */
#include "db/UsoExclusivo.h"

#include "db/ArquivoComum.h"
#include "db/BancoServidor.h"
#include "db/DBConnection.h"
#include "db/KRAppInfo.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlQuery>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vela {
namespace {

// A connection of its own to `path`, configured as the data files are, outside the registry.
std::unique_ptr<TZNConnection> NovaConexao(const QString &path)
{
    // The serial gives each call its own id, so two checks in one process do not meet in the same
    // registry entry.
    static QAtomicInt serial;
    const QString id = QStringLiteral("uso-exclusivo-") + QString::number(serial.fetchAndAddRelaxed(1));
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    TKRAppDBInfo().AddConnection(registry, path, id);
    auto conexao = std::make_unique<TZNConnection>(id);
    conexao->AssignSettings(*registry.GetConnection(id));
    // The entry was needed only as the source of the settings.
    registry.DeleteConnection(id);
    return conexao;
}

// Attachments to the file other than ours and the engine's own workers.
qint64 OutrasConexoes(TZNConnection &conexao)
{
    // The coalesce makes an attachment with a null flag count as a user's; a bare comparison of
    // null with 0 would drop it.
    QSqlQuery query(conexao.Database_());
    if (!query.exec(QStringLiteral("select count(*) from mon$attachments where mon$attachment_id <> "
                                   "current_connection and coalesce(mon$system_flag, 0) = 0")) ||
        !query.next())
        return 0;
    return query.value(0).toLongLong();
}

}  // namespace

ArquivoEmUsoError::ArquivoEmUsoError(const QString &path)
    : Error(MensagemArquivoEmUso(path), QStringLiteral("EArquivoEmUso")), FArquivo(path)
{
}

QString MensagemArquivoEmUso(const QString &path)
{
    const QString arquivo = QStringLiteral("O banco de dados \"") + path + QStringLiteral("\" está em uso");
    if (EhCaminhoServidor(path))
        return arquivo + QStringLiteral(" por outro programa ou usuário do servidor Firebird.") + kLineBreak +
               kLineBreak +
               QStringLiteral("Esta operação precisa do banco de dados só para ela: peça aos outros usuários que o "
                              "fechem e tente novamente.");
    return arquivo +
           QStringLiteral(" por outro programa (outra janela do VelaDesk, o vela ou uma ferramenta do Firebird).") +
           kLineBreak + kLineBreak +
           QStringLiteral("Feche o outro programa e tente novamente. Um banco de dados local atende a um programa "
                          "por vez; para que vários usuários trabalhem no mesmo banco de dados, coloque-o em um "
                          "servidor Firebird.");
}

bool MensagemIndicaArquivoEmUso(const QString &engineMessage)
{
    // The embedded engine's refusal when another process holds the file (a server in
    // another mode gives the second text).
    return engineMessage.contains(QLatin1String("already opened with engine instance"), Qt::CaseInsensitive) ||
           engineMessage.contains(QLatin1String("is in use by another process"), Qt::CaseInsensitive);
}

TUsoExclusivo::TUsoExclusivo(const QString &path)
{
    if (EhCaminhoServidor(path)) {
        auto conexao = NovaConexao(path);
        try {
            conexao->Connect();
        } catch (const std::exception &error) {
            if (MensagemIndicaArquivoEmUso(ErrorMessage(error)))
                throw ArquivoEmUsoError(path);
            return;  // not a data file the server can open: nobody has it
        }
        if (OutrasConexoes(*conexao) > 0)
            throw ArquivoEmUsoError(path);
        FConexao = std::move(conexao);
        return;
    }
    // This comes before the open because opening a pipe for reading, for one, would wait for a
    // writer.
    ExigirArquivoComum(path);
    // Reading rights are enough for flock. O_CLOEXEC keeps a program started meanwhile from
    // inheriting the descriptor, which would hold the lock after Liberar closed ours.
    const int descritor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descritor < 0)
        return;
    int result = 0;
    // LOCK_NB answers at once instead of waiting for the other program; EINTR only means that a
    // signal arrived, so the call is repeated.
    do
        result = ::flock(descritor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Read errno before close, which may overwrite it.
        const bool emUso = errno == EWOULDBLOCK;
        ::close(descritor);
        if (emUso)
            throw ArquivoEmUsoError(path);
        return;  // a file system without locks: nothing to prove with
    }
    FDescritor = descritor;
}

TUsoExclusivo::~TUsoExclusivo() { Liberar(); }

// Can be called more than once: the descriptor returns to -1 and the pointer to null, so the
// destructor finds nothing left to do.
void TUsoExclusivo::Liberar()
{
    if (FDescritor >= 0)
        ::close(FDescritor);  // closing gives the lock up
    FDescritor = -1;
    if (FConexao)
        FConexao->Disconnect();
    FConexao.reset();
}

// The lock ends with this statement, so the answer holds for that moment only; work that needs the
// file to stay free keeps its own TUsoExclusivo.
void GarantirArquivoLivre(const QString &path) { TUsoExclusivo uso(path); }

}  // namespace vela
