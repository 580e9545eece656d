// The `vela banco ...` commands, run as a user would run them.
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/FirebirdAdmin.h"
#include "db/KRMain.h"
#include "framework/ZNApplication.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSettings>

using namespace vela;
using namespace vela::test;

namespace {

class BancoCommands : public DataFileTest {
protected:
    // Adds no --banco, unlike a helper bound to one file: these tests either name the file
    // themselves or rely on the last one used.
    CliRun Vela(const QStringList &arguments) { return RunVela(home, arguments); }
};

}  // namespace

TEST_F(BancoCommands, CreateThenInfoShowsTheUpgradedFile)
{
    const QString path = home.Path(QStringLiteral("x.sipd"));
    // ASSERT, because without the file the later checks would just repeat the same failure.
    const CliRun created = Vela({QStringLiteral("banco"), QStringLiteral("criar"), path});
    ASSERT_EQ(created.status, 0) << created.err.toStdString();

    const CliRun info = Vela({QStringLiteral("--json"), QStringLiteral("banco"), QStringLiteral("info"), path});
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(info.out.toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("versao")).toString(), QStringLiteral("1.2.5.0"));
    EXPECT_EQ(json.value(QStringLiteral("appKey")).toString(), QStringLiteral("vela"));
    // Row counts by table name. A table listed twice would take one entry, so the size checked
    // below counts distinct names.
    QMap<QString, int> rows;
    for (const QJsonValue &table : json.value(QStringLiteral("tabelas")).toArray())
        rows.insert(table[QStringLiteral("tabela")].toString(), table[QStringLiteral("registros")].toInt());
    EXPECT_EQ(rows.size(), 18);
    // value() gives 0 for a name that is not there, so these checks fail for a missing table as
    // well as for a wrong count.
    EXPECT_EQ(rows.value(QStringLiteral("TB_ITEM")), 124);
    EXPECT_EQ(rows.value(QStringLiteral("TB_ASSISTENCIAL")), 124);
    EXPECT_EQ(rows.value(QStringLiteral("TB_UF")), 28);
    EXPECT_TRUE(rows.contains(QStringLiteral("VERSAO")));

    // The same file again without --json: the text form must carry the same version and key.
    const CliRun text = Vela({QStringLiteral("banco"), QStringLiteral("info"), path});
    EXPECT_TRUE(text.out.contains(QStringLiteral("Versão: 1.2.5.0"))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("APPKEY: vela")));

    // Without a file, the last one used (remembered in the settings file).
    const CliRun last = Vela({QStringLiteral("banco"), QStringLiteral("info")});
    EXPECT_EQ(last.status, 0);
    EXPECT_TRUE(last.out.contains(path)) << last.out.toStdString();
}

// A command given another file works on it and leaves the last data file as it was: the next
// command without a file, and the desktop, still open the one the person chose.
TEST_F(BancoCommands, ACommandOnAnotherFileLeavesTheLastDataFileAsItWas)
{
    // The order of creation matters: `banco criar` makes its file the last one used, so
    // `escolhido`, created second, is the one remembered.
    const QString outro = home.Path(QStringLiteral("outro.sipd"));
    const QString escolhido = home.Path(QStringLiteral("escolhido.sipd"));
    ASSERT_EQ(Vela({QStringLiteral("banco"), QStringLiteral("criar"), outro}).status, 0);
    ASSERT_EQ(Vela({QStringLiteral("banco"), QStringLiteral("criar"), escolhido}).status, 0);
    const QString ini = home.Path(QStringLiteral("vela.ini"));
    // Builds a new QSettings at each call, so the value is read as the `vela` processes left it
    // and not from an object made earlier.
    const auto ultimo = [&] {
        return QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Database/Database")).toString().toStdString();
    };
    // The starting point of the test: if creating did not set the value, finding it unchanged
    // later would mean nothing.
    ASSERT_EQ(ultimo(), escolhido.toStdString());

    // Covers both ways of naming another file, as the command's own argument and through the
    // global --banco, with commands that read and one that upgrades.
    const QList<QStringList> commands = {
        {QStringLiteral("banco"), QStringLiteral("info"), outro},
        {QStringLiteral("banco"), QStringLiteral("atualizar"), outro},
        {QStringLiteral("--banco"), outro, QStringLiteral("operadora"), QStringLiteral("listar")},
        {QStringLiteral("--banco"), outro, QStringLiteral("opcoes")},
    };
    for (const QStringList &command : commands) {
        const CliRun run = Vela(command);
        EXPECT_EQ(run.status, 0) << command.join(QLatin1Char(' ')).toStdString() << ": " << run.err.toStdString();
        // Checked after each command and not once at the end, so that the failure names the
        // command that changed the setting.
        EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Database/Database")).toString(), escolhido)
            << command.join(QLatin1Char(' ')).toStdString();
    }
    // The same rule seen from the user's side: a command without a file still opens the chosen
    // one.
    const CliRun last = Vela({QStringLiteral("banco"), QStringLiteral("info")});
    EXPECT_TRUE(last.out.contains(escolhido)) << last.out.toStdString();
}

