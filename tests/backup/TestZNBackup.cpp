/*
 * Runs real backups and restores on a Firebird data file and checks three things afterwards: the
 * bytes on disk, the rows, and whether the connection is open. TZNBackup gets a source, a target
 * and a connection. Backup packs the source into a zlib stream; Restore unpacks one, checks that
 * it holds a database of this program and only then replaces the target. If the file is the one
 * the connection has open, it is closed for the work and opened again, also after an error.
 * BackupConfig rows mark which state of the data a file holds.
 */
#include "backup/ZNBackup.h"
#include "backup/ZNCompress.h"
#include "common/TestSupport.h"
#include "db/DBConnection.h"
#include "db/FirebirdAdmin.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "db/KRAppInfo.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"
#include "db/Sessao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <zlib.h>

using namespace Qt::StringLiterals;

using namespace vela;
using vela::test::FileBytes;

namespace {

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The 16 spare bytes let a stream slightly longer than expected unpack and show up as a difference
// in size. On an error the returned text cannot match the expected bytes, so the caller's
// comparison fails.
QByteArray Inflate(const QByteArray &stream, qsizetype expectedSize)
{
    QByteArray out(expectedSize + 16, '\0');
    uLongf outSize = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &outSize, reinterpret_cast<const Bytef *>(stream.constData()),
                   static_cast<uLong>(stream.size())) != Z_OK)
        return QByteArray("inflate failed");
    // uncompress has put the real length in outSize, and this cuts off the unused rest of the
    // buffer.
    out.resize(static_cast<qsizetype>(outSize));
    return out;
}

qint64 BackupConfigRows() { return ZNData::Scalar(QStringLiteral("select count(*) from BackupConfig")).toLongLong(); }

// A row inserted before a backup and another one after it tell the two states apart: one row means
// the backup's data, two mean the later data. The folder value is only filler.
void InsertBackupConfigRow(const QString &operadora)
{
    ZNData::Execute(QStringLiteral("insert into BackupConfig (OperadoraID, Pasta) values (:id, :pasta)"),
                    {{QStringLiteral(":id"), operadora}, {QStringLiteral(":pasta"), QStringLiteral("/tmp")}});
}

