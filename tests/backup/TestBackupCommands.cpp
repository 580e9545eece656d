// The backup, restore and maintenance commands of `vela`, run as a user would run them.
#include "common/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using vela::test::CliRun;
using vela::test::FileBytes;

namespace {

// Gives each test its own home and a data file created through the program itself, so the commands
// meet the same kind of file a user would have.
class BackupCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataFile = home.Path(u"dados.sipd"_s);
        // A failure here is fatal in SetUp, so the test body is skipped instead of running against
        // a file that was never created.
        ASSERT_EQ(Vela({u"banco"_s, u"criar"_s, dataFile, u"--silencioso"_s}).status, 0);
    }

    // Puts the data file and operator options in front of the given arguments. It reads dataFile,
    // so that member has to be set before the first call, as SetUp does.
    vela::test::CliRun Vela(const QStringList &arguments)
    {
        return vela::test::RunVela(home,
                                   QStringList{u"--banco"_s, dataFile, u"--operadora"_s, u"123456"_s} + arguments);
    }

    vela::test::TempHome home;
    QString dataFile;
};

}  // namespace

TEST_F(BackupCommands, BackupRestoreAndTheirRefusals)
{
    const QString backup = home.Path(u"copia.sipk"_s);
    const CliRun made = Vela({u"backup"_s, u"--saida"_s, backup});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.startsWith(u"O Arquivo de backup foi gerado com sucesso\nNome do arquivo de Origem: "_s +
                                    dataFile + u" ("_s))
        << made.out.toStdString();

    // No configuration command has run yet, so the folder and date read here were stored by the
    // backup command. The reminder stays off, because making a backup does not switch it on.
    const CliRun config = Vela({u"--json"_s, u"backup-config"_s});
    ASSERT_EQ(config.status, 0) << config.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(config.out.toUtf8()).object();
    EXPECT_EQ(json.value(u"pasta"_s).toString(), home.Dir().path());
    EXPECT_FALSE(json.value(u"ultimoBackupData"_s).toString().isEmpty());
    EXPECT_FALSE(json.value(u"automatico"_s).toBool());

    QFile damaged(home.Path(u"danificado.sipk"_s));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The first 20000 bytes of a real backup start as a valid stream and break off, so the error
    // arises while unpacking. Closing the file flushes the bytes before the command reads them.
    damaged.write(FileBytes(backup).left(20000));
    damaged.close();
    // Status 1 marks a request turned down by a rule, such as a missing --confirmar, a wrong
    // extension or zero days. Status 3 marks a file that is absent or cannot be unpacked. A folder
    // given to reparar exists, so it counts as a refusal (1), while a missing path for compactar
    // is a failure (3).
    const struct {
        QStringList arguments;
        int status;
        QString err;
        bool opensTheFile;  // opening rewrites the engine's header page
    } refusals[] = {
        {{u"restaurar"_s, backup}, 1, u"(use --confirmar para restaurar)"_s, false},
        {{u"restaurar"_s, damaged.fileName(), u"--confirmar"_s},
         3,
         u"Erro ao Restaurar Backup: Não foi possível descompactar o arquivo \""_s + damaged.fileName(),
         false},
        // A missing file is a failure (3), as for every command that reads one.
        {{u"restaurar"_s, home.Path(u"falta.sipk"_s), u"--confirmar"_s}, 3, u"Arquivo inexistente: "_s, false},
        {{u"manutencao"_s, u"compactar"_s, home.Path(u"falta.sipd"_s), u"--confirmar"_s},
         3,
         u"O banco de dados informado é inválido."_s,
         false},
        {{u"manutencao"_s, u"reparar"_s, home.Dir().path(), u"--confirmar"_s},
         1,
         u"O banco de dados informado é inválido."_s,
         false},
        {{u"backup"_s, u"--saida"_s, home.Path(u"copia.zip"_s)}, 1, u"Extensão inválida: "_s, true},
        {{u"backup-config"_s, u"--automatico"_s, u"0"_s},
         1,
         u"Quantidade de Dias Inválido: A quantidade de Dias deve ser maior que zero"_s,
         true},
        {{u"manutencao"_s, u"compactar"_s, dataFile},
         1,
         u"Compactar Banco: Para compactar o banco atual é necessário fechar o banco de dados"_s,
         false},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The snapshot is taken anew for each case, since the cases that open the file may change
        // its header page and one early copy would no longer match.
        const QByteArray before = FileBytes(dataFile);
        const CliRun run = Vela(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
        if (!c.opensTheFile) {
            EXPECT_EQ(FileBytes(dataFile), before);
        }
    }

    // Runs after the refusals with the backup from the start, which shows that none of them
    // spoiled it and that the first one lacked only --confirmar.
    const CliRun restored = Vela({u"restaurar"_s, backup, u"--confirmar"_s});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.startsWith(u"O arquivo de backup foi restaurado com sucesso."_s));
}

TEST_F(BackupCommands, ScheduleFromTheCommandLine)
{
    const CliRun on = Vela({u"backup-config"_s, u"--automatico"_s, u"7"_s, u"--pasta"_s, home.Dir().path()});
    ASSERT_EQ(on.status, 0) << on.err.toStdString();
    EXPECT_TRUE(on.out.contains(u"Executar o Backup automaticamenete a cada 7 dia(s)"_s)) << on.out.toStdString();
    const CliRun off = Vela({u"backup-config"_s, u"--desligar"_s});
    ASSERT_EQ(off.status, 0) << off.err.toStdString();
    // Expecting the line break right after the label proves that the scheduled date was cleared.
    EXPECT_TRUE(off.out.contains(u"Data Prevista: \n"_s)) << off.out.toStdString();
    // Switching on and off in one call contradicts itself and ends with status 2, apart from the 1
    // and 3 used for refusals and failures.
    EXPECT_EQ(Vela({u"backup-config"_s, u"--automatico"_s, u"3"_s, u"--desligar"_s}).status, 2);
}
