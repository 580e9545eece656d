/*
 * Round-trips data through CompactarArquivo and DescompactarArquivo and pins down what both do
 * when the source is missing, damaged or cancelled. The tests work inside a temporary home and
 * judge a call by what it leaves there: file contents, the thrown message and, in most cases, the
 * full folder listing, so a stray partial file counts as a failure. The compressed output is also
 * inflated by zlib directly, because a mistake shared by both routines would cancel out in a plain
 * round trip. Generated data uses fixed seeds, which keeps the streams the same from run to run.
 */
#include "backup/ZNCompress.h"
#include "common/TestSupport.h"
#include "framework/Errors.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <zlib.h>

using namespace Qt::StringLiterals;

using namespace vela;
using vela::test::FileBytes;
using vela::test::TempHome;

namespace {

// Replaces whatever the file held before. The ASSERT macros return from this helper only: a failed
// write marks the test as failed, but the caller carries on.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Data that compresses somewhat, like a data file: repeated pages with random parts.
QByteArray SampleData(qsizetype size)
{
    QByteArray data(size, '\0');
    QRandomGenerator random(42);
    // The first 1024 bytes of a 4096-byte block are random and the other 3072 follow a cycle of
    // 251. Byte 5000 (5000 % 4096 = 904) is random, while byte 6000 (1904) is 6000 % 251 = 227.
    for (qsizetype i = 0; i < size; ++i)
        data[i] = (i % 4096) < 1024 ? char(random.generate() & 0xFF) : char(i % 251);
    return data;
}

// Inflates with zlib itself, independently of the routines under test.
QByteArray Inflate(const QByteArray &stream, qsizetype expectedSize)
{
    // The 16 spare bytes let a stream that inflates slightly too long still succeed, so the
    // comparison shows the extra bytes instead of a buffer error. They also keep the buffer
    // non-empty when the expected size is 0.
    QByteArray out(expectedSize + 16, '\0');
    // In and out value: the buffer's capacity going in, the inflated length coming back.
    uLongf outSize = static_cast<uLongf>(out.size());
    const int result =
        uncompress(reinterpret_cast<Bytef *>(out.data()), &outSize, reinterpret_cast<const Bytef *>(stream.constData()),
                   static_cast<uLong>(stream.size()));
    // Failure comes back as text that no sample equals, so the caller's comparison reports it.
    if (result != Z_OK)
        return QByteArray("inflate failed");
    out.resize(static_cast<qsizetype>(outSize));
    return out;
}

// Catches only exceptions derived from std::exception; others pass through to the test framework.
// The text comes from ErrorMessage rather than directly from what().
QString ThrownMessage(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        return ErrorMessage(error);
    }
    // A visible marker instead of an empty string, so a missing exception is obvious in the
    // failure output.
    return QStringLiteral("<nothing thrown>");
}

// Hidden files are included so that a dot-named temporary file is noticed too. Sorting by name
// gives the expected lists a fixed order.
QStringList FolderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(ZNCompress, CompressesAsOneLevelNineZlibStreamThatInflatesToTheSameBytes)
{
    TempHome home;
    // 292 blocks of 4096 bytes, a quarter of them random, so the stream has plenty to shrink while
    // still spanning many blocks.
    const QByteArray data = SampleData(1196032);
    WriteBytes(home.Path(u"dados.sipd"_s), data);
    ZNCompress::TCompressProgress progress;
    ZNCompress::CompactarArquivo(home.Path(u"dados.sipd"_s), home.Path(u"copia.sipk"_s), &progress);

    const QByteArray stream = FileBytes(home.Path(u"copia.sipk"_s));
    // Guards the two header reads below, which would be out of range on a shorter stream.
    ASSERT_GE(stream.size(), 2);
    EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);  // zlib wrapper, deflate with 32K window
    EXPECT_EQ(static_cast<unsigned char>(stream[1]), 0xDA);  // maximum compression
    EXPECT_LT(stream.size(), data.size());
    EXPECT_EQ(Inflate(stream, data.size()), data);
    // Progress counts source bytes, not compressed ones, so it ends at the size of the input.
    EXPECT_EQ(progress.FBytesDone.load(), data.size());

    ZNCompress::DescompactarArquivo(home.Path(u"copia.sipk"_s), home.Path(u"volta.sipd"_s));
    EXPECT_EQ(FileBytes(home.Path(u"volta.sipd"_s)), data);
    EXPECT_EQ(FolderEntries(home.Dir().path()), (QStringList{u"copia.sipk"_s, u"dados.sipd"_s, u"volta.sipd"_s}));
}

TEST(ZNCompress, EmptyFileAndExistingTargetAreHandled)
{
    TempHome home;
    WriteBytes(home.Path(u"vazio.sipd"_s), {});
    // The stream of an empty file is much shorter than this text. Overwriting without truncating
    // would leave a tail, which the decompression below refuses as data after the end.
    WriteBytes(home.Path(u"copia.sipk"_s), QByteArray("old content that must be replaced"));
    ZNCompress::CompactarArquivo(home.Path(u"vazio.sipd"_s), home.Path(u"copia.sipk"_s));
    ZNCompress::DescompactarArquivo(home.Path(u"copia.sipk"_s), home.Path(u"volta.sipd"_s));
    EXPECT_TRUE(QFileInfo::exists(home.Path(u"volta.sipd"_s)));
    EXPECT_TRUE(FileBytes(home.Path(u"volta.sipd"_s)).isEmpty());
}

