/*
 * Turns file trouble into Portuguese messages and stops special files before they are opened.
 * ErroDeArquivo translates the system's reason through MotivoEmPortugues and, for a failed write
 * without a clear reason, measures the disk itself. The other path is a chain: ExigirArquivoComum
 * throws the message that MensagemArquivoNaoComum builds from the kind TipoArquivoNaoComum finds,
 * and along it an empty string means no objection.
 */
#include "db/ArquivoComum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <sys/stat.h>

namespace vela {
namespace {

// Less than this left on the file's disk counts as a full disk.
constexpr qint64 kFolgaMinima = 256 * 1024;

bool DiscoCheio(const QString &path)
{
    // The file may not exist yet, nor its folder, so climb to the nearest folder that does; the
    // size test ends the loop at "/".
    QFileInfo info(path);
    QString pasta = info.absolutePath();
    while (!QFileInfo(pasta).isDir() && pasta.size() > 1)
        pasta = QFileInfo(pasta).absolutePath();
    const QStorageInfo storage(pasta);
    // A negative figure means the free space is unknown, which does not count as full.
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < kFolgaMinima;
}

}  // namespace

QString MotivoEmPortugues(const QString &motivo)
{
    const struct {
        const char *sistema;
        const char *texto;
    } traducoes[] = {{"No space left on device", "o disco está cheio"},
                     {"Disk quota exceeded", "a cota de disco do usuário acabou"},
                     {"Permission denied", "permissão negada"},
                     {"Read-only file system", "o disco só permite leitura"},
                     {"No such file or directory", "o arquivo ou a pasta não existe"},
                     {"File too large", "o arquivo é grande demais para o disco"}};
    // The first fragment found anywhere in the text wins; an unlisted reason comes back trimmed
    // but untranslated.
    for (const auto &t : traducoes) {
        if (motivo.contains(QLatin1String(t.sistema), Qt::CaseInsensitive))
            return QString::fromUtf8(t.texto);
    }
    return motivo.trimmed();
}

QString ErroDeArquivo(const QString &path, const QString &motivo, bool gravando)
{
    QString causa = MotivoEmPortugues(motivo);
    const bool vago = causa.isEmpty() || causa.contains(QLatin1String("Unknown error"), Qt::CaseInsensitive);
    // A write that fails with an empty reason and 100 KiB left, under the 256 KiB margin, is put
    // down to the full disk; a vague read error gets the neutral text.
    if (gravando && (vago || causa == QLatin1String("o disco está cheio")) && DiscoCheio(path))
        causa = QStringLiteral("o disco está cheio");
    else if (vago)
        causa = QStringLiteral("o sistema não informou o motivo");
    return (gravando ? QStringLiteral("Não foi possível gravar o arquivo \"")
                     : QStringLiteral("Não foi possível ler o arquivo \"")) +
           QDir::toNativeSeparators(path) + QStringLiteral("\": ") + causa + QLatin1Char('.');
}

QString TipoArquivoNaoComum(const QString &path)
{
    struct stat info {};
    // stat follows links and opens nothing, so a pipe cannot block here. Any failure of it, not
    // just a missing file, also gives the empty answer.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("uma pasta");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("um pipe nomeado");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("um socket");
    return QStringLiteral("um dispositivo");
}

QString MensagemArquivoNaoComum(const QString &path)
{
    const QString tipo = TipoArquivoNaoComum(path);
    if (tipo.isEmpty())
        return {};
    return QStringLiteral("O arquivo \"") + path + QStringLiteral("\" não pode ser lido: é ") + tipo +
           QStringLiteral(", não um arquivo comum.");
}

void ExigirArquivoComum(const QString &path)
{
    if (const QString mensagem = MensagemArquivoNaoComum(path); !mensagem.isEmpty())
        throw ArquivoNaoComumError(mensagem);
}

}  // namespace vela
