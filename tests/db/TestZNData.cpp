// The connection registry, the query helper and the referential rules of the data file.
#include "common/TestSupport.h"
#include "db/SchemaCatalog.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "db/KRAppInfo.h"

#include <QRegularExpression>

using namespace vela;
using namespace vela::test;

namespace {

// Exercises the connection registry and the ZNData helpers against a real data file, and confirms
// that the engine enforces the file's referential rules. Fixture tests start from a fresh file,
// fill it through AddQuarter() or direct statements and read the result back with Count(),
// RowCount() or ZNData::Scalar(). Statements that name no connection work on the default one,
// which Db() also returns. The registry and the engine folder are shared by the whole process, so
// tests that change them put them back.
TZNConnection &Db() { return *TZNDBConnection::GetInstance().GetConnection(); }

// Groups the tests that need an open data file. Its helpers are static and write through the
// default connection, so they depend on SetUp() having run.
class ZNDataTest : public DataFileTest {
protected:
    void SetUp() override { OpenFreshDataFile(); }

    // An operator quarter with the item structure of one contract type.
    static void AddQuarter(const QString &operadora, const QString &trimestre)
    {
        // One map serves all the inserts below. A name may occur several times in a statement, as
        // :ptri does, and is given once.
        const QVariantMap keys{{QStringLiteral("pop"), operadora}, {QStringLiteral("ptri"), trimestre}};
        // The operator quarter must come first: ASSISTENCIAL and ENVIO refer to it by foreign key
        // and would be refused without it.
        ZNData::Execute(QStringLiteral("INSERT INTO OPERADORA (ID_OPERADORA, ID_TRIMESTRE) VALUES (:pop, :ptri)"),
                        keys);
        // Copies the whole item catalogue, 124 rows, under contract type 1. Other contract types
        // get no rows, which the test of refused movements relies on.
        ZNData::Execute(QStringLiteral("INSERT INTO ASSISTENCIAL (ID_OPERADORA, ID_TRIMESTRE, ID_TIPO_CONTRATACAO, "
                                       "ID_SEGMENTACAO, ID_ITEM, ID_SEQUENCIA, ID_GRUPO) SELECT :pop, :ptri, 1, "
                                       "ID_SEGMENTACAO, ID_ITEM, ID_SEQUENCIA, ID_GRUPO FROM TB_ASSISTENCIAL"),
                        keys);
        // Needs the ASSISTENCIAL rows just made, since its foreign key covers quarter, contract
        // type, segment and item. Each item gets one row for SP, with the quarter itself as the
        // quarter of occurrence.
        ZNData::Execute(
            QStringLiteral("INSERT INTO ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE, ID_TIPO_CONTRATACAO, "
                           "ID_SEGMENTACAO, ID_TRIMESTRE_OCORRENCIA, ID_UF, ID_ITEM) SELECT :pop, :ptri, 1, "
                           "ID_SEGMENTACAO, :ptri, \"SP\", ID_ITEM FROM TB_ASSISTENCIAL"),
            keys);
        ZNData::Execute(
            QStringLiteral("INSERT INTO ENVIO (ID_OPERADORA, ID_TRIMESTRE, SEQUENCIAL) VALUES (:pop, :ptri, 1)"), keys);
        // This table has no foreign key to OPERADORA, so its row shows what a cascading delete
        // leaves alone.
        ZNData::Execute(
            QStringLiteral("INSERT INTO ASSISTENCIAL_BENEFICIARIO (ID_OPERADORA, ID_TRIMESTRE, "
                           "ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, ID_TRIMESTRE_OCORRENCIA, ID_ITEM, "
                           "TOTAL_BENEFICIARIO_FORA_PERIO) VALUES (:pop, :ptri, 1, 1, :ptri, \"exames\", 3)"),
            keys);
    }

    // The table name is joined into the text because SQL cannot bind an identifier; the quarter is
    // bound. It counts the quarter over all operators.
    static qint64 Count(const QString &table, const QString &trimestre)
    {
        return ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                  QStringLiteral(" WHERE ID_TRIMESTRE = :p"),
                              {{QStringLiteral("p"), trimestre}})
            .toLongLong();
    }
};

}  // namespace

// The ids differ in case or are left out, yet must lead to the same object. Deleting an unknown id
// has to report false and leave the number of connections unchanged.
TEST(ConnectionRegistry, IdsAreCaseInsensitive)
{
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    EXPECT_EQ(registry.GetConnection(QStringLiteral("DEFAULT")), registry.GetConnection());
    EXPECT_NE(registry.GetConnection(), nullptr);
    const int before = registry.GetConnectionCount();
    EXPECT_FALSE(registry.DeleteConnection(QStringLiteral("nao-registrada")));
    EXPECT_EQ(registry.GetConnectionCount(), before);
}