class BackupTest : public vela::test::DataFileTest {
protected:
    void SetUp() override { dataFile = OpenFreshDataFile(); }

    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed. Sorting by name makes the list comparable with a fixed one.
    QStringList FolderEntries() const
    {
        return QDir(home.Dir().path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Turns the outcome into text: the error message, or a marker that matches no expected message
    // if the restore went through.
    QString RestoreError(const QString &backup)
    {
        try {
            TZNBackup(backup, dataFile, Default()).Restore();
        } catch (const std::exception &error) {
            return ErrorMessage(error);
        }
        return QStringLiteral("<restored>");
    }

    static TZNConnection &Default() { return *TZNDBConnection::GetInstance().GetConnection(); }

    QString dataFile;
    TKRMain main;
};

}  // namespace

TEST_F(BackupTest, BackupOfTheClosedDataFileInflatesToItsExactBytes)
{
    // The file is closed first so that its bytes hold still between this snapshot and the copy.
    main.FecharArquivo();
    const QByteArray before = FileBytes(dataFile);
    ASSERT_FALSE(before.isEmpty());
    const QString target = home.Path(u"copia.sipk"_s);
    // The spaces around the target are trimmed, since the result is then read from the plain path.
    EXPECT_TRUE(TZNBackup(dataFile, QStringLiteral("  ") + target + QStringLiteral(" "), Default()).Backup());
    EXPECT_EQ(Inflate(FileBytes(target), before.size()), before);
    // A connection that was closed before the backup is not opened by it.
    EXPECT_FALSE(main.Conectado());
}

TEST_F(BackupTest, BackupClosesTheOpenFileAndOpensItAgain)
{
    const QString target = home.Path(u"copia.sipk"_s);
    struct Observer : IObserver {
        int updates = 0;
        // Starts true and turns false for good at the first notification that finds the connection
        // closed. Without a notification it would stay true and the test would fail.
        bool connectedDuringCopy = true;
        void Update(const TSubject &) override
        {
            ++updates;
            connectedDuringCopy = connectedDuringCopy && TKRMain().Conectado();
        }
        bool UserCanceled() override { return false; }
    } observer;
    TZNBackup backup(dataFile, target, Default());
    backup.AddObserver(&observer);
    EXPECT_TRUE(backup.Backup());
    EXPECT_GT(observer.updates, 0);
    EXPECT_FALSE(observer.connectedDuringCopy);
    EXPECT_TRUE(main.Conectado());
    // Progress has to end at its maximum, or a progress bar would stop short although the copy is
    // complete.
    EXPECT_EQ(backup.FSubjectInfo.Position, backup.FSubjectInfo.Max);
    EXPECT_EQ(FolderEntries(), (QStringList{u"copia.sipk"_s, u"teste.sipd"_s}));
}

TEST_F(BackupTest, CancelledBackupLeavesNoFileAndTheDataFileOpen)
{
    struct Canceller : IObserver {
        void Update(const TSubject &) override {}
        bool UserCanceled() override { return true; }
    } canceller;
    // A large enough source that the copy is still running at the first notification.
    QByteArray big(32 * 1024 * 1024, '\0');
    // Random data hardly compresses, which keeps the copy busy. The fixed seed gives the same
    // bytes on each run, and the length is divided by 4 because fillRange counts 32-bit words.
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(big.data()), big.size() / 4);
    WriteBytes(home.Path(u"grande.bin"_s), big);
    TZNBackup backup(home.Path(u"grande.bin"_s), home.Path(u"grande.sipk"_s), Default());
    backup.AddObserver(&canceller);
    // Cancelling is reported by the return value and not by an exception. The partly written
    // target has to be gone afterwards.
    EXPECT_FALSE(backup.Backup());
    EXPECT_FALSE(QFileInfo::exists(home.Path(u"grande.sipk"_s)));
    EXPECT_TRUE(main.Conectado());
}

TEST_F(BackupTest, RestoreBringsBackTheDataOfTheBackup)
{
    InsertBackupConfigRow(QStringLiteral("111111"));
    const QString backup = home.Path(u"copia.sipk"_s);
    ASSERT_TRUE(TZNBackup(dataFile, backup, Default()).Backup());
    InsertBackupConfigRow(QStringLiteral("222222"));
    ASSERT_EQ(BackupConfigRows(), 2);

    // Here the padded path is the source, so Restore trims that side as well.
    EXPECT_TRUE(TZNBackup(QStringLiteral(" ") + backup + QStringLiteral(" "), dataFile, Default()).Restore());
    EXPECT_TRUE(main.Conectado());
    // The count alone could hide a wrong row, so the next check also reads which operator is left.
    EXPECT_EQ(BackupConfigRows(), 1);
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select OperadoraID from BackupConfig")).toString(), u"111111"_s);
    EXPECT_EQ(FolderEntries(), (QStringList{u"copia.sipk"_s, u"teste.sipd"_s}));
}

// Restored through a link to the open data file: the data file itself gets the backup's data and
// the link stays a link (replacing the link would leave the open file as it was).
TEST_F(BackupTest, RestoreThroughALinkRestoresTheFileTheLinkNames)
{
    const QString link = home.Path(u"atalho.sipd"_s);
    ASSERT_TRUE(QFile::link(dataFile, link));
    InsertBackupConfigRow(QStringLiteral("111111"));
    const QString backup = home.Path(u"copia.sipk"_s);
    ASSERT_TRUE(TZNBackup(link, backup, Default()).Backup());
    InsertBackupConfigRow(QStringLiteral("222222"));

    EXPECT_TRUE(TZNBackup(backup, link, Default()).Restore());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(main.Conectado());
    EXPECT_EQ(BackupConfigRows(), 1);
    // QDir::Files lists a link to a file as well, so three names are expected: the link, the
    // backup and the data file.
    EXPECT_EQ(FolderEntries(), (QStringList{u"atalho.sipd"_s, u"copia.sipk"_s, u"teste.sipd"_s}));
}

