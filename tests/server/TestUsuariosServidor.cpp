// Every analyst with a login of their own on the server: the README's steps with nothing but
// the settings file, two users working on one data file at once, and the users the server or
// the data file refuses.
#include "server/ServidorDaSuite.h"

#include "BenchFile.h"
#include "cli/VelaPausado.h"
#include "common/TestSupport.h"
#include "db/KRMain.h"
#include "db/Sessao.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

using namespace vela;
using namespace vela::test;

namespace {

// "--json" stands first so that kListar.mid(1) gives the same listing as plain text; keep it there
// if arguments are added.
const QStringList kListar{QStringLiteral("--json"), QStringLiteral("itens"),         QStringLiteral("--contratacao"),
                          QStringLiteral("1"),      QStringLiteral("--segmentacao"), QStringLiteral("1")};

// The login variables belong to the whole test process, so they are state shared by every run
// here: a test sets them just before a run, and whatever it leaves set is seen by the next one.
class UsuariosServidor : public ServidorDaSuiteTest {
protected:
    void SetUp() override
    {
        // The base goes first, so a login variable set by the time it returns is cleared as well.
        ServidorDaSuiteTest::SetUp();
        // Nothing from the environment: each run says who it is.
        qunsetenv("VELA_DB_PASSWORD");
        qunsetenv("VELA_DB_USER");
    }
    void TearDown() override
    {
        // A test may end with VELA_DB_USER still set, as the one with Ana and Beto does; clearing
        // it keeps that name out of later tests.
        ServidorDaSuiteTest::TearDown();
        qunsetenv("VELA_DB_USER");
    }

    // `vela` as the server's administrator (SYSDBA, from the environment).
    CliRun ComoAdministrador(const QStringList &arguments)
    {
        // With no user named, the run goes in as SYSDBA. Both variables are empty afterwards, so a
        // caller that had a login in the environment has to set it again.
        qunsetenv("VELA_DB_USER");
        qputenv("VELA_DB_PASSWORD", servidor->Senha().toUtf8());
        const CliRun run = RunVela(administrador, arguments);
        qunsetenv("VELA_DB_PASSWORD");
        return run;
    }

    // The administrator's data file with an operator and quarter, and users with rights on it.
    QString CriarCompartilhado(const QString &nome, const QStringList &analistas)
    {
        // The checks are EXPECT and not ASSERT because an ASSERT can only be used in a function
        // returning void, and this one returns the path. A failed step is therefore reported and
        // the rest still runs.
        const QString remoto = servidor->Caminho(nome);
        EXPECT_EQ(ComoAdministrador({QStringLiteral("banco"), QStringLiteral("criar"), remoto}).status, 0);
        const CliRun incluido = ComoAdministrador(QStringList{QStringLiteral("--banco"), remoto} +
                                                  IncluirOperadora(QStringLiteral("OPERADORA COMPARTILHADA")));
        EXPECT_EQ(incluido.status, 0) << incluido.err.toStdString();
        for (const QString &analista : analistas) {
            // Rights go to a name: the tests call this before CriarUsuario makes the login of that
            // name.
            const CliRun concedido = ComoAdministrador(
                {QStringLiteral("--banco"), remoto, QStringLiteral("banco"), QStringLiteral("conceder"), analista});
            EXPECT_EQ(concedido.status, 0) << concedido.err.toStdString();
        }
        return remoto;
    }

    // A home apart from the ones the tests make for the analysts, so the administrator's runs and
    // theirs don't share a settings file.
    TempHome administrador;
};

}  // namespace