TEST_F(ZNDataTest, SecondConnectionToAnotherFileWorksBesideTheDefault)
{
    const QString other = WriteTemplateFile(QStringLiteral("outro.sipd"));
    TZNDBConnection &registry = TZNDBConnection::GetInstance();
    // Registers the file under "Diops"; the test then finds it as "DIOPS" and deletes it as
    // "diops". Registering is separate from connecting, hence the Connect() call further down.
    TKRAppDBInfo().AddConnection(registry, other, QStringLiteral("Diops"));
    TZNConnection *second = registry.GetConnection(QStringLiteral("DIOPS"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, registry.GetConnection());
    second->Connect();
    ZNData::Execute(
        QStringLiteral("INSERT INTO OPERADORA (ID_OPERADORA, ID_TRIMESTRE) VALUES (\"111111\", \"201401\")"), {},
        second);
    // The row must show up in the second file and not in the default one, which proves that the
    // connection argument decides where a statement runs.
    EXPECT_EQ(RowCount(*second, QStringLiteral("OPERADORA")), 1);
    EXPECT_EQ(RowCount(Db(), QStringLiteral("OPERADORA")), 0);
    // Removes the entry again so that later tests do not find it in the shared registry.
    EXPECT_TRUE(registry.DeleteConnection(QStringLiteral("diops")));
    EXPECT_EQ(registry.GetConnection(QStringLiteral("diops")), nullptr);
}

TEST_F(ZNDataTest, DoubleQuotesReachTheEngineAsSingleQuotes)
{
    EXPECT_EQ(ZNData::ApplyQuoteRule(QStringLiteral("totalizador = \"N\"")), QStringLiteral("totalizador = 'N'"));
    const qint64 literal =
        ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ITEM WHERE TOTALIZADOR = \"N\"")).toLongLong();
    const qint64 bound = ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM TB_ITEM WHERE TOTALIZADOR = :p"),
                                        {{QStringLiteral("p"), QStringLiteral("N")}})
                             .toLongLong();
    // Guards the comparison below: two counts of zero would be equal and prove nothing about the
    // quotes.
    EXPECT_GT(bound, 0);
    EXPECT_EQ(literal, bound);
}

// An empty table gives 1. After inserting 41 and then 7 the answer is 42 and not 8, so the largest
// key counts and not the latest. Repeated calls return 42 again because nothing is reserved: a
// caller must insert its row before asking for another id.
TEST_F(ZNDataTest, NextIdIsTheLargestKeyPlusOne)
{
    EXPECT_EQ(ZNData::GetNextId(QStringLiteral("TMP_ASSISTENCIAL_UF"), QStringLiteral("TMP_ASSISTENCIAL_UFID")), 1);
    ZNData::Execute(QStringLiteral("INSERT INTO TMP_ASSISTENCIAL_UF (TMP_ASSISTENCIAL_UFID) VALUES (41)"));
    ZNData::Execute(QStringLiteral("INSERT INTO TMP_ASSISTENCIAL_UF (TMP_ASSISTENCIAL_UFID) VALUES (7)"));
    EXPECT_EQ(ZNData::GetNextId(QStringLiteral("TMP_ASSISTENCIAL_UF"), QStringLiteral("TMP_ASSISTENCIAL_UFID")), 42);
    EXPECT_EQ(TZNGenerator().SYSSequence(QStringLiteral("TMP_ASSISTENCIAL_UF")), 42);
    EXPECT_EQ(TZNGenerator().Increment(QStringLiteral("tmp_assistencial_uf"), QStringLiteral("tmp_assistencial_ufid")),
              42);
    EXPECT_EQ(TZNGenerator().SYSSequence(QStringLiteral("OPCAO")), 1);
    const QString guid = TZNGenerator::Guid();
    // Requires braces, upper-case hex digits and groups of 8, 4, 4, 4 and 12. The anchors reject
    // any text around them.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(guid).hasMatch())
        << guid.toStdString();
}

TEST_F(ZNDataTest, ExistTableTrimsAndIgnoresCase)
{
    EXPECT_TRUE(ZNData::ExistTable(Db(), QStringLiteral(" assistencial ")));
    EXPECT_FALSE(ZNData::ExistTable(Db(), QStringLiteral("assistencia")));
    const QStringList ufs = ZNData::GetListUF();
    // TB_UF holds 28 rows; the list leaves out NC, the nationwide entry, and so has 27.
    EXPECT_EQ(ufs.size(), 27);
    EXPECT_FALSE(ufs.contains(QStringLiteral("NC")));
    EXPECT_EQ(ufs.first(), QStringLiteral("AC"));
    EXPECT_EQ(ufs.last(), QStringLiteral("TO"));
}