TEST_F(BackupTest, RefusedBackupsLeaveTheDataFileByteIdentical)
{
    const QString good = home.Path(u"bom.sipk"_s);
    ASSERT_TRUE(TZNBackup(dataFile, good, Default()).Backup());
    const QByteArray stream = FileBytes(good);
    QByteArray flipped = stream;
    // One byte a third of the way in is changed, so the stream starts correctly. The damage shows
    // while unpacking or, at the latest, in the checksum at the stream's end.
    flipped[flipped.size() / 3] = char(flipped[flipped.size() / 3] ^ 0x33);
    QByteArray random(100000, '\0');
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);

    // A Firebird file of another application and a file that is no database at all.
    const QString foreign = home.Path(u"outro.fdb"_s);
    // This one is a real database and the text file is none, but both pack into sound streams.
    // They therefore pass the unpacking and must be caught by the check of the content.
    db::CreateFirebirdDatabase(foreign, QStringLiteral("SYSDBA"), TKRAppDBInfo::EnginePassword());
    WriteBytes(home.Path(u"texto.txt"_s), QByteArray("apenas um texto, não um banco de dados\n").repeated(5000));
    ZNCompress::CompactarArquivo(foreign, home.Path(u"outro.sipk"_s));
    ZNCompress::CompactarArquivo(home.Path(u"texto.txt"_s), home.Path(u"texto.sipk"_s));
    QFile::remove(foreign);
    QFile::remove(home.Path(u"texto.txt"_s));

    // Cutting off the last 100 bytes also removes the closing checksum, so the stream never
    // reaches its end.
    WriteBytes(home.Path(u"truncado.sipk"_s), stream.left(stream.size() - 100));
    WriteBytes(home.Path(u"corrompido.sipk"_s), flipped);
    WriteBytes(home.Path(u"aleatorio.sipk"_s), random);
    const struct {
        const char *file;
        QString start;
    } cases[] = {
        {"truncado.sipk", QStringLiteral("Não foi possível descompactar o arquivo \"")},
        {"corrompido.sipk", QStringLiteral("Não foi possível descompactar o arquivo \"")},
        {"aleatorio.sipk", QStringLiteral("Não foi possível descompactar o arquivo \"")},
        {"outro.sipk", QStringLiteral("O arquivo \"")},
        {"texto.sipk", QStringLiteral("O arquivo \"")},
    };
    // Listed once all test files are in place, so a name that appears later can only come from a
    // failed restore.
    const QStringList entries = FolderEntries();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString backup = home.Path(QString::fromLatin1(c.file));
        // The order inside the loop matters: close, snapshot, restore, compare, and only then
        // open. Opening may rewrite the header page, so a comparison after it could differ without
        // any fault of the restore.
        main.FecharArquivo();
        const QByteArray before = FileBytes(dataFile);
        const QString message = RestoreError(backup);
        EXPECT_TRUE(message.startsWith(c.start + backup + QStringLiteral("\""))) << message.toStdString();
        EXPECT_EQ(FileBytes(dataFile), before);
        EXPECT_EQ(FolderEntries(), entries);
        ASSERT_TRUE(main.AbrirBancoDados());
    }
    // The loop checked only how these two messages begin, which is the same for both. The rest
    // tells a database of another program from a file that is no database.
    EXPECT_TRUE(RestoreError(home.Path(u"outro.sipk"_s)).contains(QStringLiteral("não contém um banco de dados do ")));
    EXPECT_TRUE(
        RestoreError(home.Path(u"texto.sipk"_s)).contains(QStringLiteral("não contém um banco de dados válido.")));
}

