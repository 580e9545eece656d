// A data file that another process has open is never replaced, repaired, compacted or
// copied under it: each such command is refused with the in-use message and exit 3, the
// file keeps its bytes, and the other process's committed rows survive.
#include "RegistroDeTeste.h"
#include "VelaPausado.h"

#include "db/BancoServidor.h"
#include "db/UsoExclusivo.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using vela::test::CliRun;
using vela::test::FileBytes;

namespace {

// Gives each test its own home with a registered data file and a two-line movement file ready to
// import. No connection is kept open here by the fixture's own code; the tests decide who holds
// the file.
class ArquivoEmUso : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataFile = vela::test::CriarBancoComRegistro(home);
        movimento = home.Path(u"movimento.txt"_s);
        QFile file(movimento);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two lines for the same item, in different states and quarters of occurrence, so that the
        // import commits at least two rows for the final count to find.
        file.write("1;1;consultasMedicasAmb;SP;201401;10;5;1.234,56\n1;1;consultasMedicasAmb;RJ;201402;7;5;10,00\n");
    }

    CliRun Vela(const QStringList &arguments)
    {
        // --banco is a global option and therefore goes before the command; the tests pass just
        // the command and its arguments.
        return vela::test::RunVela(home, QStringList{u"--banco"_s, dataFile} + arguments);
    }

    // Asks `vela` for the row count instead of opening the file here, so it works only once no
    // other process holds it. The result is -1 when the table is not listed, which cannot be
    // mistaken for an empty table.
    qint64 LinhasDeMovimento()
    {
        const CliRun info = Vela({u"--json"_s, u"banco"_s, u"info"_s});
        EXPECT_EQ(info.status, 0) << info.err.toStdString();
        for (const QJsonValue &table : QJsonDocument::fromJson(info.out.toUtf8())[u"tabelas"_s].toArray()) {
            if (table[u"tabela"_s].toString().compare(u"ASSISTENCIAL_UF"_s, Qt::CaseInsensitive) == 0)
                return table[u"registros"_s].toInteger();
        }
        return -1;
    }

    // Hidden files are included so that a temporary or lock file left behind by a refused command
    // shows up; sorting by name makes two listings comparable.
    QStringList Pasta() const { return QDir(home.Dir().path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    vela::test::TempHome home;
    QString dataFile;
    QString movimento;
};

}  // namespace

TEST_F(ArquivoEmUso, NothingReplacesAFileAnotherProcessHasOpen)
{
    // Made while the file is still free, so that `restaurar` below has a real backup to work with
    // and its refusal can come from the open file.
    const QString backup = home.Path(u"antes.sipk"_s);
    ASSERT_EQ(Vela({u"backup"_s, u"--saida"_s, backup}).status, 0);

    // The import has committed its rows and still has the data file open.
    vela::test::VelaPausado importacao(home, u"importar-gravado"_s,
                                       {u"--banco"_s, dataFile, u"--operadora"_s, u"999997"_s, u"--trimestre"_s,
                                        u"2014/04"_s, u"importar"_s, movimento});
    // The refusals below prove something only while the import holds the file, so the test stops
    // if it is not at its pause.
    ASSERT_TRUE(importacao.Parado()) << importacao.Resultado().err.toStdString();

    // Only the first line of the message, up to the first CR LF, is looked for in the commands'
    // standard error.
    const QString emUso = vela::MensagemArquivoEmUso(dataFile).section(u"\r\n"_s, 0, 0);
    // The list mixes commands that would replace the file, ones that would copy it and one that
    // just reads it. The two copies have names of their own, so a partly written one would be seen
    // in the folder listing.
    const QStringList commands[] = {
        {u"restaurar"_s, backup, u"--confirmar"_s},
        {u"manutencao"_s, u"reparar"_s, dataFile, u"--confirmar"_s},
        {u"manutencao"_s, u"compactar"_s, dataFile, u"--confirmar"_s},
        {u"banco"_s, u"criar"_s, dataFile, u"--substituir"_s},
        {u"banco"_s, u"salvar-como"_s, home.Path(u"copia.sipd"_s)},
        {u"backup"_s, u"--saida"_s, home.Path(u"durante.sipk"_s)},
        {u"banco"_s, u"info"_s},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        // Taken again before each command, so that a change is blamed on the command that made it.
        const QByteArray bytes = FileBytes(dataFile);
        const QStringList folder = Pasta();
        const CliRun run = Vela(command);
        EXPECT_EQ(run.status, 3);
        EXPECT_TRUE(run.err.contains(emUso)) << run.err.toStdString();
        EXPECT_EQ(FileBytes(dataFile), bytes);
        EXPECT_EQ(Pasta(), folder);
    }

    // Lets the import run to its end and release the file, which the row count after it needs.
    const CliRun fim = importacao.Continuar();
    EXPECT_EQ(fim.status, 0) << fim.err.toStdString();
    // The import's own rows plus the totalising ancestors the recalculation made for them.
    EXPECT_GE(LinhasDeMovimento(), 2);
}

