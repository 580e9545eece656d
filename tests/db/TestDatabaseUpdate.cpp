// The schema upgrade run by every open.
#include "common/TestSupport.h"
#include "db/SchemaCatalog.h"

#include "db/DBConnection.h"
#include "db/DatabaseUpdate.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"
#include "db/Sessao.h"

using namespace vela;
using namespace vela::test;

namespace {

// The default connection, the one AbrirBancoDados opens and ZNData uses when none is passed. It
// can be read after a refused open too, which the tests below depend on.
TZNConnection &Db() { return *TZNDBConnection::GetInstance().GetConnection(); }

// The tests follow one path: write a template file, put it in an older state with Prepare while it
// is closed, run the upgrade through Open, then read the result through the default connection.
class DatabaseUpdateTest : public DataFileTest {
protected:
    // Runs statements on a file that is not open, each committed on its own.
    static void Prepare(const QString &path, const QStringList &statements)
    {
        // A connection of its own, opened directly, so no upgrade runs here and the default
        // connection is untouched. It is closed again before Open takes the file.
        TZNConnection connection(QStringLiteral("preparo"));
        connection.Database = path;
        connection.Username = QStringLiteral("SYSDBA");
        connection.Connect();
        for (const QString &sql : statements)
            ZNData::Execute(sql, {}, &connection);
        connection.Disconnect();
    }

    static bool Open(const QString &path)
    {
        // AbrirBancoDados takes the path from the session, so it must be set first. A refused
        // upgrade arrives as an exception, not as false.
        TSessao::Instance().DefinirBancoDados(path);
        TKRMain main;
        return main.AbrirBancoDados();
    }

    static QString Version() { return ZNData::Scalar(QStringLiteral("SELECT VERSION FROM DBINFO")).toString(); }
    static qint64 StagedRows() { return RowCount(Db(), QStringLiteral("TMP_ASSISTENCIAL_UF")); }

    static const QString kStagedRow;
};

// The probe for the steps that empty the staging table: one row put in before the open, counted by
// StagedRows after it.
const QString DatabaseUpdateTest::kStagedRow =
    QStringLiteral("INSERT INTO TMP_ASSISTENCIAL_UF (TMP_ASSISTENCIAL_UFID, LINHA) VALUES (1, 1)");

}  // namespace

TEST_F(DatabaseUpdateTest, FreshCopyEndsAtCurrentVersion)
{
    OpenFreshDataFile();
    EXPECT_EQ(Version(), QStringLiteral("1.2.5.0"));
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT APPKEY FROM DBINFO")).toString(), QStringLiteral("vela"));
    const QString opcao = DescribeColumns(Db(), QStringLiteral("OPCAO")).join(QLatin1Char('|'));
    EXPECT_TRUE(opcao.contains(QLatin1String("GERAREXPOSTOS VARCHAR(1)")));
    EXPECT_TRUE(opcao.contains(QLatin1String("VALIDAXMLGERACAO VARCHAR(1)")));
    EXPECT_TRUE(ZNData::ExistTable(Db(), QStringLiteral("VERSAO")));
    // The old version table is created but stays empty; the version itself is kept in DBINFO.
    EXPECT_EQ(RowCount(Db(), QStringLiteral("VERSAO")), 0);
    EXPECT_EQ(RowCount(Db(), QStringLiteral("DBINFO")), 1);
}

TEST_F(DatabaseUpdateTest, SecondOpenRunsNoStep)
{
    const QString path = OpenFreshDataFile();
    // The steps 1.1.8.0 and 1.2.0.0 empty the staging table: a row there survives only
    // when no step runs.
    ZNData::Execute(kStagedRow);
    const QStringList before = DescribeColumns(Db(), QStringLiteral("OPCAO"));
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(StagedRows(), 1);
    EXPECT_EQ(Version(), QStringLiteral("1.2.5.0"));
    EXPECT_EQ(DescribeColumns(Db(), QStringLiteral("OPCAO")), before);
}

TEST_F(DatabaseUpdateTest, StoredVersionChoosesTheSteps)
{
    const struct {
        const char *stored;
        bool stagingEmptied;  // steps from 1.2.0.0 run
        bool keyWritten;      // step 1.2.2.0 runs
        const char *final;
    } cases[] = {
        {"1.2", true, true, "1.2.5.0"},     // fewer than three dots: "1.2.0", below "1.2.0.0"
        {"1.2.1", false, true, "1.2.5.0"},  // "1.2.1.0": only 1.2.2.0 and the later steps
        {"1.1.9.0", true, true, "1.2.5.0"},   {"1.2.2.0", false, false, "1.2.5.0"},
        {"1.2.4.0", false, false, "1.2.5.0"},  // only the step of the change marker
        {"1.3.0.0", false, false, "1.3.0.0"},  // newer than this program: opened as it is
    };
    int serial = 0;
    for (const auto &c : cases) {
        // A new file for each case, since the previous one has already been upgraded.
        const QString path = WriteTemplateFile(QStringLiteral("versao-%1.sipd").arg(++serial));
        Prepare(path,
                {QStringLiteral("UPDATE DBINFO SET VERSION = '%1'").arg(QString::fromUtf8(c.stored)), kStagedRow});
        ASSERT_TRUE(Open(path)) << c.stored;
        EXPECT_EQ(StagedRows(), c.stagingEmptied ? 0 : 1) << c.stored;
        EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT APPKEY FROM DBINFO")).toString(),
                  c.keyWritten ? QStringLiteral("vela") : QString())
            << c.stored;
        EXPECT_EQ(Version(), QString::fromUtf8(c.final)) << c.stored;
        // The cases share the default connection, which must let go of this file before the next
        // one is opened.
        Db().Disconnect();
    }
}

