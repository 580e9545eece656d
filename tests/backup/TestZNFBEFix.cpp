/*
 * Compacts and repairs data files through TKRManutencaoDB, or through TZNFBEFix directly, and
 * checks that the data, the connection and the folder end up as they should. The fixture supplies
 * a filled data file opened on the default connection and a snapshot of its contents, which tests
 * compare with a second reading after the run. Some tests run the configured tools; others install
 * a shell script in place of gbak to choose the restore log or inspect what the tool received. An
 * open file has to be released while a tool works on it, so several tests check which connection
 * is closed and opened again, and when it must not be touched.
 */
#include "backup/KRManutencaoDB.h"
#include "backup/ZNFBEFix.h"
#include "common/TestSupport.h"
#include "db/DBConnection.h"
#include "db/DataFileInfo.h"
#include "db/ZNData.h"
#include "db/KRMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vela;
using namespace Qt::StringLiterals;

namespace {

// Stands in for gbak: records its arguments and the password it was given, copies the
// source to the target, and for a restore writes FAKE_GBAK_LOG (when set) as the log.
const char *kFakeGbak = R"(#!/bin/sh
out="$FAKE_GBAK_DIR"
printf '%s\n' "$@" > "$out/args$1"
printf '%s' "$ISC_PASSWORD" > "$out/password"
log=""
next=""
for a; do
  if [ "$next" = "log" ]; then log="$a"; fi
  next=""
  if [ "$a" = "-y" ]; then next="log"; fi
  source="$target"; target="$a"
done
cp "$source" "$target"
if [ "$1" = "-c" ] && [ -n "$FAKE_GBAK_LOG" ]; then printf '%s\n' "$FAKE_GBAK_LOG" > "$log"; fi
)";

// Holds the state shared by the tests: the open data file's path and the snapshot taken before any
// maintenance. The fake tool is installed only by the tests that call FakeGbak.
class MaintenanceTest : public vela::test::DataFileTest {
protected:
    void SetUp() override
    {
        dataFile = OpenFreshDataFile();
        // Creates ids 100000 to 100039, each with a 200-character folder text. The delete below
        // removes the first 30 and leaves 10, so the file has both live rows and freed space when
        // it is compacted.
        for (int i = 0; i < 40; ++i)
            ZNData::Execute(u"insert into BackupConfig (OperadoraID, Pasta) values (:id, :pasta)"_s,
                            {{u":id"_s, QString::number(100000 + i)}, {u":pasta"_s, QString(200, QChar(u'x'))}});
        ZNData::Execute(u"delete from BackupConfig where OperadoraID < :id"_s, {{u":id"_s, u"100030"_s}});
        // Has to come after the last change to the rows, or the later comparisons would differ for
        // reasons unrelated to maintenance.
        before = ReadDataFileInfo(Default());
    }

    static TZNConnection &Default() { return *TZNDBConnection::GetInstance().GetConnection(); }