TEST(ZNCompress, MissingSourceGivesItsMessageForBothRoutines)
{
    TempHome home;
    const QString missing = home.Path(u"nao-existe.sipd"_s);
    // Both routines put the full path in the message, and the wording is identical for both.
    const QString expected = QStringLiteral("O arquivo \"") + missing + QStringLiteral("\" não foi encontrado!");
    EXPECT_EQ(ThrownMessage([&] { ZNCompress::CompactarArquivo(missing, home.Path(u"a.sipk"_s)); }), expected);
    EXPECT_EQ(ThrownMessage([&] { ZNCompress::DescompactarArquivo(missing, home.Path(u"a.sipd"_s)); }), expected);
    EXPECT_TRUE(FolderEntries(home.Dir().path()).isEmpty());
}

TEST(ZNCompress, DamagedStreamsFailWithoutTouchingTheTarget)
{
    TempHome home;
    const QByteArray data = SampleData(300000);
    WriteBytes(home.Path(u"dados.sipd"_s), data);
    ZNCompress::CompactarArquivo(home.Path(u"dados.sipd"_s), home.Path(u"bom.sipk"_s));
    const QByteArray good = FileBytes(home.Path(u"bom.sipk"_s));
    QByteArray flipped = good;
    // XOR with a non-zero value changes the byte whatever it was; 0x00, for instance, becomes
    // 0x5A.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5A);
    QByteArray random(4096, '\0');
    // fillRange counts 32-bit words, hence 4096 / 4 = 1024.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);

    // Cut streams and an empty file share the "incomplete" text. The last byte belongs to the
    // checksum that closes a zlib stream, so without it the data may inflate in full and the
    // stream is still unfinished.
    const struct {
        const char *name;
        QByteArray stream;
        QString detail;
    } cases[] = {
        {"truncated", good.left(good.size() / 2), QStringLiteral("O fluxo compactado está incompleto.")},
        {"last byte missing", good.left(good.size() - 1), QStringLiteral("O fluxo compactado está incompleto.")},
        {"flipped byte", flipped, QStringLiteral("Os dados compactados estão corrompidos")},
        {"random bytes", random, QStringLiteral("Os dados compactados estão corrompidos")},
        {"trailing bytes", good + QByteArray("extra"), QStringLiteral("Há dados após o fim do fluxo compactado.")},
        {"empty file", QByteArray(), QStringLiteral("O fluxo compactado está incompleto.")},
    };
    const QByteArray before("the target's previous content");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(home.Path(u"ruim.sipk"_s), c.stream);
        // Written again for each case, so a target damaged by one case can't affect the next.
        WriteBytes(home.Path(u"alvo.sipd"_s), before);
        const QString message = ThrownMessage(
            [&] { ZNCompress::DescompactarArquivo(home.Path(u"ruim.sipk"_s), home.Path(u"alvo.sipd"_s)); });
        // The message names the damaged source, not the target. The start and the detail are
        // checked separately, which leaves the text between them open.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível descompactar o arquivo \"") +
                                       home.Path(u"ruim.sipk"_s) + QStringLiteral("\".\r\nEDecompressionError \r\n")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.detail)) << message.toStdString();
        EXPECT_EQ(FileBytes(home.Path(u"alvo.sipd"_s)), before);
        EXPECT_EQ(FolderEntries(home.Dir().path()),
                  (QStringList{u"alvo.sipd"_s, u"bom.sipk"_s, u"dados.sipd"_s, u"ruim.sipk"_s}));
    }
}

TEST(ZNCompress, CancelStopsBeforeAnythingIsWritten)
{
    TempHome home;
    WriteBytes(home.Path(u"dados.sipd"_s), SampleData(200000));
    ZNCompress::TCompressProgress progress;
    // Set before the call, so the outcome doesn't depend on timing or a second thread.
    progress.FCancel = true;
    EXPECT_THROW(ZNCompress::CompactarArquivo(home.Path(u"dados.sipd"_s), home.Path(u"copia.sipk"_s), &progress),
                 ZNCompress::CanceledError);
    EXPECT_EQ(FolderEntries(home.Dir().path()), QStringList{u"dados.sipd"_s});
}

TEST(ZNCompress, UnwritableTargetFolderGivesTheCompressMessage)
{
    TempHome home;
    WriteBytes(home.Path(u"dados.sipd"_s), SampleData(1000));
    // The target's parent folders don't exist. The message still names the source file, and only
    // its fixed beginning is compared.
    const QString message = ThrownMessage(
        [&] { ZNCompress::CompactarArquivo(home.Path(u"dados.sipd"_s), home.Path(u"nao/existe/copia.sipk"_s)); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível compactar o arquivo \"") +
                                   home.Path(u"dados.sipd"_s) + QStringLiteral("\".\r\n")))
        << message.toStdString();
}