TEST_F(DatabaseUpdateTest, MissingIdentityRowIsInsertedByTheFirstStamp)
{
    const QString path = WriteTemplateFile(QStringLiteral("sem-dbinfo.sipd"));
    Prepare(path, {QStringLiteral("DELETE FROM DBINFO"), QStringLiteral("CREATE TABLE VERSAO (VERSAO VARCHAR(10))"),
                   QStringLiteral("INSERT INTO VERSAO (VERSAO) VALUES ('1.1.6.0')")});
    ASSERT_TRUE(Open(path));
    auto query = ZNData::CreateQuery(QStringLiteral("SELECT DBINFOID, VERSION, APPKEY FROM DBINFO"), nullptr, true);
    ASSERT_TRUE(query->Next());
    EXPECT_EQ(query->Value(0).toInt(), 1);
    EXPECT_EQ(query->Value(1).toString(), QStringLiteral("1.2.5.0"));
    EXPECT_EQ(query->Value(2).toString(), QStringLiteral("vela"));
    // A second row would mean that later stamps inserted again.
    EXPECT_FALSE(query->Next());
}

TEST_F(DatabaseUpdateTest, OlderFilesAreRefusedAndLeftAsTheyWere)
{
    const struct {
        const char *name;
        QStringList prepare;
    } cases[] = {
        {"1.1.5.0", {QStringLiteral("UPDATE DBINFO SET VERSION = '1.1.5.0'")}},
        {"1.0.8.0", {QStringLiteral("UPDATE DBINFO SET VERSION = '1.0.8.0'")}},
        {"empty, no legacy version", {QStringLiteral("UPDATE DBINFO SET VERSION = NULL")}},
    };
    int serial = 0;
    for (const auto &c : cases) {
        const QString path = WriteTemplateFile(QStringLiteral("antigo-%1.sipd").arg(++serial));
        Prepare(path, c.prepare + QStringList{kStagedRow});
        try {
            Open(path);
            // Reached when the open did not throw; without it a file wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "opened " << c.name;
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String("1.1.6.0"))) << error.message().toStdString();
        }
        // Nothing was created, stamped or emptied.
        EXPECT_FALSE(ZNData::ExistTable(Db(), QStringLiteral("VERSAO"))) << c.name;
        EXPECT_EQ(StagedRows(), 1) << c.name;
        EXPECT_TRUE(ZNData::Scalar(QStringLiteral("SELECT APPKEY FROM DBINFO")).isNull()) << c.name;
        EXPECT_FALSE(DescribeColumns(Db(), QStringLiteral("OPCAO"))
                         .join(QLatin1Char(' '))
                         .contains(QLatin1String("GERAREXPOSTOS")))
            << c.name;
        Db().Disconnect();
    }
}

TEST_F(DatabaseUpdateTest, FailingStatementLeavesTheLastCompletedStepStamped)
{
    const QString path = WriteTemplateFile(QStringLiteral("falha.sipd"));
    // Step 1.2.2.0 writes the application key; a constraint makes it fail.
    Prepare(path, {QStringLiteral("UPDATE DBINFO SET VERSION = '1.2.0.0'"),
                   QStringLiteral("ALTER TABLE DBINFO ADD CONSTRAINT CHK_SEM_CHAVE CHECK (APPKEY IS NULL)")});
    EXPECT_THROW(Open(path), DatabaseError);
    EXPECT_EQ(Version(), QStringLiteral("1.2.1.0"));
    const QString opcao = DescribeColumns(Db(), QStringLiteral("OPCAO")).join(QLatin1Char(' '));
    EXPECT_TRUE(opcao.contains(QLatin1String("VALIDAXMLGERACAO")));
}

TEST(DatabaseUpdateSteps, AreOrderedAndEndAtTheCurrentVersion)
{
    const auto &steps = TDatabaseUpdate::Steps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().version, QStringLiteral("1.0.9.0"));
    EXPECT_EQ(steps.back().version, TDatabaseUpdate::CurrentVersion);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_LT(steps[i - 1].version, steps[i].version);
    // A short version gets one ".0", not as many as would make four parts; text with three dots is
    // left alone.
    EXPECT_EQ(TDatabaseUpdate::NormaliseVersion(QStringLiteral("1.2")), QStringLiteral("1.2.0"));
    EXPECT_EQ(TDatabaseUpdate::NormaliseVersion(QStringLiteral("1.2.4.0")), QStringLiteral("1.2.4.0"));
}
