// Runs killed at a point the test chooses (SIGKILL, as a crash or a power cut): the next
// opening of the data file removes what they left, the folder then holds only the data file
// and its outputs, a generated file and its send record appear together, and the tools a run
// started die with it. A Ctrl-C just before an import commits still undoes it.
#include "RegistroDeTeste.h"
#include "VelaPausado.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>

using namespace Qt::StringLiterals;
using vela::test::CliRun;

namespace {

class Interrupcoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataFile = vela::test::CriarBancoComRegistro(home);
        saida = home.Path(u"saida"_s);
        QDir().mkpath(saida);
    }

    CliRun Vela(const QStringList &arguments)
    {
        return vela::test::RunVela(home, vela::test::ComBanco(dataFile, arguments));
    }

    static QStringList Pasta(const QString &path)
    {
        return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The sequence number inside each generated file of the output folder.
    QStringList Sequenciais() const
    {
        QStringList numeros;
        static const QRegularExpression tag(u"<sequencialTransacao>(\\d+)</sequencialTransacao>"_s);
        for (const QString &name : QDir(saida).entryList({u"*.xsip"_s}, QDir::Files, QDir::Name))
            numeros << tag.match(QString::fromLatin1(vela::test::FileBytes(QDir(saida).filePath(name)))).captured(1);
        return numeros;
    }

    QStringList Gerar() const { return {u"gerar-xml"_s, u"--pasta"_s, saida, u"--sem-validar"_s}; }

    vela::test::TempHome home;
    QString dataFile;
    QString saida;
};

// Running (a zombie waiting for its parent to reap it counts as ended).
// Generated files are named to the second: the next one waits for a new second.
void ProximoSegundo()
{
    const qint64 agora = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == agora)
        QThread::msleep(20);
}

bool ProcessoVivo(pid_t pid)
{
    QFile stat(u"/proc/"_s + QString::number(pid) + u"/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype fim = text.lastIndexOf(')');
    return fim >= 0 && fim + 2 < text.size() && text.at(fim + 2) != 'Z';
}

}  // namespace

TEST_F(Interrupcoes, WorkFilesOfAKilledRunGoAtTheNextOpening)
{
    ASSERT_EQ(Vela({u"backup"_s, u"--saida"_s, home.Path(u"copia.sipk"_s)}).status, 0);
    const QStringList limpa = Pasta(home.Dir().path());
    const struct {
        QString etapa;
        QStringList comando;
        QString sobra;  // what the killed run leaves beside the data file
    } casos[] = {
        {u"restaurar-substituir"_s,
         {u"restaurar"_s, home.Path(u"copia.sipk"_s), u"--confirmar"_s},
         u"^\\.vela-restore-dados\\.sipd-\\w{6}$"_s},
        {u"reparar-substituir"_s,
         {u"manutencao"_s, u"reparar"_s, dataFile, u"--confirmar"_s},
         u"^\\.vela-repair-dados\\.sipd-\\w{6}\\.sipd$"_s},
        {u"compactar-copiado"_s,
         {u"manutencao"_s, u"compactar"_s, dataFile, u"--confirmar"_s},
         u"^\\.vela-compact-dados\\.sipd-\\w{6}\\.bk$"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.etapa.toStdString());
        vela::test::VelaPausado run(home, c.etapa, vela::test::ComBanco(dataFile, c.comando));
        ASSERT_TRUE(run.Parado()) << run.Resultado().err.toStdString();
        run.Matar();
        EXPECT_FALSE(Pasta(home.Dir().path()).filter(QRegularExpression(c.sobra)).isEmpty())
            << Pasta(home.Dir().path()).join(u' ').toStdString();

        const CliRun aberto = Vela({u"banco"_s, u"info"_s});
        EXPECT_EQ(aberto.status, 0) << aberto.err.toStdString();
        EXPECT_TRUE(aberto.err.contains(u"Removido o arquivo de trabalho de uma operação interrompida"_s))
            << aberto.err.toStdString();
        EXPECT_EQ(Pasta(home.Dir().path()), limpa);
    }
}