TEST_F(ArquivoEmUso, TheLockIsTheEnginesAndChangesNothing)
{
    const QByteArray bytes = FileBytes(dataFile);
    {
        // The inner block ends the holder's life before the bytes are compared.
        vela::TUsoExclusivo primeiro(dataFile);
        EXPECT_TRUE(primeiro.Anexado());
        // A second holder, in this process or another, is refused while the first holds it.
        EXPECT_THROW(vela::TUsoExclusivo segundo(dataFile), vela::ArquivoEmUsoError);
        const CliRun aberto = Vela({u"banco"_s, u"info"_s});
        EXPECT_EQ(aberto.status, 3);
        EXPECT_TRUE(aberto.err.contains(u"está em uso por outro programa"_s)) << aberto.err.toStdString();
        // Releasing by hand, before the object goes out of scope, must be enough to make the file
        // free again.
        primeiro.Liberar();
        EXPECT_NO_THROW(vela::GarantirArquivoLivre(dataFile));
    }
    EXPECT_EQ(FileBytes(dataFile), bytes);

    // A missing file is no error for the holder: it is constructed without throwing and simply
    // reports that it is attached to nothing.
    vela::TUsoExclusivo ausente(home.Path(u"nao-existe.sipd"_s));
    EXPECT_FALSE(ausente.Anexado());
}

TEST(ArquivoEmUsoTexto, MessageAndPaths)
{
    const QString message = vela::MensagemArquivoEmUso(u"/dados/vela.sipd"_s);
    EXPECT_TRUE(message.startsWith(u"O banco de dados \"/dados/vela.sipd\" está em uso por outro programa"_s));
    EXPECT_TRUE(message.contains(u"servidor Firebird"_s));
    // Both engine messages begin with "I/O error during", so that beginning alone must not be
    // taken for a file in use: the first text counts as one, the second, about a missing file,
    // does not.
    EXPECT_TRUE(vela::MensagemIndicaArquivoEmUso(
        u"I/O error during \"lock\" operation for file \"/d/a.sipd\" - Database already opened with engine "
        "instance, incompatible with current"_s));
    EXPECT_FALSE(vela::MensagemIndicaArquivoEmUso(u"I/O error during \"open\" operation - No such file"_s));
    // A colon by itself does not make a server path. "localhost:/srv/..." and the form with a port
    // have a host before it, while the single letter of "C:/dados/..." is a drive.
    const struct {
        QString path;
        bool servidor;
    } paths[] = {{u"/home/u/vela.sipd"_s, false},
                 {u"localhost:/srv/vela.sipd"_s, true},
                 {u"db.example/3051:/srv/vela.sipd"_s, true},
                 {u"C:/dados/vela.sipd"_s, false},
                 {u"relativo/vela.sipd"_s, false}};
    for (const auto &c : paths)
        EXPECT_EQ(vela::EhCaminhoServidor(c.path), c.servidor) << c.path.toStdString();
}