    // Lists files of the home folder itself, hidden ones included, but not subfolders, so the fake
    // tool's folder doesn't disturb exact comparisons.
    QStringList Entries(const QString &filter = u"*"_s) const
    {
        return QDir(home.Dir().path()).entryList({filter}, QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Installs the stand-in gbak in its own folder and returns its path.
    QString FakeGbak()
    {
        // This folder also receives the script's records. It appends its first argument to the
        // name "args", so a call starting with -b writes args-b.
        const QString folder = home.Path(u"tools"_s);
        QDir().mkpath(folder);
        const QString path = folder + u"/gbak"_s;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The script's loop ends with the last two arguments as source and target: for "-b -user
        // SYSDBA a.sipd b.fbk" it copies a.sipd to b.fbk. The value after -y is kept as the log
        // path.
        file.write(kFakeGbak);
        // Closing flushes the script, and Linux refuses to run a file that is still open for
        // writing.
        file.close();
        // A newly created file has no execute permission, so the script couldn't be started
        // without this.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("FAKE_GBAK_DIR", QFile::encodeName(folder));
        return path;
    }

    QString dataFile;
    TDataFileInfo before;
};

}  // namespace

TEST_F(MaintenanceTest, CompactOfTheOpenDataFileKeepsItsDataAndRemovesTheIntermediateCopy)
{
    {
        TZNFBEFix fix;
        fix.FEsperaLog = 0;
        TKRManutencaoDB manutencao(fix, Default());
        // Stops the test on failure, since first() and last() below need a memo with lines in it.
        // The memo is printed because it holds the tool's log.
        ASSERT_TRUE(manutencao.Executar(dataFile, TManutencaoOperacao::Compactar))
            << manutencao.FMensagem.FTexto.toStdString() << "\n"
            << manutencao.FMemo.join(u"\n"_s).toStdString();
        EXPECT_EQ(manutencao.FMensagem.FTexto, u"Processo concluído"_s);
        EXPECT_EQ(manutencao.FMensagem.FTitulo, u"Processo concluído"_s);
        EXPECT_EQ(manutencao.FMemo.first(), u"Compactando banco de dados..."_s);
        EXPECT_EQ(manutencao.FMemo.last(), u"Processo concluído..."_s);
        EXPECT_GT(manutencao.FMemo.size(), 3);  // the restore's log is shown
        // An empty name means no intermediate copy was kept; a failed restore leaves its path here
        // instead.
        EXPECT_TRUE(fix.FArquivoIntermediario.isEmpty());
    }
    // Checked after both maintenance objects are gone, so the reopened connection must outlive
    // them.
    EXPECT_TRUE(Default().Connected());
    // The restore builds the file anew, so both the tables and appKey have to be read back from
    // it.
    const TDataFileInfo after = ReadDataFileInfo(Default());
    EXPECT_EQ(after.tables, before.tables);
    EXPECT_EQ(after.appKey, before.appKey);
    // Nothing beside the data file: no intermediate copy, and the settings are not written.
    EXPECT_EQ(Entries(), (QStringList{u"teste.sipd"_s}));
}

// The run lets go of the data file through the connection it is given, whichever that is, and
// opens that one again: here a connection of its own holds the file and the default one is closed.
TEST_F(MaintenanceTest, TheGivenConnectionIsClosedDuringTheRunAndOpenedAgain)
{
    TZNConnection outra(u"outra-manutencao"_s);
    // The settings have to be copied before Connect, so that this connection opens the same data
    // file.
    outra.AssignSettings(Default());
    // Leaves the file held by one connection only. A run that released the default connection
    // instead would leave the file in use.
    Default().Disconnect();
    outra.Connect();
    // The second operation starts from the connection that the first one reopened.
    for (const TManutencaoOperacao operacao : {TManutencaoOperacao::Compactar, TManutencaoOperacao::Reparar}) {
        SCOPED_TRACE(TKRManutencaoDB::Palavra(operacao).toStdString());
        TZNFBEFix fix;
        fix.FEsperaLog = 0;
        TKRManutencaoDB manutencao(fix, outra);
        EXPECT_TRUE(manutencao.Executar(dataFile, operacao)) << manutencao.FMensagem.FTexto.toStdString() << "\n"
                                                             << manutencao.FMemo.join(u"\n"_s).toStdString();
        EXPECT_TRUE(outra.Connected());
        // Shows that the run reopens the connection it was given and doesn't fall back on the
        // default one.
        EXPECT_FALSE(Default().Connected());
        EXPECT_EQ(ReadDataFileInfo(outra).tables, before.tables);
    }
    outra.Disconnect();
}

// The open data file named through a link, or with another spelling of its folder, is the open
// data file: it is closed while the tool works on it and opened again, and the question is asked.
TEST_F(MaintenanceTest, TheOpenDataFileUnderAnotherNameIsStillTheOpenOne)
{
    const QString link = home.Path(u"atalho.sipd"_s);
    ASSERT_TRUE(QFile::link(dataFile, link));
    // Inserts "/./", so /x/teste.sipd becomes /x/./teste.sipd: a different string for the same
    // file. Comparing paths as text would take it for another file.
    const QString outraGrafia = QFileInfo(dataFile).absolutePath() + u"/./"_s + QFileInfo(dataFile).fileName();
    for (const QString &nome : {link, outraGrafia}) {
        SCOPED_TRACE(nome.toStdString());
        // The third argument is the open data file; a question comes back because the name leads
        // to that same file.
        EXPECT_TRUE(TKRManutencaoDB::Pergunta(nome, TManutencaoOperacao::Compactar, dataFile).has_value());
        TZNFBEFix fix;
        fix.FEsperaLog = 0;
        TKRManutencaoDB manutencao(fix, Default());
        EXPECT_TRUE(manutencao.Executar(nome, TManutencaoOperacao::Compactar))
            << manutencao.FMensagem.FTexto.toStdString() << "\n"
            << manutencao.FMemo.join(u"\n"_s).toStdString();
        EXPECT_TRUE(Default().Connected());
        EXPECT_EQ(ReadDataFileInfo(Default()).tables, before.tables);
    }
    // Putting the rebuilt file in the link's place would turn the link into a regular file and
    // leave the real data file uncompacted.
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
}

TEST_F(MaintenanceTest, RepairOfTheOpenDataFileKeepsItsData)
{
    TZNFBEFix fix;
    TKRManutencaoDB manutencao(fix, Default());
    ASSERT_TRUE(manutencao.Executar(dataFile, TManutencaoOperacao::Reparar))
        << manutencao.FMensagem.FTexto.toStdString();
    // Repair has no log to show, so the memo is exactly the heading, a blank line and the closing
    // line.
    EXPECT_EQ(manutencao.FMemo, (QStringList{u"Reparando banco de dados..."_s, QString(), u"Processo concluído..."_s}));
    EXPECT_EQ(manutencao.FMensagem.FTexto, u"Processo concluído"_s);
    EXPECT_TRUE(Default().Connected());
    EXPECT_EQ(ReadDataFileInfo(Default()).tables, before.tables);
    EXPECT_EQ(Entries(u"*.sipd"_s), QStringList{u"teste.sipd"_s});
}

TEST_F(MaintenanceTest, CompactOfAnotherFileLeavesTheOpenOneConnected)
{
    const QString other = WriteTemplateFile(u"outro.sipd"_s);
    // An uncommitted change survives only if the connection is never closed.
    Default().StartTransaction();
    ZNData::Execute(u"insert into BackupConfig (OperadoraID) values (:id)"_s, {{u":id"_s, u"999999"_s}});
    TZNFBEFix fix;
    fix.FEsperaLog = 0;
    // Used without TKRManutencaoDB here, so the connection has to be handed over explicitly.
    fix.SetDBConnection(&Default());
    ASSERT_TRUE(fix.Compactar(other));
    // Tested before the commit: a connection closed and reopened during the run would no longer
    // have this transaction.
    ASSERT_TRUE(Default().InTransaction());
    Default().Commit();
    EXPECT_EQ(ZNData::Scalar(u"select count(*) from BackupConfig where OperadoraID = :id"_s, {{u":id"_s, u"999999"_s}})
                  .toInt(),
              1);
    // The intermediate copy has the extension .bk, and a successful compaction removes it.
    EXPECT_TRUE(Entries(u"*.bk"_s).isEmpty());
}

TEST_F(MaintenanceTest, MissingToolFailsBeforeTheDataFileIsClosed)
{
    // The messages are compared whole, line breaks included, because they are shown to the user as
    // they stand.
    const struct {
        TManutencaoOperacao operacao;
        QString message;
    } cases[] = {
        {TManutencaoOperacao::Compactar,
         u"Ocorreu um erro ao tentar compactar o banco de dados\r\n\r\nNão é possível efetuar essa operação pois você "
         u"nao possui o arquivo GBak.exe"_s},
        {TManutencaoOperacao::Reparar,
         u"Ocorreu um erro ao tentar reparar o banco de dados\r\n\r\nNão é possível efetuar essa operação pois você "
         u"nao possui o arquivo GFix.exe"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The open transaction acts as a detector: closing the connection, even briefly, would end
        // it.
        Default().StartTransaction();
        ZNData::Execute(u"insert into BackupConfig (OperadoraID) values (:id)"_s, {{u":id"_s, u"888888"_s}});
        TZNFBEFix fix;
        // Both paths point into a folder that doesn't exist, in both cases, so the tool named in
        // the message depends on the operation alone.
        fix.FGBak = home.Path(u"sem/gbak"_s);
        fix.FGFix = home.Path(u"sem/gfix"_s);
        TKRManutencaoDB manutencao(fix, Default());
        EXPECT_FALSE(manutencao.Executar(dataFile, c.operacao));
        EXPECT_EQ(manutencao.FMensagem.FTexto, c.message);
        EXPECT_EQ(manutencao.FMensagem.FTitulo,
                  u"Erro ao tentar "_s + TKRManutencaoDB::Palavra(c.operacao) + u" o banco de dados"_s);
        ASSERT_TRUE(Default().InTransaction());
        // Discards the inserted row, so the second case can insert the same id from the same
        // starting state.
        Default().Rollback();
    }
}

TEST(ZNFBEFixLog, ErrorWordInTheLog)
{
    // The rule is a case-sensitive search for "error" anywhere in the text: "terror" and "errors:
    // 0" match, "ERROR" and "Error" don't, and an empty log is no error.
    const struct {
        QString log;
        bool error;
    } cases[] = {
        {u"gbak: error restoring"_s, true},
        {u"gbak:terror"_s, true},
        {u"gbak:errors: 0"_s, true},
        {u"gbak:ERROR: something"_s, false},
        {u"Error"_s, false},
        {u"gbak:finishing, closing"_s, false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TZNFBEFix::LogIndicaErro(c.log), c.error) << c.log.toStdString();
}

TEST_F(MaintenanceTest, RestoreLogDecidesTheOutcomeAndAFailureKeepsTheIntermediateCopy)
{
    const QString gbak = FakeGbak();
    // The fake tool copies the file the same way in all four cases, so only the log text can
    // change the outcome. The first fails because "terror" contains "error".
    const struct {
        QString log;
        bool success;
    } cases[] = {
        {u"gbak: restoring table X\ngbak: some terror here"_s, false},
        {u"gbak:ERROR in upper case only"_s, true},
        {u"gbak: error: corrupt"_s, false},
        {u"gbak:finishing, closing, and going home"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.log.toStdString());
        // The script reads this only for a restore (-c), so the preceding backup step writes no
        // log.
        qputenv("FAKE_GBAK_LOG", c.log.toUtf8());
        TZNFBEFix fix;
        fix.FEsperaLog = 0;
        fix.FGBak = gbak;
        TKRManutencaoDB manutencao(fix, Default());
        EXPECT_EQ(manutencao.Executar(dataFile, TManutencaoOperacao::Compactar), c.success);
        EXPECT_TRUE(manutencao.FMemo.join(u"\n"_s).contains(c.log));
        // The connection has to come back after a failure as well as after a success.
        EXPECT_TRUE(Default().Connected());
        EXPECT_EQ(ReadDataFileInfo(Default()).tables, before.tables);
        EXPECT_TRUE(Entries(u".vela-*"_s).isEmpty());
        if (c.success) {
            EXPECT_EQ(manutencao.FMensagem.FTexto, u"Processo concluído"_s);
            EXPECT_TRUE(Entries(u"*.bk"_s).isEmpty());
        } else {
            EXPECT_EQ(manutencao.FMensagem.FTexto, u"Ocorreu um erro ao tentar compactar o banco de dados"_s);
            EXPECT_EQ(manutencao.FMensagem.FTitulo, u"Erro ao tentar compactar o banco de dados"_s);
            // Stops here when the path is empty, since the checks and the removal below depend on
            // it.
            ASSERT_FALSE(fix.FArquivoIntermediario.isEmpty());
            EXPECT_TRUE(QFileInfo::exists(fix.FArquivoIntermediario));
            EXPECT_EQ(manutencao.FMemo.last(), u"Cópia intermediária mantida em: "_s + fix.FArquivoIntermediario);
            // The next case succeeds and expects no *.bk file, so the copy kept by this failure
            // has to go first.
            QFile::remove(fix.FArquivoIntermediario);
        }
    }
    // The environment belongs to the whole process and would otherwise carry over into later
    // tests.
    qunsetenv("FAKE_GBAK_LOG");
}

TEST_F(MaintenanceTest, PasswordReachesTheToolOnlyThroughItsEnvironment)
{
    const QString gbak = FakeGbak();
    // Saved so that the variable can be put back as soon as the tool has run, before the results
    // are examined.
    const QByteArray previous = qgetenv("VELA_DB_PASSWORD");
    qputenv("VELA_DB_PASSWORD", "segredo-do-teste");
    TZNFBEFix fix;
    fix.FGBak = gbak;
    fix.Backup(dataFile, home.Path(u"copia.fbk"_s));
    qputenv("VELA_DB_PASSWORD", previous);
    const QString folder = home.Path(u"tools"_s);
    // The script writes the password without a newline, so the bytes can be compared exactly.
    EXPECT_EQ(vela::test::FileBytes(folder + u"/password"_s), QByteArray("segredo-do-teste"));
    const QString arguments = QString::fromUtf8(vela::test::FileBytes(folder + u"/args-b"_s));
    // The whole argument list is compared, so a password passed on the command line, where other
    // processes could read it, would fail here. The script ends each argument with a newline, and
    // the empty last part is skipped.
    EXPECT_EQ(arguments.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"-b"_s, u"-g"_s, u"-l"_s, u"-v"_s, u"-user"_s, u"SYSDBA"_s, dataFile,
                           home.Path(u"copia.fbk"_s)}));
    EXPECT_TRUE(QFileInfo::exists(home.Path(u"copia.fbk"_s)));
}

TEST_F(MaintenanceTest, UnreadableLogIsReportedAfterTheRetries)
{
    const QString gbak = FakeGbak();
    // Without this variable the script copies the file but writes no log, so the log is the only
    // thing missing.
    qunsetenv("FAKE_GBAK_LOG");
    TZNFBEFix fix;
    fix.FEsperaLog = 0;
    fix.FTentativasLog = 3;
    fix.FGBak = gbak;
    TKRManutencaoDB manutencao(fix, Default());
    EXPECT_FALSE(manutencao.Executar(dataFile, TManutencaoOperacao::Compactar));
    // Only the beginning is fixed; the text after the blank line is left open.
    EXPECT_TRUE(manutencao.FMensagem.FTexto.startsWith(u"Ocorreu um erro ao tentar ler o arquivo de log\r\n\r\n"_s))
        << manutencao.FMensagem.FTexto.toStdString();
    // This failure has its own title, different from the one used when the log reports an error.
    EXPECT_EQ(manutencao.FMensagem.FTitulo, u"Erro ao tentar abrir arquivo de log"_s);
    EXPECT_TRUE(Default().Connected());
    EXPECT_EQ(ReadDataFileInfo(Default()).tables, before.tables);
}