// Ctrl-C once every row and total is written, just before the import commits: the import is
// still undone, as the message says.
TEST_F(Interrupcoes, CtrlCBeforeTheImportCommitsLeavesTheMovementAsItWas)
{
    const QStringList itens{u"itens"_s, u"--contratacao"_s, u"1"_s, u"--segmentacao"_s, u"1"_s};
    const QString primeiro = home.Path(u"primeiro.csv"_s);
    const QString segundo = home.Path(u"segundo.csv"_s);
    for (const auto &[arquivo, linha] : {std::pair{primeiro, "1;1;angiologia;SP;201402;7;0;0\r\n"},
                                         std::pair{segundo, "1;1;angiologia;SP;201403;9;0;0\r\n"}}) {
        QFile file(arquivo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(linha);
    }
    ASSERT_EQ(Vela({u"importar"_s, primeiro}).status, 0);
    const CliRun antes = Vela(itens);
    ASSERT_TRUE(antes.out.contains(u"Angiologia"_s)) << antes.out.toStdString();

    vela::test::VelaPausado run(home, u"importar-gravar"_s, vela::test::ComBanco(dataFile, {u"importar"_s, segundo}));
    ASSERT_TRUE(run.Parado()) << run.Resultado().err.toStdString();
    run.Sinal(SIGINT);
    const CliRun cancelado = run.Continuar();
    EXPECT_EQ(cancelado.status, 1) << cancelado.err.toStdString();
    EXPECT_TRUE(cancelado.err.contains(u"O Processo de importação foi Cancelado !"_s)) << cancelado.err.toStdString();
    EXPECT_EQ(Vela(itens).out, antes.out);
}

TEST_F(Interrupcoes, AGeneratedFileAndItsSendAppearTogether)
{
    // Killed after the send was recorded: the next generation puts the file in place and
    // takes the next number.
    {
        vela::test::VelaPausado run(home, u"gerar-xml-renomear"_s, vela::test::ComBanco(dataFile, Gerar()));
        ASSERT_TRUE(run.Parado()) << run.Resultado().err.toStdString();
        run.Matar();
    }
    ASSERT_EQ(QDir(saida).entryList({u"*.xsip.tmp"_s}, QDir::Files).size(), 1);
    ProximoSegundo();
    const CliRun segunda = Vela(Gerar());
    ASSERT_EQ(segunda.status, 0) << segunda.err.toStdString();
    EXPECT_TRUE(segunda.err.contains(u"de uma geração interrompida foi concluído"_s)) << segunda.err.toStdString();
    EXPECT_EQ(Sequenciais(), (QStringList{u"1"_s, u"2"_s}));

    // Killed before the send was recorded: its file goes and the number stays free.
    ProximoSegundo();
    {
        vela::test::VelaPausado run(home, u"gerar-xml-registrar"_s, vela::test::ComBanco(dataFile, Gerar()));
        ASSERT_TRUE(run.Parado()) << run.Resultado().err.toStdString();
        run.Matar();
    }
    const CliRun aberto = Vela({u"banco"_s, u"info"_s});
    EXPECT_TRUE(aberto.err.contains(u"(o envio não foi registrado)"_s)) << aberto.err.toStdString();
    EXPECT_EQ(Pasta(saida).filter(u".tmp"_s), QStringList());
    ProximoSegundo();
    ASSERT_EQ(Vela(Gerar()).status, 0);
    EXPECT_EQ(Sequenciais(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}

// A generation killed before its send, into a folder the data file names nowhere else (its first
// generation there): the next opening of the data file removes its temporary file, and nothing
// stays recorded.
TEST_F(Interrupcoes, TheNextOpeningRemovesWhatAKilledGenerationWrote)
{
    for (const QString &etapa : {u"gerar-xml-registrar"_s, u"gerar-xml-iniciar"_s}) {
        SCOPED_TRACE(etapa.toStdString());
        const QString outra = home.Path(u"outra-"_s + etapa);
        QDir().mkpath(outra);
        {
            vela::test::VelaPausado run(
                home, etapa, vela::test::ComBanco(dataFile, {u"gerar-xml"_s, u"--pasta"_s, outra, u"--sem-validar"_s}));
            ASSERT_TRUE(run.Parado()) << run.Resultado().err.toStdString();
            run.Matar();
        }
        ASSERT_EQ(Pasta(outra).filter(u".xsip.tmp"_s).size(), 1) << Pasta(outra).join(u' ').toStdString();
        const CliRun aberto = Vela({u"banco"_s, u"info"_s});
        EXPECT_EQ(aberto.status, 0) << aberto.err.toStdString();
        EXPECT_TRUE(aberto.err.contains(u"(o envio não foi registrado)"_s)) << aberto.err.toStdString();
        EXPECT_EQ(Pasta(outra), QStringList());
        // Settled once: the next opening has nothing to say.
        EXPECT_FALSE(Vela({u"banco"_s, u"info"_s}).err.contains(u"temporário"_s));
    }
    ProximoSegundo();
    ASSERT_EQ(Vela(Gerar()).status, 0);
    EXPECT_EQ(Sequenciais(), QStringList{u"1"_s});
}

// Ctrl-C at each step of a generation: until the send is committed it cancels (no file, no send,
// nothing temporary left); after it the generation completes and says so, the file in place.
TEST_F(Interrupcoes, CtrlCDuringAGenerationCancelsOnlyUntilTheSendIsCommitted)
{
    const auto envios = [this] {
        static const QRegularExpression linha(u"ENVIO\\s+(\\d+)"_s);
        return linha.match(Vela({u"banco"_s, u"info"_s}).out).captured(1).toInt();
    };
    const struct {
        QString etapa;
        bool cancela;
    } casos[] = {
        {u"gerar-xml-iniciar"_s, true},
        {u"gerar-xml-registrar"_s, true},
        {u"gerar-xml-renomear"_s, false},
        {u"gerar-xml-gerado"_s, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.etapa.toStdString());
        ProximoSegundo();
        const int enviosAntes = envios();
        const qsizetype arquivosAntes = Pasta(saida).size();
        vela::test::VelaPausado run(home, c.etapa, vela::test::ComBanco(dataFile, Gerar()));
        ASSERT_TRUE(run.Parado()) << run.Resultado().err.toStdString();
        run.Sinal(SIGINT);
        const CliRun fim = run.Continuar();
        EXPECT_EQ(Pasta(saida).filter(u".tmp"_s), QStringList());
        if (c.cancela) {
            EXPECT_EQ(fim.status, 1) << fim.err.toStdString();
            EXPECT_TRUE(fim.err.contains(u"O arquivo não foi gerado."_s)) << fim.err.toStdString();
            EXPECT_EQ(Pasta(saida).size(), arquivosAntes);
            EXPECT_EQ(envios(), enviosAntes);
        } else {
            EXPECT_EQ(fim.status, 0) << fim.err.toStdString();
            EXPECT_TRUE(fim.out.contains(u"O arquivo foi gerado com sucesso !"_s)) << fim.out.toStdString();
            EXPECT_FALSE(fim.err.contains(u"cancelada"_s)) << fim.err.toStdString();
            EXPECT_EQ(Pasta(saida).size(), arquivosAntes + 1);
            EXPECT_EQ(envios(), enviosAntes + 1);
        }
    }
    EXPECT_EQ(Sequenciais(), (QStringList{u"1"_s, u"2"_s}));
}

// Commands that cannot stop half-way: a Ctrl-C once they have committed lets them end and report
// what they did.
TEST_F(Interrupcoes, CtrlCAfterTheCommitOfACommandThatCannotStopIsReported)
{
    const struct {
        QString etapa;
        QStringList comando;
        QString mensagem;
    } casos[] = {
        {u"operadora-alterada"_s,
         {u"operadora"_s, u"alterar"_s, u"--beneficiarios"_s, u"2000"_s, u"--confirmar"_s},
         u"Operadora e Trimestre alterados"_s},
        {u"excluir-movimento-excluido"_s,
         {u"excluir-movimento"_s, u"--confirmar"_s},
         u"Todos os apontamentos para o trimestre"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.etapa.toStdString());
        vela::test::VelaPausado run(home, c.etapa, vela::test::ComBanco(dataFile, c.comando));
        ASSERT_TRUE(run.Parado()) << run.Resultado().err.toStdString();
        run.Sinal(SIGINT);
        const CliRun fim = run.Continuar();
        EXPECT_EQ(fim.status, 0) << fim.err.toStdString();
        EXPECT_TRUE(fim.out.contains(c.mensagem)) << fim.out.toStdString() << fim.err.toStdString();
    }
}

TEST_F(Interrupcoes, ToolsDieWithTheProgram)
{
    // A stand-in for gbak that reports its process and waits.
    const QString ferramentas = home.Path(u"ferramentas"_s);
    QDir().mkpath(ferramentas);
    const QString pidFile = home.Path(u"gbak.pid"_s);
    QFile gbak(QDir(ferramentas).filePath(u"gbak"_s));
    ASSERT_TRUE(gbak.open(QIODevice::WriteOnly));
    gbak.write("#!/bin/sh\necho $$ > \"" + QFile::encodeName(pidFile) + ".tmp\"\nmv \"" + QFile::encodeName(pidFile) +
               ".tmp\" \"" + QFile::encodeName(pidFile) + "\"\nexec sleep 60\n");
    gbak.close();
    gbak.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess vela;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"VELA_HOME"_s, home.Dir().path());
    environment.insert(u"VELA_FIREBIRD_TOOLS"_s, ferramentas);
    vela.setProcessEnvironment(environment);
    vela.start(vela::test::VelaProgram(),
               vela::test::ComBanco(dataFile, {u"manutencao"_s, u"compactar"_s, dataFile, u"--confirmar"_s}));
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(pidFile) && timer.elapsed() < 60000 && !vela.waitForFinished(20)) {
    }
    ASSERT_TRUE(QFile::exists(pidFile)) << vela.readAllStandardError().toStdString();
    const pid_t tool = static_cast<pid_t>(vela::test::FileBytes(pidFile).trimmed().toLongLong());
    ASSERT_GT(tool, 0);
    ASSERT_TRUE(ProcessoVivo(tool));
    ::kill(static_cast<pid_t>(vela.processId()), SIGKILL);
    vela.waitForFinished(10000);
    timer.restart();
    while (ProcessoVivo(tool) && timer.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_FALSE(ProcessoVivo(tool));
}
