// The settings file and the life of the open data file.
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/FirebirdAdmin.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"
#include "db/Sessao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace vela;
using namespace vela::test;

namespace {

TZNApplication &App() { return TZNApplication::GetInstance(); }
TZNConnection &Db() { return *TZNDBConnection::GetInstance().GetConnection(); }
// The data file the application has selected, which need not be connected: LerINI alone already
// sets it.
QString OpenPath() { return App().GetVar(QStringLiteral("nome_banco_dados")).toString(); }

using KRMainTest = DataFileTest;

}  // namespace

TEST_F(KRMainTest, FirstRunWritesTheSettingsFileWithTheDefaultDataFile)
{
    TKRMain main;
    const QString ini = home.Path(QStringLiteral("vela.ini"));
    ASSERT_FALSE(QFileInfo::exists(ini));
    main.LerINI();
    // The first-access flag is set because no settings file was found. That same call writes one,
    // so the second TKRMain below finds it and leaves the flag false.
    EXPECT_TRUE(main.FPrimeiroAcesso);
    ASSERT_TRUE(QFileInfo::exists(ini));
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Database/Database")).toString(),
              home.Path(QStringLiteral("vela.sipd")));
    EXPECT_EQ(OpenPath(), home.Path(QStringLiteral("vela.sipd")));
    EXPECT_EQ(App().GetVar(QStringLiteral("nome_arquivo_ini")).toString(), ini);
    EXPECT_EQ(App().GetVar(QStringLiteral("AutoUpdate")).toString(), QStringLiteral("TRUE"));

    TKRMain again;
    again.LerINI();
    EXPECT_FALSE(again.FPrimeiroAcesso);
}

// The extension is compared whatever its case, and a name without one is refused. The check is on
// the name: no file is created at these paths. A refused argument sets FHasError and FErro instead
// of throwing, and the default data file stays selected.
TEST_F(KRMainTest, CommandLineDataFileMustHaveTheDataExtension)
{
    const struct {
        const char *argument;
        bool accepted;
    } cases[] = {{"/dados/empresa.sipd", true},
                 {"/dados/EMPRESA.SIPD", true},
                 {"/dados/empresa.txt", false},
                 {"/dados/empresa", false}};
    for (const auto &c : cases) {
        TKRMain main;
        const QString argument = QString::fromUtf8(c.argument);
        main.LerINI({argument});
        EXPECT_EQ(main.FHasError, !c.accepted) << c.argument;
        if (c.accepted) {
            EXPECT_EQ(OpenPath(), argument) << c.argument;
        } else {
            EXPECT_EQ(main.FErro, QStringLiteral("O arquivo de banco de dados informado não é válido para o MERIDA SIP."
                                                 "\r\n\r\nArquivo: ") +
                                      argument);
            EXPECT_EQ(OpenPath(), home.Path(QStringLiteral("vela.sipd"))) << c.argument;
        }
    }
    // "/usuario NAME" names the user, not a data file.
    TKRMain main;
    main.LerINI({QStringLiteral("/usuario"), QStringLiteral("maria")});
    EXPECT_FALSE(main.FHasError);
}

// Opening a file leaves the settings as they were (a command run on another file must not
// change what the desktop opens next); SalvarINI names the open file there.
TEST_F(KRMainTest, OpeningLeavesTheSettingsAndSalvarINIRemembersTheFile)
{
    const QString path = OpenFreshDataFile(QStringLiteral("empresa.sipd"));
    TKRMain main;
    // Reading the settings selects vela.sipd again although empresa.sipd was just opened, which
    // shows that the opening wrote nothing there.
    main.LerINI();
    EXPECT_EQ(OpenPath(), home.Path(QStringLiteral("vela.sipd")));

    // LerINI moved the selection away, so the file has to be chosen again before it is opened and
    // saved as the current one.
    TSessao::Instance().DefinirBancoDados(path);
    ASSERT_TRUE(main.AbrirBancoDados());
    main.SalvarINI();
    TKRMain again;
    again.LerINI();
    EXPECT_EQ(OpenPath(), path);
}

TEST_F(KRMainTest, CreatingReplacesAnExistingFile)
{
    const QString path = home.Path(QStringLiteral("novo.sipd"));
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("lixo");
    // Closed first, so the old bytes are on disk and the handle is released before the file is
    // replaced.
    junk.close();
    TKRMain main;
    // Creating does not select the file; the session is pointed at it separately before the open.
    EXPECT_TRUE(main.CriarBancoDados(path));
    TSessao::Instance().DefinirBancoDados(path);
    EXPECT_TRUE(main.AbrirBancoDados());
    EXPECT_EQ(main.FTema, QStringLiteral("Office2010blue"));

    // A folder that does not exist makes the creation throw. Just the start of the message is
    // compared, because what follows the path is not fixed by this test.
    try {
        main.CriarBancoDados(home.Path(QStringLiteral("nao/existe/novo.sipd")));
        ADD_FAILURE() << "created in a missing folder";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Não foi possível criar o Banco de Dados \"") +
                                               home.Path(QStringLiteral("nao/existe/novo.sipd")) +
                                               QStringLiteral("\".\r\n")));
    }
}