// Stores two quarters for the same operator and deletes one, so a cascade that matched the
// operator alone would also empty 201403 and fail.
TEST_F(ZNDataTest, DeletingAnOperatorQuarterCascadesToItsRowsOnly)
{
    AddQuarter(QStringLiteral("123456"), QStringLiteral("201403"));
    AddQuarter(QStringLiteral("123456"), QStringLiteral("201404"));
    ZNData::Execute(QStringLiteral("INSERT INTO TMP_ASSISTENCIAL_UF (TMP_ASSISTENCIAL_UFID) VALUES (1)"));
    ZNData::Execute(
        QStringLiteral("DELETE FROM OPERADORA WHERE ID_OPERADORA = \"123456\" AND ID_TRIMESTRE = \"201404\""));
    for (const QString &table :
         {QStringLiteral("ASSISTENCIAL"), QStringLiteral("ASSISTENCIAL_UF"), QStringLiteral("ENVIO")}) {
        EXPECT_EQ(Count(table, QStringLiteral("201404")), 0) << table.toStdString();
        EXPECT_GT(Count(table, QStringLiteral("201403")), 0) << table.toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("ASSISTENCIAL"), QStringLiteral("201403")), 124);
    // Not linked: untouched.
    EXPECT_EQ(Count(QStringLiteral("ASSISTENCIAL_BENEFICIARIO"), QStringLiteral("201404")), 1);
    EXPECT_EQ(RowCount(Db(), QStringLiteral("TMP_ASSISTENCIAL_UF")), 1);
}

TEST_F(ZNDataTest, MovementNeedsItsItemAndAKnownUF)
{
    AddQuarter(QStringLiteral("123456"), QStringLiteral("201404"));
    // The quarter of occurrence is 201402, while AddQuarter() used 201404. The accepted rows
    // therefore cannot collide with existing primary keys.
    const QString insert =
        QStringLiteral("INSERT INTO ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE, ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, "
                       "ID_TRIMESTRE_OCORRENCIA, ID_UF, ID_ITEM) VALUES (\"123456\", \"201404\", :ptipo, 1, "
                       "\"201402\", :puf, :pitem)");
    // Each refused case breaks one thing against an accepted one: the UF, the contract type or the
    // item. NC is accepted because it is in TB_UF, even though GetListUF() omits it.
    const struct {
        int tipo;
        const char *uf;
        const char *item;
        bool accepted;
    } cases[] = {
        {1, "NC", "exames", true},     {1, "RJ", "exames", true}, {1, "XX", "exames", false},  // not in TB_UF
        {2, "RJ", "exames", false},  // no item structure for contract type 2
        {1, "RJ", "naoExiste", false},
    };
    for (const auto &c : cases) {
        const QVariantMap params{{QStringLiteral("ptipo"), c.tipo},
                                 {QStringLiteral("puf"), QString::fromUtf8(c.uf)},
                                 {QStringLiteral("pitem"), QString::fromUtf8(c.item)}};
        if (c.accepted)
            EXPECT_NO_THROW(ZNData::Execute(insert, params)) << c.uf << c.item;
        else
            EXPECT_THROW(ZNData::Execute(insert, params), DatabaseError) << c.tipo << c.uf << c.item;
    }
}

TEST_F(ZNDataTest, AmountsKeepTheirCents)
{
    AddQuarter(QStringLiteral("123456"), QStringLiteral("201404"));
    // Whole cents, from the smallest amount to 999999999999999, which is 9999999999999.99 and
    // fills all 15 digits of DECIMAL(15,2). The negative value checks the sign.
    const Cents amounts[] = {1, 100500, 123456789, 999999999999999LL, -5};
    for (const Cents amount : amounts) {
        // The amount travels as decimal text, so no binary floating-point value is needed on the
        // way in. The update touches every "exames" row, so whichever one is read back holds the
        // same amount.
        ZNData::Execute(
            QStringLiteral("UPDATE ASSISTENCIAL_UF SET TOTAL_DESPESA_LIQUIDA = :pv WHERE ID_ITEM = \"exames\""),
            {{QStringLiteral("pv"), CentsToDecimalText(amount)}});
        EXPECT_EQ(CentsFromVariant(ZNData::Scalar(
                      QStringLiteral("SELECT TOTAL_DESPESA_LIQUIDA FROM ASSISTENCIAL_UF WHERE ID_ITEM = \"exames\""))),
                  amount);
    }
    // The whole part of -5 cents is 0, which has no sign of its own, so the minus must be written
    // separately.
    EXPECT_EQ(CentsToDecimalText(-5), QStringLiteral("-0.05"));
    EXPECT_EQ(CentsToDecimalText(123456789), QStringLiteral("1234567.89"));
}

TEST(EngineFolder, MissingFolderIsNamedInTheError)
{
    // The folder is a static setting, so it is saved here and restored at the end for the tests
    // that follow.
    const QString saved = TKRAppDBInfo::EngineFolder();
    TKRAppDBInfo::SetEngineFolder(QStringLiteral("/nao/existe/firebird"));
    try {
        TKRAppDBInfo().AddConnection(TZNDBConnection::GetInstance(), QStringLiteral("/tmp/x.sipd"),
                                     QStringLiteral("x"));
        // Reached only if no error was thrown. It records a failure without leaving the test, so
        // the folder is still restored.
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Não foi possível localizar a pasta de configuração do banco de dados."
                                 "\r\n\r\nPasta: /nao/existe/firebird"));
    }
    // A failed AddConnection() must not leave a half-made entry behind in the registry.
    EXPECT_EQ(TZNDBConnection::GetInstance().GetConnection(QStringLiteral("x")), nullptr);
    TKRAppDBInfo::SetEngineFolder(saved);
}