TEST_F(UsuariosServidor, TheReadmeStepsWorkWithThePasswordInTheSettingsOnly)
{
    // The README's "Several users on a server", word for word, with no password in the environment.
    TempHome home;
    // The password file ends in a newline, as one written by an editor would, so `banco senha` has
    // to take the password without it.
    QFile arquivo(home.Path(QStringLiteral("arquivo-com-a-senha")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(servidor->Senha().toUtf8() + "\n");
    arquivo.close();
    const QString remoto = servidor->Caminho(QStringLiteral("operadora.sipd"));

    // No --usuario is given, unlike Beto's call in the next test. The runs after this one get no
    // password from anywhere but this home's settings, so a failure here would make them all fail:
    // hence the ASSERT.
    const CliRun senha =
        RunVela(home, {QStringLiteral("banco"), QStringLiteral("senha")}, FileBytes(arquivo.fileName()));
    ASSERT_EQ(senha.status, 0) << senha.err.toStdString();
    const CliRun criado = RunVela(home, {QStringLiteral("banco"), QStringLiteral("criar"), remoto});
    ASSERT_EQ(criado.status, 0) << criado.err.toStdString();
    const CliRun info =
        RunVela(home, {QStringLiteral("--banco"), remoto, QStringLiteral("banco"), QStringLiteral("info")});
    EXPECT_EQ(info.status, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("APPKEY: vela"))) << info.out.toStdString();

    // `veladesk servidor/porta:/caminho`: the desktop's opening of the file named on its command line.
    TKRMain main;
    // LerINI has to come before AbrirBancoDados, since it is what receives the name of the file to
    // open. On a refusal, RefusalText holds the reason.
    main.LerINI({remoto});
    ASSERT_TRUE(main.AbrirBancoDados()) << main.RefusalText.toStdString();
    main.FecharArquivo();
}

TEST_F(UsuariosServidor, TwoAnalystsEachWithTheirOwnLoginWorkOnOneFileAtOnce)
{
    const QString remoto =
        CriarCompartilhado(QStringLiteral("compartilhado.sipd"), {QStringLiteral("ana"), QStringLiteral("beto")});
    // The logins carry the names that were granted rights just above; a login without that grant
    // is refused, as the last test shows with carla.
    servidor->CriarUsuario(QStringLiteral("ana"), QStringLiteral("senhaDaAna1"), remoto);
    servidor->CriarUsuario(QStringLiteral("beto"), QStringLiteral("senhaDoBeto2"), remoto);

    // Ana says who she is in the environment; Beto keeps his login in his settings file.
    TempHome ana;
    TempHome beto;
    const CliRun guardada = RunVela(
        beto, {QStringLiteral("banco"), QStringLiteral("senha"), QStringLiteral("--usuario"), QStringLiteral("beto")},
        "senhaDoBeto2\n");
    ASSERT_EQ(guardada.status, 0) << guardada.err.toStdString();
    // The settings file must not hold the password as readable text.
    EXPECT_FALSE(FileBytes(beto.Path(QStringLiteral("vela.ini"))).contains("senhaDoBeto2"));

    const QString movimento = ana.Path(QStringLiteral("movimento.txt"));
    const bench::Profile profile = bench::ProfileByName(QStringLiteral("pequeno"));
    // The movement is generated with a local data file of its own, closed before the server's file
    // is used. The rows stay in memory, so the import file can be written after the closing.
    bench::CreateBenchDataFile(ana.Path(QStringLiteral("gerador.sipd")), profile);
    const auto rows = bench::GenerateMovement(profile, bench::kOperadora);
    bench::CloseDataFile();
    bench::WriteImportFile(rows, movimento);

    // Ana's import stops with its rows written and its transaction open; meanwhile Beto works.
    qputenv("VELA_DB_USER", "ana");
    qputenv("VELA_DB_PASSWORD", "senhaDaAna1");
    // The import starts with Ana's login, and the variables are cleared straight after, so that
    // Beto's runs below have only his settings file to say who he is.
    VelaPausado importa(ana, QStringLiteral("importar-gravar"),
                        {QStringLiteral("--banco"), remoto, QStringLiteral("importar"), movimento});
    qunsetenv("VELA_DB_USER");
    qunsetenv("VELA_DB_PASSWORD");
    // Unless the import really reached its pause, the readings below would not overlap an open
    // transaction and would prove nothing.
    ASSERT_TRUE(importa.Parado()) << importa.Resultado().err.toStdString();
    // Both readings come before Continuar, so they have to succeed beside Ana's uncommitted rows.
    // Output that isn't JSON parses to an empty document, which gives 0 items and fails the size
    // check.
    for (int leitura = 0; leitura < 2; ++leitura) {
        const CliRun lista = RunVela(beto, QStringList{QStringLiteral("--banco"), remoto} + kListar);
        EXPECT_EQ(lista.status, 0) << lista.out.toStdString();
        EXPECT_GT(QJsonDocument::fromJson(lista.out.toUtf8())[QStringLiteral("itens")].toArray().size(), 50);
    }
    // Beto's readings must not have spoiled the import: once released, it still has to end with
    // status 0.
    const CliRun importado = importa.Continuar();
    EXPECT_EQ(importado.status, 0) << importado.err.toStdString();

    // What one writes, the other reads.
    const QStringList item{QStringLiteral("--contratacao"), QStringLiteral("1"),
                           QStringLiteral("--segmentacao"), QStringLiteral("1"),
                           QStringLiteral("--item"),        QStringLiteral("consultasMedicasAmb")};
    // The quarter is typed as 2014/04 and comes back in the listing as 201404, which is the form
    // the search below compares.
    const CliRun gravado = RunVela(
        beto, QStringList{QStringLiteral("--banco"), remoto, QStringLiteral("lancamento"), QStringLiteral("gravar"),
                          QStringLiteral("--uf"), QStringLiteral("NC"), QStringLiteral("--ocorrencia"),
                          QStringLiteral("2014/04"), QStringLiteral("--eventos"), QStringLiteral("4321")} +
                  item);
    ASSERT_EQ(gravado.status, 0) << gravado.err.toStdString();
    // Ana's login was cleared once her import had started, so it is set again for this run.
    qputenv("VELA_DB_USER", "ana");
    qputenv("VELA_DB_PASSWORD", "senhaDaAna1");
    const CliRun lido = RunVela(ana, QStringList{QStringLiteral("--json"), QStringLiteral("--banco"), remoto,
                                                 QStringLiteral("lancamento"), QStringLiteral("listar")} +
                                         item);
    ASSERT_EQ(lido.status, 0) << lido.out.toStdString();
    // The listing may hold other rows, so the test looks for one row with both the quarter and the
    // 4321 events instead of fixing a position or a count.
    bool visto = false;
    for (const QJsonValue &row : QJsonDocument::fromJson(lido.out.toUtf8())[QStringLiteral("lancamentos")].toArray())
        visto = visto || (row[QStringLiteral("trimestreOcorrencia")] == QStringLiteral("201404") &&
                          row[QStringLiteral("eventos")].toInteger() == 4321);
    EXPECT_TRUE(visto) << lido.out.toStdString();
}

TEST_F(UsuariosServidor, UsersTheServerOrTheDataFileRefuseAreToldWhyInPortuguese)
{
    // Only dora gets rights on the file. Carla has a valid login without them, which separates a
    // refusal by the data file from one by the server.
    const QString remoto = CriarCompartilhado(QStringLiteral("restrito.sipd"), {QStringLiteral("dora")});
    servidor->CriarUsuario(QStringLiteral("carla"), QStringLiteral("senhaDaCarla3"), remoto);
    servidor->CriarUsuario(QStringLiteral("dora"), QStringLiteral("senhaDaDora4"), remoto);
    const QString semPermissao =
        QStringLiteral("O usuário do servidor Firebird não tem permissão de acesso a este arquivo de dados.");
    const QString recusado = QStringLiteral("O servidor Firebird recusou o usuário e a senha.");
    struct Caso {
        const char *what;
        QByteArray usuario;
        QByteArray senha;
        QStringList argumentos;
        int status;
        QStringList mensagens;  // in this order
    };
    const QStringList info{QStringLiteral("banco"), QStringLiteral("info")};
    // "ninguem" comes with dora's valid password, so the name alone is wrong. The granted case
    // must stay at index 4, where casos[4] picks it up after the rights are revoked.
    const Caso casos[] = {
        {"no rights on the file",
         "carla",
         "senhaDaCarla3",
         info,
         3,
         {QStringLiteral("Não foi possível abrir o Banco de Dados"), semPermissao, QStringLiteral("Usuário: carla."),
          QStringLiteral("no permission"), QStringLiteral("vela banco conceder")}},
        {"no rights, a quarter's command", "carla", "senhaDaCarla3", kListar.mid(1), 3, {semPermissao}},
        {"wrong password",
         "dora",
         "errada",
         info,
         3,
         {recusado, QStringLiteral("Your user name and password are not defined"), QStringLiteral("vela banco senha")}},
        {"unknown user", "ninguem", "senhaDaDora4", info, 3, {recusado}},
        {"granted", "dora", "senhaDaDora4", info, 0, {}},
    };
    TempHome home;
    // The login stays in the environment after the run; the next call overwrites it, and
    // ComoAdministrador clears it for itself. The extra arguments go ahead of --banco.
    const auto rodar = [&](const Caso &c, const QStringList &extra) {
        qputenv("VELA_DB_USER", c.usuario);
        qputenv("VELA_DB_PASSWORD", c.senha);
        return RunVela(home, extra + QStringList{QStringLiteral("--banco"), remoto} + c.argumentos);
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        const CliRun run = rodar(c, {});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        // Each search starts where the previous message was found, which enforces the order. With
        // one found at 40, a message that occurs only at 10 gives -1 and fails; std::max then
        // keeps 40 for the next search.
        qsizetype at = 0;
        for (const QString &mensagem : c.mensagens) {
            const qsizetype found = run.err.indexOf(mensagem, at);
            EXPECT_GE(found, at) << mensagem.toStdString() << "\n" << run.err.toStdString();
            at = std::max(at, found);
        }
        // The password must not show up in the error text. "errada" is exempt because it is an
        // ordinary Portuguese word that a message could contain by itself.
        EXPECT_FALSE(run.err.contains(QString::fromUtf8(c.senha)) && c.senha != "errada");
        // The same with --json: one document that says it.
        const CliRun json = rodar(c, {QStringLiteral("--json")});
        EXPECT_EQ(json.status, c.status);
        const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // A missing status reads as -1, which no case expects; with toInt's default of 0 it would
        // pass for success in the granted case.
        EXPECT_EQ(document[QStringLiteral("status")].toInt(-1), c.status) << json.out.toStdString();
        // Here the messages may come in any order within the one text.
        for (const QString &mensagem : c.mensagens)
            EXPECT_TRUE(document[QStringLiteral("mensagem")].toString().contains(mensagem)) << mensagem.toStdString();
    }

    // The administrator takes the rights away: the next opening is refused.
    ASSERT_EQ(ComoAdministrador({QStringLiteral("--banco"), remoto, QStringLiteral("banco"), QStringLiteral("conceder"),
                                 QStringLiteral("dora"), QStringLiteral("--revogar")})
                  .status,
              0);
    // The login and password are still good, so the reason must now be the missing permission and
    // not a refused password.
    const CliRun revogada = rodar(casos[4], {});
    EXPECT_EQ(revogada.status, 3);
    EXPECT_TRUE(revogada.err.contains(semPermissao)) << revogada.err.toStdString();
    // A name that is not one is refused before anything opens.
    EXPECT_EQ(ComoAdministrador({QStringLiteral("--banco"), remoto, QStringLiteral("banco"), QStringLiteral("conceder"),
                                 QStringLiteral("x; drop table opcao")})
                  .status,
              2);
}