TEST_F(KRMainTest, OpeningAFileThatIsNotADataFileFails)
{
    QFile text(home.Path(QStringLiteral("texto.sipd")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("isto nao e um banco de dados\n");
    // Closed before the bytes are read, so the copy kept for the final comparison is the complete
    // text.
    text.close();
    const QByteArray before = FileBytes(text.fileName());
    // A text file and a file that does not exist must fail in the same way: an exception whose
    // message names the path, and the default connection left closed.
    for (const QString &path : {text.fileName(), home.Path(QStringLiteral("sumiu.sipd")), home.Path(QString())}) {
        TSessao::Instance().DefinirBancoDados(path);
        TKRMain main;
        try {
            main.AbrirBancoDados();
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Não foi possível abrir o Banco de Dados \"") + path +
                                                   QStringLiteral("\".\r\n \r\n")))
                << error.message().toStdString();
        }
        EXPECT_FALSE(Db().Connected());
    }
    // The failed open must not have altered the text file.
    EXPECT_EQ(FileBytes(text.fileName()), before);
}

// Nothing is written to a file that is not ours: no identity table is added to it.
TEST_F(KRMainTest, AFileOfAnotherApplicationIsRefusedUnchanged)
{
    const QString path = home.Path(QStringLiteral("outro.sipd"));
    // A real Firebird database with one table of its own, so the connection succeeds and the
    // ownership check is what stops the open.
    db::CreateFirebirdDatabase(path, QStringLiteral("SYSDBA"), QString());
    db::ExecuteFirebirdStatements(path, QStringLiteral("SYSDBA"), QString(),
                                  {QStringLiteral("CREATE TABLE CLIENTE (ID INTEGER)")});
    TSessao::Instance().DefinirBancoDados(path);
    TKRMain main;
    // Here the refusal is a false result with a title and a text to show, not an exception as for
    // an unreadable file. The connection stays open, which lets the checks below look inside the
    // file.
    EXPECT_FALSE(main.AbrirBancoDados());
    EXPECT_EQ(main.RefusalTitle, QStringLiteral("Banco inválido"));
    EXPECT_EQ(main.RefusalText,
              QStringLiteral("O banco de dados não pertence ao aplicativo.\r\nVerifique se o banco foi "
                             "selecionado corretamente ou crie um novo banco de dados.\r\n\r\nBanco: ") +
                  path);
    EXPECT_TRUE(Db().Connected());
    EXPECT_FALSE(ZNData::ExistTable(Db(), QStringLiteral("DBINFO")));
    EXPECT_FALSE(ZNData::ExistTable(Db(), QStringLiteral("VERSAO")));
}

TEST_F(KRMainTest, OwnershipFollowsTheApplicationKey)
{
    const QString path = OpenFreshDataFile();
    TKRMain main;
    // The key stored in the file is "vela", so asking with capitals shows that case is ignored.
    EXPECT_TRUE(main.BancoPertenceAPP(QStringLiteral("VELA"), path));
    // The double quotes depend on the quote rule of ZNData.
    ZNData::Execute(QStringLiteral("UPDATE DBINFO SET APPKEY = \"corvel\""));
    EXPECT_FALSE(main.BancoPertenceAPP(QStringLiteral("vela"), path));
    // Without a key, a file with the movement tables belongs to us.
    ZNData::Execute(QStringLiteral("UPDATE DBINFO SET APPKEY = NULL"));
    EXPECT_TRUE(main.BancoPertenceAPP(QStringLiteral("vela"), path));
}

TEST_F(KRMainTest, SaveAsWorksInTheCopy)
{
    const QString original = OpenFreshDataFile(QStringLiteral("empresa.sipd"));
    TKRMain main;
    QDir().mkpath(home.Path(QStringLiteral("outra")));

    // The same file name is refused in any folder, and nothing changes.
    for (const QString &target :
         {home.Path(QStringLiteral("outra/empresa.sipd")), home.Path(QStringLiteral("outra/EMPRESA.sipd"))}) {
        try {
            main.SalvarComo(target);
            ADD_FAILURE() << "saved as " << target.toStdString();
        } catch (const Error &error) {
            EXPECT_EQ(
                error.message(),
                QStringLiteral("Não é possível salvar o banco de dados pois já existe um salvo com o mesmo nome"));
        }
        // The refusal comes before any file is written.
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(OpenPath(), original);
    }

    // A missing extension is appended; an existing file of another name is replaced.
    const QString copy = home.Path(QStringLiteral("outra/copia"));
    // The existing file already has the extension that SalvarComo will append to the bare name, so
    // this is the file the copy must replace.
    QFile existing(copy + QStringLiteral(".sipd"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("antigo");
    existing.close();
    // Inserted before the save, so the row has to be in both files afterwards.
    ZNData::Execute(
        QStringLiteral("INSERT INTO OPERADORA (ID_OPERADORA, ID_TRIMESTRE) VALUES (\"123456\", \"201404\")"));
    main.SalvarComo(copy);
    EXPECT_EQ(OpenPath(), copy + QStringLiteral(".sipd"));
    EXPECT_TRUE(Db().Connected());
    // Both the selected path and the live connection have moved to the copy, so from here on
    // statements act on it.
    EXPECT_EQ(Db().Database, copy + QStringLiteral(".sipd"));
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM OPERADORA")).toInt(), 1);
    // Emptying the table in the copy and still finding one row in the original shows that the two
    // files are separate.
    ZNData::Execute(QStringLiteral("DELETE FROM OPERADORA"));
    Db().Disconnect();

    // The original keeps its row.
    TSessao::Instance().DefinirBancoDados(original);
    ASSERT_TRUE(main.AbrirBancoDados());
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("SELECT COUNT(*) FROM OPERADORA")).toInt(), 1);
}