TEST_F(BancoCommands, CreateAsksBeforeReplacing)
{
    const QString path = home.Path(QStringLiteral("x.sipd"));
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Not a database at all: the question depends on the file being there, not on what it holds.
    existing.write("dados antigos");
    existing.close();
    const CliRun refused = Vela({QStringLiteral("banco"), QStringLiteral("criar"), path});
    // The question is not answered, so the command ends with status 1 and prints it on standard
    // error. --substituir, used further down, is the way to say yes beforehand.
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(
        refused.err.contains(QStringLiteral("O arquivo \"") + path + QStringLiteral("\" já existe. Substitui ?")));
    // The refusal must come before the file is opened for writing, or the old content would
    // already be gone.
    EXPECT_EQ(FileBytes(path), QByteArray("dados antigos"));
    const CliRun replaced =
        Vela({QStringLiteral("banco"), QStringLiteral("criar"), path, QStringLiteral("--substituir")});
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
    // Shows only that the old content was replaced; that a created file is usable is checked by
    // the test of create and info.
    EXPECT_NE(FileBytes(path), QByteArray("dados antigos"));
}

TEST_F(BancoCommands, BadFilesAreRefusedAndLeftUnchanged)
{
    // A folder carrying the name of a data file: the path exists, but cannot be opened as a file.
    QDir().mkpath(home.Path(QStringLiteral("pasta.sipd")));
    QFile text(home.Path(QStringLiteral("texto.sipd")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("CONTRATACAO;SEGMENTACAO;ITEM\n1;1;exames\n");
    text.close();
    QFile binary(home.Path(QStringLiteral("aleatorio.sipd")));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // 64 KiB of random bytes, different at each run, for a file of plausible size that is no
    // database.
    QByteArray noise(64 * 1024, '\0');
    for (char &byte : noise)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    binary.write(noise);
    binary.close();
    // A real Firebird database without the application's tables, so the engine opens it and the
    // refusal has to come from the program's own check.
    const QString foreign = home.Path(QStringLiteral("outro.sipd"));
    db::CreateFirebirdDatabase(foreign, QStringLiteral("SYSDBA"), QString());

    // The status tells the two kinds of refusal apart: 3 when the file cannot be opened as a
    // database, 1 when it opens but belongs to something else.
    const struct {
        QString path;
        int status;
        const char *message;
    } cases[] = {
        {home.Path(QStringLiteral("nao-existe.sipd")), 3, "Não foi possível abrir o Banco de Dados"},
        {home.Path(QStringLiteral("pasta.sipd")), 3, "Não foi possível abrir o Banco de Dados"},
        {text.fileName(), 3, "Não foi possível abrir o Banco de Dados"},
        {binary.fileName(), 3, "Não foi possível abrir o Banco de Dados"},
        {foreign, 1, "O banco de dados não pertence ao aplicativo."},
    };
    for (const auto &c : cases) {
        // Read once for both commands, so the comparison after them covers `info` and `atualizar`
        // together.
        const QByteArray before = FileBytes(c.path);
        for (const QString &command : {QStringLiteral("info"), QStringLiteral("atualizar")}) {
            const CliRun run = Vela({QStringLiteral("banco"), command, c.path});
            EXPECT_EQ(run.status, c.status) << c.path.toStdString() << " " << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        }
        // The foreign file is attached to before it is refused (the engine rewrites its header page,
        // nothing else); the others stay as they were.
        if (c.path != foreign) {
            EXPECT_EQ(FileBytes(c.path), before) << c.path.toStdString();
        }
    }
    // Trying to open a missing file must not create it as a side effect.
    EXPECT_FALSE(QFileInfo::exists(home.Path(QStringLiteral("nao-existe.sipd"))));
}

TEST_F(BancoCommands, AFileHeldOpenByAnotherProcessIsRefused)
{
    // The other process is this test itself: it opens the data file and keeps it open while `vela`
    // runs.
    const QString path = OpenFreshDataFile(QStringLiteral("aberto.sipd"));
    const CliRun run = Vela({QStringLiteral("banco"), QStringLiteral("info"), path});
    EXPECT_EQ(run.status, 3);
    // The message must be the first thing on standard error and must name the full path.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("O banco de dados \"") + path +
                                   QStringLiteral("\" está em uso por outro programa")))
        << run.err.toStdString();
}

