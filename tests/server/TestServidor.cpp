// Data files on a Firebird server, worked on through `vela` the way several users of one
// operator would: the whole quarter, two processes at once, the desktop's open, failures.
#include "server/ServidorDaSuite.h"

#include "BenchFile.h"
#include "cli/VelaPausado.h"
#include "common/TestSupport.h"
#include "db/KRMain.h"
#include "db/Sessao.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

using namespace vela;
using namespace vela::test;

namespace {

// The segmentations IncluirOperadora registers: in SNSS, places 1, 3 and 4 hold S and place 2
// holds N, so 2 is not listed.
const QStringList kSegmentacoes{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")};

// Adds a fresh home folder and the engine password to the suite's shared server. The server and
// its data folder outlive each test, so every test uses data file names of its own; reusing one
// would meet the file an earlier test left there.
class Servidor : public ServidorDaSuiteTest {
protected:
    void SetUp() override
    {
        ServidorDaSuiteTest::SetUp();
        // The base check ends only its own SetUp when it fails, so this one must look at the
        // result before using servidor, which is null if the server did not start. The base
        // TearDown removes the variable again.
        if (!HasFatalFailure())
            qputenv("VELA_DB_PASSWORD", servidor->Senha().toUtf8());
    }

    CliRun Vela(const QString &banco, const QStringList &arguments)
    {
        return RunVela(home, QStringList{QStringLiteral("--banco"), banco} + arguments);
    }

    // Creates the data file and registers the small profile's operator and quarter in it.
    void CriarComOperadora(const QString &banco)
    {
        const CliRun criado = RunVela(home, {QStringLiteral("banco"), QStringLiteral("criar"), banco});
        ASSERT_EQ(criado.status, 0) << criado.err.toStdString();
        const CliRun incluido = Vela(banco, IncluirOperadora(QStringLiteral("OPERADORA DE REFERÊNCIA")));
        ASSERT_EQ(incluido.status, 0) << incluido.err.toStdString();
    }

    // The small profile's movement (national, about 1,000 lines) as an import file.
    QString ArquivoMovimento()
    {
        const QString path = home.Path(QStringLiteral("movimento.txt"));
        const bench::Profile profile = bench::ProfileByName(QStringLiteral("pequeno"));
        // The generator works on a scratch data file, which is open in this process from here
        // until CloseDataFile. The rows are taken in between, and the text file is then written
        // from the rows alone.
        bench::CreateBenchDataFile(home.Path(QStringLiteral("gerador.sipd")), profile);
        const auto rows = bench::GenerateMovement(profile, bench::kOperadora);
        bench::CloseDataFile();
        bench::WriteImportFile(rows, path);
        return path;
    }

    // The item totals of every contract type and segmentation, as `vela itens --json` prints them.
    QString Totais(const QString &banco)
    {
        QJsonArray totais;
        // Nine lists, three types by three segmentations, joined in a fixed order. That order lets
        // callers compare two data files by comparing the resulting text.
        for (const QString &tipo : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            for (const QString &segmentacao : kSegmentacoes) {
                const CliRun itens =
                    Vela(banco, {QStringLiteral("--json"), QStringLiteral("itens"), QStringLiteral("--contratacao"),
                                 tipo, QStringLiteral("--segmentacao"), segmentacao});
                // A fatal assertion cannot be used in a function that returns a value. A failed
                // command is reported here, and output that is not JSON simply adds no items.
                EXPECT_EQ(itens.status, 0) << itens.err.toStdString();
                for (const QJsonValue &item :
                     QJsonDocument::fromJson(itens.out.toUtf8())[QStringLiteral("itens")].toArray())
                    totais.append(item);
            }
        }
        return QString::fromUtf8(QJsonDocument(totais).toJson());
    }

    TempHome home;
};

// The items of every list, as Totais() gathers them.
QJsonArray Itens(const QString &totais) { return QJsonDocument::fromJson(totais.toUtf8()).array(); }

// The items printed by one `vela --json itens`.
QJsonArray ItensDaLista(const QString &out)
{
    return QJsonDocument::fromJson(out.toUtf8())[QStringLiteral("itens")].toArray();
}

// True when some item of the totals has a net expense other than zero.
bool TemDespesa(const QString &totais)
{
    for (const QJsonValue &item : Itens(totais)) {
        // A missing or non-text value becomes an empty string and counts as no expense, as do both
        // spellings of zero.
        const QString despesa = item[QStringLiteral("totalDespesaLiquida")].toString();
        if (!despesa.isEmpty() && despesa != QStringLiteral("0.00") && despesa != QStringLiteral("0"))
            return true;
    }
    return false;
}

}  // namespace

// Runs the same steps on a local file and on the server's and takes the local results as the
// expected ones, so no totals need to be written down here. The server's file then goes through
// XML generation, backup, deletion and restore.
TEST_F(Servidor, WholeQuarterOnTheServerMatchesTheEmbeddedEngine)
{
    const QString movimento = ArquivoMovimento();
    const QString local = home.Path(QStringLiteral("local.sipd"));
    const QString remoto = servidor->Caminho(QStringLiteral("trimestre.sipd"));
    for (const QString &banco : {local, remoto}) {
        CriarComOperadora(banco);
        for (const QStringList &passo :
             {QStringList{QStringLiteral("importar"), movimento}, QStringList{QStringLiteral("recalcular")}}) {
            const CliRun run = Vela(banco, passo);
            ASSERT_EQ(run.status, 0) << passo.join(QLatin1Char(' ')).toStdString() << ": " << run.err.toStdString();
        }
    }
    const QString totais = Totais(remoto);
    // Without this, the comparison below would also pass if neither import had stored any expense.
    EXPECT_TRUE(TemDespesa(totais));
    EXPECT_EQ(totais, Totais(local));

    const CliRun validacaoLocal = Vela(local, {QStringLiteral("--json"), QStringLiteral("validar")});
    const CliRun validacao = Vela(remoto, {QStringLiteral("--json"), QStringLiteral("validar")});
    // The two runs must agree; the status need not be zero, since the validation may have findings
    // to report on this data.
    EXPECT_EQ(validacao.status, validacaoLocal.status) << validacao.err.toStdString();
    EXPECT_EQ(validacao.out, validacaoLocal.out);

    // The submission file, written here from the server's data, passes the file check.
    const QString pasta = home.Path(QStringLiteral("xml"));
    QDir().mkpath(pasta);
    const CliRun gerado =
        Vela(remoto, {QStringLiteral("gerar-xml"), QStringLiteral("--pasta"), pasta, QStringLiteral("--sem-validar")});
    ASSERT_EQ(gerado.status, 0) << gerado.err.toStdString();
    const QStringList arquivos = QDir(pasta).entryList({QStringLiteral("*.xsip")}, QDir::Files);
    // Exactly one file must come out, which also makes first() valid in the next command.
    ASSERT_EQ(arquivos.size(), 1);
    const CliRun conferido = RunVela(
        home, {QStringLiteral("validar-xml"), QDir(pasta).filePath(arquivos.first()), QStringLiteral("--schema"),
               QStringLiteral(VELA_TESTS_SOURCE_DIR) + QStringLiteral("/submission/data/sipV1_02.xsd")});
    EXPECT_EQ(conferido.status, 0) << conferido.out.toStdString() << conferido.err.toStdString();

    // A backup of the server's file restores the server's file, and also into a local one.
    const QString copia = home.Path(QStringLiteral("trimestre.sipk"));
    const CliRun backup = Vela(remoto, {QStringLiteral("backup"), QStringLiteral("--saida"), copia});
    ASSERT_EQ(backup.status, 0) << backup.err.toStdString();
    // The movement is deleted and its absence checked first, so that the equal totals afterwards
    // can only come from the restore.
    ASSERT_EQ(Vela(remoto, {QStringLiteral("excluir-movimento"), QStringLiteral("--confirmar")}).status, 0);
    EXPECT_FALSE(TemDespesa(Totais(remoto)));
    const CliRun restaurado = Vela(remoto, {QStringLiteral("restaurar"), copia, QStringLiteral("--confirmar")});
    ASSERT_EQ(restaurado.status, 0) << restaurado.err.toStdString();
    EXPECT_EQ(Totais(remoto), totais);
    // No data file was created at this path beforehand: the restore itself has to produce it.
    const QString outro = home.Path(QStringLiteral("restaurado.sipd"));
    ASSERT_EQ(Vela(outro, {QStringLiteral("restaurar"), copia, QStringLiteral("--confirmar")}).status, 0);
    EXPECT_EQ(Totais(outro), totais);
}

// Holds an import at a chosen point in one process while others read the same data file, then lets
// it finish. The expected totals come from an undisturbed import into a local file.
TEST_F(Servidor, TwoProcessesWorkOnOneServerDataFileAtOnce)
{
    const QString movimento = ArquivoMovimento();
    const QString referencia = home.Path(QStringLiteral("referencia.sipd"));
    CriarComOperadora(referencia);
    ASSERT_EQ(Vela(referencia, {QStringLiteral("importar"), movimento}).status, 0);
    const QString esperado = Totais(referencia);

    const QString remoto = servidor->Caminho(QStringLiteral("compartilhado.sipd"));
    CriarComOperadora(remoto);

    // The import stops with its rows and totals written and its transaction still open.
    VelaPausado importa(home, QStringLiteral("importar-gravar"),
                        {QStringLiteral("--banco"), remoto, QStringLiteral("importar"), movimento});
    // If the import ended without reaching the stop point, the readings below would not overlap
    // with it and would prove nothing.
    ASSERT_TRUE(importa.Parado()) << importa.Resultado().err.toStdString();

    // Meanwhile another process lists the items and prints a report: each one finishes and
    // sees the whole item tree, as it was before the import (which has not committed yet).
    const QStringList listar{QStringLiteral("--json"), QStringLiteral("itens"),         QStringLiteral("--contratacao"),
                             QStringLiteral("1"),      QStringLiteral("--segmentacao"), QStringLiteral("1")};
    const CliRun antes = Vela(remoto, listar);
    ASSERT_EQ(antes.status, 0) << antes.err.toStdString();
    const qsizetype itens = ItensDaLista(antes.out).size();
    // Two empty lists would compare equal, so the reference must be of real size. The items are
    // there before the import commits because registering the operator already brought them.
    ASSERT_GT(itens, 50);
    // Two rounds of listing and report, each command a process of its own, while the import stays
    // paused. The round number keeps the PDF names apart, so the second size check cannot be met
    // by the first file.
    for (int leitura = 0; leitura < 2; ++leitura) {
        const CliRun lista = Vela(remoto, listar);
        EXPECT_EQ(lista.status, 0) << lista.err.toStdString();
        EXPECT_EQ(ItensDaLista(lista.out), ItensDaLista(antes.out)) << "leitura " << leitura;
        const QString pdf = home.Path(QStringLiteral("resumo-%1.pdf").arg(leitura));
        const CliRun relatorio =
            Vela(remoto, {QStringLiteral("relatorio"), QStringLiteral("resumo"), QStringLiteral("--formato"),
                          QStringLiteral("pdf"), QStringLiteral("--saida"), pdf});
        EXPECT_EQ(relatorio.status, 0) << relatorio.err.toStdString();
        EXPECT_GT(QFileInfo(pdf).size(), 0);
    }
    // Only now can the import commit. Equal totals afterwards show that the readers neither
    // blocked it nor lost any of its rows.
    const CliRun importado = importa.Continuar();
    EXPECT_EQ(importado.status, 0) << importado.err.toStdString();
    EXPECT_EQ(Totais(remoto), esperado);
}

// Uses the desktop's classes inside the test process instead of running vela, so the password set
// by SetUp is read from this process's own environment.
TEST_F(Servidor, DesktopOpensAServerDataFileGivenOnItsCommandLine)
{
    const QString remoto = servidor->Caminho(QStringLiteral("desktop.sipd"));
    CriarComOperadora(remoto);

    TKRMain main;
    // Takes the path from the command line into the session; the data file is opened by
    // AbrirBancoDados below.
    main.LerINI({remoto});
    ASSERT_FALSE(main.FHasError) << main.FErro.toStdString();
    EXPECT_EQ(TSessao::Instance().NomeBancoDados(), remoto);
    ASSERT_TRUE(main.AbrirBancoDados()) << main.RefusalText.toStdString();
    EXPECT_EQ(TSessao::Instance().AbrirLembrado(), QString());
    EXPECT_EQ(TSessao::Instance().Dados().nome, QStringLiteral("OPERADORA DE REFERÊNCIA"));
    // The session is a single shared instance, so the first run is closed before a second TKRMain
    // reads the settings.
    main.FecharArquivo();

    // The settings file remembers the server's file as it was given.
    TKRMain next;
    next.LerINI();
    EXPECT_EQ(TSessao::Instance().NomeBancoDados(), remoto);
}

// Each case sets its own password, runs one command and checks the exit status, the message and
// that the real password appears in neither output. The cases expect 3 when the database cannot be
// opened or created, and 1 when creating would replace an existing file.
TEST_F(Servidor, FailuresNameTheServerFileAndNeverShowThePassword)
{
    const QString existente = servidor->Caminho(QStringLiteral("existente.sipd"));
    // Created while the right password from SetUp is still set; the cases about wrong and missing
    // passwords need a file that exists, so that the login is the only cause of failure.
    ASSERT_EQ(RunVela(home, {QStringLiteral("banco"), QStringLiteral("criar"), existente}).status, 0);
    // Names a file in the test's home folder, outside PastaDados(), so the server's DatabaseAccess
    // setting refuses it. Caminho() cannot build such a path, as it puts the data folder in front
    // of every name.
    const QString fora =
        QStringLiteral("localhost/%1:%2").arg(servidor->Porta()).arg(home.Path(QStringLiteral("fora.sipd")));
    const QString ausente = servidor->Caminho(QStringLiteral("ausente.sipd"));

    struct Case {
        const char *what;
        QByteArray senha;
        QStringList arguments;
        int status;
        QString mensagem;
    };
    const QByteArray certa = servidor->Senha().toUtf8();
    const Case cases[] = {
        {"password refused",
         "errada",
         {QStringLiteral("banco"), QStringLiteral("info"), existente},
         3,
         QStringLiteral("Não foi possível abrir o Banco de Dados \"") + existente + QStringLiteral("\".")},
        {"no password",
         "",
         {QStringLiteral("banco"), QStringLiteral("info"), existente},
         3,
         QStringLiteral("Não foi possível abrir o Banco de Dados \"") + existente + QStringLiteral("\".")},
        {"no such file",
         certa,
         {QStringLiteral("banco"), QStringLiteral("info"), ausente},
         3,
         QStringLiteral("Não foi possível abrir o Banco de Dados \"") + ausente + QStringLiteral("\".")},
        {"already there",
         certa,
         {QStringLiteral("banco"), QStringLiteral("criar"), existente},
         1,
         QStringLiteral("O arquivo \"") + existente + QStringLiteral("\" já existe. Substitui ?")},
        {"outside the server's folder",
         certa,
         {QStringLiteral("banco"), QStringLiteral("criar"), fora},
         3,
         QStringLiteral("Não foi possível criar o Banco de Dados \"") + fora + QStringLiteral("\".")},
    };
    for (const Case &c : cases) {
        // Replaces the value from SetUp or from the previous case; child processes inherit it.
        qputenv("VELA_DB_PASSWORD", c.senha);
        const CliRun run = RunVela(home, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err.toStdString();
        // Only part of the error output has to match, so the engine's own explanation may come
        // with it.
        EXPECT_TRUE(run.err.contains(c.mensagem)) << c.what << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(servidor->Senha()) || run.out.contains(servidor->Senha())) << c.what;
    }
    // The refused creation must also leave nothing on disk; the server runs on this machine, so a
    // file it made would be visible here.
    EXPECT_FALSE(QFileInfo::exists(home.Path(QStringLiteral("fora.sipd"))));
}

// Goes through three states with the same command: no password anywhere gives 3, a stored one
// gives 0, and a cleared one gives 3 again.
TEST_F(Servidor, PasswordKeptProtectedInTheSettingsOpensTheServerFile)
{
    const QString remoto = servidor->Caminho(QStringLiteral("senha.sipd"));
    ASSERT_EQ(RunVela(home, {QStringLiteral("banco"), QStringLiteral("criar"), remoto}).status, 0);
    const QStringList info{QStringLiteral("banco"), QStringLiteral("info"), remoto};
    // SetUp put the password in the environment; it has to go, or the settings would not be the
    // only source and the later success would prove nothing.
    qunsetenv("VELA_DB_PASSWORD");
    EXPECT_EQ(RunVela(home, info).status, 3);

    // Read from standard input, kept protected: the settings file never holds it in clear.
    const CliRun gravada =
        RunVela(home, {QStringLiteral("banco"), QStringLiteral("senha")}, servidor->Senha().toUtf8() + "\n");
    ASSERT_EQ(gravada.status, 0) << gravada.err.toStdString();
    const QByteArray ini = FileBytes(home.Path(QStringLiteral("vela.ini")));
    // The key must be present and the clear password absent: checking only the absence would also
    // pass if nothing had been saved.
    EXPECT_TRUE(ini.contains("Senha=")) << ini.toStdString();
    EXPECT_FALSE(ini.contains(servidor->Senha().toUtf8()));
    EXPECT_EQ(RunVela(home, info).status, 0);

    // An empty line clears the stored password: the whole key leaves the settings file, and the
    // last command confirms that nothing else opens the database.
    ASSERT_EQ(RunVela(home, {QStringLiteral("banco"), QStringLiteral("senha")}, "\n").status, 0);
    EXPECT_FALSE(FileBytes(home.Path(QStringLiteral("vela.ini"))).contains("Senha="));
    EXPECT_EQ(RunVela(home, info).status, 3);
}