TEST_F(BackupTest, FailedRestoreOpensTheUntouchedDataFileAgain)
{
    InsertBackupConfigRow(QStringLiteral("333333"));
    WriteBytes(home.Path(u"ruim.sipk"_s), QByteArray("not a zlib stream"));
    // The first bytes are no zlib header, so unpacking fails before the target is replaced. The
    // connection must be back and the row still there.
    EXPECT_NE(RestoreError(home.Path(u"ruim.sipk"_s)), QStringLiteral("<restored>"));
    EXPECT_TRUE(main.Conectado());
    EXPECT_EQ(BackupConfigRows(), 1);
    // A missing backup has its own message, and the data file is still open after it.
    EXPECT_EQ(RestoreError(home.Path(u"falta.sipk"_s)),
              QStringLiteral("O arquivo \"") + home.Path(u"falta.sipk"_s) + QStringLiteral("\" não foi encontrado!"));
    EXPECT_TRUE(main.Conectado());
}

TEST_F(BackupTest, RestoreOverAnotherFileLeavesTheOpenOneOpen)
{
    InsertBackupConfigRow(u"444444"_s);
    const QString backup = home.Path(u"copia.sipk"_s);
    ASSERT_TRUE(TZNBackup(dataFile, backup, Default()).Backup());
    InsertBackupConfigRow(u"555555"_s);
    const QString other = WriteTemplateFile(u"outro.sipd"_s);

    // The target is not the file the connection holds, so there is no reason to close that one.
    EXPECT_TRUE(TZNBackup(backup, other, Default()).Restore());
    TZNConnection &connection = *TZNDBConnection::GetInstance().GetConnection();
    EXPECT_TRUE(connection.Connected());
    // Comparing absolute paths keeps a different spelling of the same file from failing the test.
    EXPECT_EQ(QFileInfo(connection.Database).absoluteFilePath(), QFileInfo(dataFile).absoluteFilePath());
    EXPECT_EQ(BackupConfigRows(), 2);

    // AbrirBancoDados takes the path from the session, so the session must be switched first. The
    // single row then shows that the other file received the backup's data.
    TSessao::Instance().DefinirBancoDados(other);
    ASSERT_TRUE(main.AbrirBancoDados());
    EXPECT_EQ(BackupConfigRows(), 1);
}

// The copy lets go of the data file through the connection it is given and takes it again
// there: a connection of the caller's, the program's own one being closed meanwhile.
TEST_F(BackupTest, BackupAndRestoreWorkThroughTheGivenConnection)
{
    TZNConnection outra(u"outra-backup"_s);
    // Takes over the settings of the program's connection, so this one opens the same data file
    // once the default is closed.
    outra.AssignSettings(Default());
    main.FecharArquivo();
    outra.Connect();
    // Without the last argument ZNData would use the program's own connection, which is closed in
    // this test. The insert below passes it for the same reason.
    const auto rows = [&outra] {
        return ZNData::Scalar(u"select count(*) from BackupConfig"_s, {}, &outra).toLongLong();
    };
    const auto insert = [&outra](const QString &operadora) {
        ZNData::Execute(u"insert into BackupConfig (OperadoraID, Pasta) values (:id, :pasta)"_s,
                        {{u":id"_s, operadora}, {u":pasta"_s, u"/tmp"_s}}, &outra);
    };
    insert(u"666666"_s);
    const QString backup = home.Path(u"copia.sipk"_s);
    ASSERT_TRUE(TZNBackup(dataFile, backup, outra).Backup());
    EXPECT_TRUE(outra.Connected());
    insert(u"777777"_s);
    ASSERT_EQ(rows(), 2);

    // Only the connection passed in is closed and opened again. The program's own one was closed
    // beforehand and has to stay that way.
    EXPECT_TRUE(TZNBackup(backup, dataFile, outra).Restore());
    EXPECT_TRUE(outra.Connected());
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(main.Conectado());
    outra.Disconnect();
}
