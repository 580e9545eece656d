/*
 * Compresses a file into a zlib stream and expands it again block by block, so memory use does not
 * grow with the file. The two public routines go through Run, which words the failures, to
 * Compress or Decompress; these open the source, create an AtomicTarget and pass each block from
 * ReadBlock through Deflate or Inflate into it. The target changes only at Commit, after the whole
 * stream has been handled, so an error or a cancel before that leaves an existing target as it
 * was. Cancelling is checked between blocks.
 */
#include "backup/ZNCompress.h"

#include "db/ArquivoComum.h"
#include "framework/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

namespace vela::ZNCompress {
namespace {

constexpr qint64 kCompressBlock = 64 * 1024;
// Cancel is checked once per input block, and deflate data can expand about 1032 times, so 1024
// bytes may already yield around 1 MB of output between two checks.
constexpr qint64 kDecompressBlock = 1024;
// Deflate and Inflate hold a buffer of this size on the stack of the thread that runs the copy.
constexpr int kOutputBlock = 64 * 1024;

QString Quoted(const QString &path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// The source is missing: its message is raised as it stands, without the routine's prefix.
class NotFoundError : public Error {
public:
    using Error::Error;
};

// A zlib failure, named like the stream errors of other file utilities.
class StreamError : public Error {
public:
    StreamError(const QString &message, const QString &className) : Error(message, className) {}
};

// The target's content goes to a temporary file in the target's folder and is renamed
// over the target only by Commit(); otherwise the temporary file is removed.
class AtomicTarget {
public:
    // The temporary file shares the target's folder so that the rename in Commit stays within one
    // file system; a rename across file systems fails.
    explicit AtomicTarget(const QString &target)
        : FTarget(QFileInfo(target).absoluteFilePath()),
          FTemporary(QFileInfo(FTarget).absolutePath() + QStringLiteral("/.vela-tmp-XXXXXX"))
    {
        if (!FTemporary.open())
            throw FileError(ErroDeArquivo(FTarget, FTemporary.errorString()));
        // Held while we write: the clean-up of an interrupted run's files leaves a locked one alone.
        ::flock(FTemporary.handle(), LOCK_EX | LOCK_NB);
        // QTemporaryFile creates its file for the owner alone, and the rename would carry that
        // over to the target. An existing target's permissions are copied instead; a new one gets
        // read and write for the owner and read for the others.
        const QFileInfo existing(FTarget);
        const auto permissions = existing.exists()
                                     ? existing.permissions()
                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        FTemporary.setPermissions(permissions);
    }

    void Write(const char *data, qint64 size)
    {
        // The write is buffered, so a full disk may show up only at the flush in Commit. A size of
        // 0, when zlib produced no output, passes as a success.
        if (FTemporary.write(data, size) != size)
            throw FileError(ErroDeArquivo(FTarget, FTemporary.errorString()), QStringLiteral("EWriteError"));
    }

    void Commit()
    {
        // The order is flush, fsync, rename: Qt's buffer goes to the system, the system's to the
        // disk, and only then does the target's name point to the new content. Renaming first
        // could leave an incomplete target after a power failure.
        if (!FTemporary.flush())
            throw FileError(ErroDeArquivo(FTarget, FTemporary.errorString()), QStringLiteral("EWriteError"));
        if (::fsync(FTemporary.handle()) != 0)
            throw FileError(ErroDeArquivo(FTarget, QString::fromLocal8Bit(std::strerror(errno))),
                            QStringLiteral("EWriteError"));
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(FTemporary.fileName()).toStdString(),
                                QFile::encodeName(FTarget).toStdString(), error);
        if (error)
            throw FileError(ErroDeArquivo(FTarget, QString::fromStdString(error.message())),
                            QStringLiteral("EWriteError"));
        // The file now lives under the target's name, so the destructor must not try to remove the
        // temporary one.
        FTemporary.setAutoRemove(false);
    }

private:
    // Must stay declared before FTemporary, whose name template is built from it during
    // construction.
    QString FTarget;
    QTemporaryFile FTemporary;
};

void OpenSource(QFile &file, TCompressProgress *progress)
{
    // Tested before opening so that a missing source gets its own exception type, which Run passes
    // on unchanged. A folder counts as missing too.
    if (!QFileInfo(file.fileName()).isFile())
        throw NotFoundError(MensagemArquivoNaoEncontrado(file.fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(ErroDeArquivo(file.fileName(), file.errorString(), false), QStringLiteral("EFOpenError"));
    if (progress) {
        // The total is the source's size in both directions, so while expanding, progress counts
        // compressed bytes read, not bytes written.
        progress->FBytesTotal = file.size();
        progress->FBytesDone = 0;
    }
}

QByteArray ReadBlock(QFile &file, qint64 size, TCompressProgress *progress)
{
    // Either the flag or the optional signal ends the copy. The exception unwinds through the
    // AtomicTarget, which removes its temporary file.
    if (progress && (progress->FCancel || (progress->FSinal && progress->FSinal->Verificar())))
        throw CanceledError();
    const QByteArray block = file.read(size);
    // read() returns an empty block both at the end and on an error; only the position tells them
    // apart. An empty source is therefore valid.
    if (block.isEmpty() && !file.atEnd())
        throw FileError(ErroDeArquivo(file.fileName(), file.errorString(), false), QStringLiteral("EReadError"));
    if (progress)
        progress->FBytesDone += block.size();
    return block;
}

// Feeds one block (or the end, when `finish`) to the deflate stream.
void Deflate(z_stream &stream, const QByteArray &block, bool finish, AtomicTarget &target)
{
    char output[kOutputBlock];
    // The stream keeps a bare pointer into the block, so all of the input must be consumed before
    // this function returns. The cast is needed because next_in is not const; zlib only reads from
    // it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
    stream.avail_in = static_cast<uInt>(block.size());
    int result = Z_OK;
    // A full output buffer means more may be waiting, so the loop runs until a call leaves room.
    // For example, 150000 pending bytes go out as 65536, 65536 and 18928.
    do {
        stream.next_out = reinterpret_cast<Bytef *>(output);
        stream.avail_out = kOutputBlock;
        result = deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR is not a failure here: it only says that the previous call had already
        // delivered everything.
        if (result == Z_STREAM_ERROR)
            throw StreamError(QStringLiteral("Erro interno do compactador."), QStringLiteral("ECompressionError"));
        target.Write(output, kOutputBlock - stream.avail_out);
    } while (stream.avail_out == 0);
    if (finish && result != Z_STREAM_END)
        throw StreamError(QStringLiteral("O fluxo compactado não foi concluído."), QStringLiteral("ECompressionError"));
}

void Compress(const QString &source, const QString &target, TCompressProgress *progress)
{
    QFile input(source);
    // Opened before the target is created, so a missing source leaves no temporary file behind.
    OpenSource(input, progress);
    AtomicTarget output(target);
    // Zeroing the structure leaves zlib's allocator fields null, which selects its default
    // allocator.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw StreamError(QStringLiteral("Memória insuficiente."), QStringLiteral("ECompressionError"));
    try {
        bool finish = false;
        while (!finish) {
            const QByteArray block = ReadBlock(input, kCompressBlock, progress);
            // Asked after the read, so the last block itself carries the finish: 130 KB go in as
            // 64, 64 and 2 KB, the third one finishing. An empty source still makes one pass and
            // yields a complete, empty stream.
            finish = input.atEnd();
            Deflate(stream, block, finish, output);
        }
    } catch (...) {
        // z_stream has no destructor, so its memory must be released on this path as well as on
        // the normal one.
        deflateEnd(&stream);
        throw;
    }
    deflateEnd(&stream);
    output.Commit();
}

// Feeds one block to the inflate stream; returns true at the end of the stream.
bool Inflate(z_stream &stream, const QByteArray &block, AtomicTarget &target)
{
    char output[kOutputBlock];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
    stream.avail_in = static_cast<uInt>(block.size());
    while (true) {
        stream.next_out = reinterpret_cast<Bytef *>(output);
        stream.avail_out = kOutputBlock;
        const int result = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR means that inflate needs more input or more room, which the next block or
        // the next turn provides. Other codes, including a request for a preset dictionary, end
        // the run.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            const QString detail = stream.msg ? QString::fromUtf8(stream.msg) : QString::number(result);
            throw StreamError(QStringLiteral("Os dados compactados estão corrompidos (") + detail +
                                  QStringLiteral(")."),
                              QStringLiteral("EDecompressionError"));
        }
        target.Write(output, kOutputBlock - stream.avail_out);
        if (result == Z_STREAM_END) {
            // Catches extra bytes within the current block; Decompress checks for any beyond it.
            if (stream.avail_in > 0)
                throw StreamError(QStringLiteral("Há dados após o fim do fluxo compactado."),
                                  QStringLiteral("EDecompressionError"));
            return true;
        }
        // Both conditions are needed: with the input used up but the output buffer full, inflate
        // may still hold data to deliver.
        if (stream.avail_in == 0 && stream.avail_out != 0)
            return false;
    }
}

void Decompress(const QString &source, const QString &target, TCompressProgress *progress)
{
    QFile input(source);
    OpenSource(input, progress);
    AtomicTarget output(target);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw StreamError(QStringLiteral("Memória insuficiente."), QStringLiteral("EDecompressionError"));
    try {
        bool ended = false;
        while (!ended && !input.atEnd())
            ended = Inflate(stream, ReadBlock(input, kDecompressBlock, progress), output);
        // The file ran out before the stream's end mark, as with a truncated or an empty source.
        if (!ended)
            throw StreamError(QStringLiteral("O fluxo compactado está incompleto."),
                              QStringLiteral("EDecompressionError"));
        // Covers a stream that ends exactly at a block's edge: with 1024 bytes of stream and one
        // byte more, Inflate sees nothing left over, but the file is not at its end.
        if (!input.atEnd())
            throw StreamError(QStringLiteral("Há dados após o fim do fluxo compactado."),
                              QStringLiteral("EDecompressionError"));
    } catch (...) {
        inflateEnd(&stream);
        throw;
    }
    inflateEnd(&stream);
    // inflate reports the end of the stream only after its checksum matches, so content that fails
    // it does not reach the target.
    output.Commit();
}

// Runs one routine and turns its failures into the routine's message.
template <typename Routine>
void Run(Routine routine, const QString &verb, const QString &source, const QString &target,
         TCompressProgress *progress)
{
    // The two specific handlers must come before the general one. A cancel keeps its type, by
    // which TZNBackup::RunOnWorker returns false instead of failing; other errors become a plain
    // Error whose text holds the routine's sentence, the error's class name and its message.
    try {
        routine(source, target, progress);
    } catch (const CanceledError &) {
        throw;
    } catch (const NotFoundError &) {
        throw;
    } catch (const std::exception &error) {
        const QString message = ErrorMessage(error);
        throw Error(QStringLiteral("Não foi possível ") + verb + QStringLiteral(" o arquivo ") + Quoted(source) +
                    QStringLiteral(".") + kLineBreak + ErrorClassName(error) + QStringLiteral(" ") + kLineBreak +
                    message);
    }
}

}  // namespace

QString MensagemArquivoNaoEncontrado(const QString &path)
{
    return QStringLiteral("O arquivo ") + Quoted(path) + QStringLiteral(" não foi encontrado!");
}

// `progress` may be null: the copy then reports nothing and cannot be cancelled.
void CompactarArquivo(const QString &source, const QString &target, TCompressProgress *progress)
{
    Run(Compress, QStringLiteral("compactar"), source, target, progress);
}

void DescompactarArquivo(const QString &source, const QString &target, TCompressProgress *progress)
{
    Run(Decompress, QStringLiteral("descompactar"), source, target, progress);
}

}  // namespace vela::ZNCompress
