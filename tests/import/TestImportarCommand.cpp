// `vela importar` and `vela excluir-movimento`, run as a user would run them.
#include "import/ImportaMovimentoFixture.h"

#include "db/DBConnection.h"
#include "db/OpcaoDAL.h"

using namespace vela;
using namespace vela::test;

namespace {

// Runs the command-line program against the fixture's own database and checks exit status, output
// streams and stored rows together. SetUp takes the database path from the open connection, and
// Vela passes it to the child process, releasing the connection for the duration of the run. The
// tests then query the database through the reopened connection. Options stored by one run stay in
// that database, so the order of runs within a test matters.
class ImportarCommand : public ImportaMovimentoTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because the path is read from the connection it leaves
        // available.
        ImportaMovimentoTest::SetUp();
        path = TZNDBConnection::GetInstance().GetConnection()->Database;
    }

    // The engine serves a file to one process at a time: ours is closed while vela runs.
    CliRun Vela(const QStringList &arguments)
    {
        TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection();
        connection->Disconnect();
        // The database option goes before the command and its arguments, so the child works on the
        // same file that the assertions read.
        const CliRun run = RunVela(home, QStringList{QStringLiteral("--banco"), path} + arguments);
        // Reconnecting before returning lets callers use Linha, Retrato and Inserir straight after
        // a run.
        connection->Connect();
        return run;
    }

    QString path;
};

TEST_F(ImportarCommand, ImportsRefusesAndReportsWithTheirExitStatus)
{
    // The heading is a line that is not a movement row, hence --cabecalho on the run that reads
    // this file.
    const QString bom =
        Arquivo({QStringLiteral("Cabeçalho"), QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;1.234,56")},
                QStringLiteral("\r\n"), false, QStringLiteral("bom.csv"));
    CliRun run = Vela({QStringLiteral("importar"), bom, QStringLiteral("--cabecalho"), QStringLiteral("--subtrair")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("Importação do movimento concluída com sucesso"));
    ASSERT_TRUE(Linha(Em(QStringLiteral("consultasMedicasAmb"))).has_value());
    // Amounts are held in cents: 1.234,56 in the file becomes 123456, with the dot read as
    // thousands separator and the comma as decimal mark.
    EXPECT_EQ(Linha(Em(QStringLiteral("consultasMedicasAmb")))->despesa, 123456);
    // Taken after the good import, this snapshot is the reference for the refused runs below,
    // which must not change it.
    const auto antes = Retrato();

    const QString ruim = Arquivo({QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;0"),
                                  QStringLiteral("1;1;consultasMedicasAmb;XX;201401;1;5;0")},
                                 QStringLiteral("\n"), false, QStringLiteral("ruim.csv"));
    run = Vela({QStringLiteral("importar"), ruim});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Linha 2 [Erro] 1;1;consultasMedicasAmb;XX;201401;1;5;0")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("    A UF informada 'XX' não existe.")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("Linha 1 ")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Erros: 1  Avisos: 0")));
    EXPECT_EQ(Retrato(), antes);

    // With five fields instead of eight the line cannot be read at all: the error goes to the
    // error stream, unlike the unknown UF, which is reported on standard output.
    const QString curto = Arquivo({QStringLiteral("1;1;consultasMedicasAmb;SP;201401")}, QStringLiteral("\n"), false,
                                  QStringLiteral("curto.csv"));
    run = Vela({QStringLiteral("importar"), curto});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Erro na Linha: 1"))) << run.err.toStdString();
    EXPECT_EQ(Retrato(), antes);

    // A missing file ends with status 3 and a missing argument with status 2, both distinct from
    // status 1 for refused content.
    run = Vela({QStringLiteral("importar"), home.Path(QStringLiteral("nada.csv"))});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("não foi encontrado !")));
    EXPECT_EQ(Vela({QStringLiteral("importar")}).status, 2);
}

// The subtraction chosen once stays the choice: an import without --subtrair runs with the stored
// option, as the wizard proposes it, and leaves it on.
TEST_F(ImportarCommand, AnImportWithoutTheFlagKeepsTheStoredSubtraction)
{
    const QString arquivo = Arquivo({QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;1.000,00"),
                                     QStringLiteral("1;1;angiologia;SP;201401;3;;")},
                                    QStringLiteral("\n"), false, QStringLiteral("totais.csv"));
    // This run gives the reference result with subtraction and, through the flag, also stores the
    // choice.
    ASSERT_EQ(Vela({QStringLiteral("importar"), arquivo, QStringLiteral("--subtrair")}).status, 0);
    const auto comSubtracao = Retrato();
    // Switching the option off and importing the same file gives the contrasting result; without
    // that contrast the last comparison would prove nothing.
    ASSERT_EQ(Vela({QStringLiteral("opcoes"), QStringLiteral("SubtrairTotal"), QStringLiteral("N")}).status, 0);
    ASSERT_EQ(Vela({QStringLiteral("importar"), arquivo}).status, 0);
    const auto semSubtracao = Retrato();
    ASSERT_TRUE(semSubtracao != comSubtracao);  // the file is one the choice changes

    // The option is set by its own command here, so the next import can learn of the subtraction
    // only from the database.
    ASSERT_EQ(Vela({QStringLiteral("opcoes"), QStringLiteral("SubtrairTotal"), QStringLiteral("S")}).status, 0);
    const CliRun run = Vela({QStringLiteral("importar"), arquivo});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(Retrato() == comSubtracao) << "the import ran without the stored subtraction";
    // The result alone would not show whether the import had reset the option, so the stored value
    // is read back too.
    EXPECT_TRUE(TOpcaoDAL().GetSubtrairTotal(Registro()));
}

TEST_F(ImportarCommand, ExcluirMovimentoAsksBeforeDeleting)
{
    Inserir(Em(QStringLiteral("consultasMedicasAmb")), 3, 1, 300);
    // The question refuses the run until it is answered, like every other question.
    CliRun run = Vela({QStringLiteral("excluir-movimento")});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Esta opção irá excluir todos os Movimentos do trimestre corrente.")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("--confirmar")));
    // The question goes to the error stream and standard output stays empty, so a script reading
    // the output does not mistake it for a result.
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(Linha(Em(QStringLiteral("consultasMedicasAmb"))).has_value());

    run = Vela({QStringLiteral("excluir-movimento"), QStringLiteral("--confirmar")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("Todos os apontamentos para o trimestre 2014/02 foram excluídos."));
    // The row was still there after the unconfirmed run, so its absence now is the work of the
    // confirmed one.
    EXPECT_FALSE(Linha(Em(QStringLiteral("consultasMedicasAmb"))).has_value());
}

}  // namespace