TEST_F(BancoCommands, SaveAsRefusesTheSameNameAndCopiesOtherwise)
{
    const QString path = home.Path(QStringLiteral("empresa.sipd"));
    ASSERT_EQ(Vela({QStringLiteral("banco"), QStringLiteral("criar"), path}).status, 0);
    // The target is in another folder and differs in case, so the paths are not equal:
    // "b/Empresa.sipd" clashes with "empresa.sipd" by file name alone, ignoring case.
    QDir().mkpath(home.Path(QStringLiteral("b")));
    const CliRun same = Vela({QStringLiteral("--banco"), path, QStringLiteral("banco"), QStringLiteral("salvar-como"),
                              home.Path(QStringLiteral("b/Empresa.sipd"))});
    EXPECT_EQ(same.status, 1);
    EXPECT_TRUE(same.err.contains(
        QStringLiteral("Não é possível salvar o banco de dados pois já existe um salvo com o mesmo nome")));
    // The name is given without an extension; the checks below expect the copy as "b/copia.sipd".
    const CliRun copy = Vela({QStringLiteral("--banco"), path, QStringLiteral("banco"), QStringLiteral("salvar-como"),
                              home.Path(QStringLiteral("b/copia"))});
    EXPECT_EQ(copy.status, 0) << copy.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.Path(QStringLiteral("b/copia.sipd"))));
    // The copy is now the last file used.
    const CliRun info = Vela({QStringLiteral("banco"), QStringLiteral("info")});
    // Asked without a file, so the path shown is the remembered one. This differs from commands
    // that merely work on another file, which leave it alone.
    EXPECT_TRUE(info.out.contains(home.Path(QStringLiteral("b/copia.sipd")))) << info.out.toStdString();
}

TEST_F(BancoCommands, WrongUsage)
{
    // Status 2 stands for a command line that cannot be run: nothing given, a required file
    // missing, an unknown command, an unknown option. The last line is the contrast, since asking
    // for help is correct usage and ends with 0.
    EXPECT_EQ(Vela({}).status, 2);
    EXPECT_EQ(Vela({QStringLiteral("banco"), QStringLiteral("criar")}).status, 2);
    EXPECT_EQ(Vela({QStringLiteral("nada")}).status, 2);
    EXPECT_EQ(Vela({QStringLiteral("banco"), QStringLiteral("info"), QStringLiteral("--xyz")}).status, 2);
    EXPECT_EQ(Vela({QStringLiteral("--ajuda")}).status, 0);
}
