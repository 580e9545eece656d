// `vela validar`, run as a user would run it.
#include "validation/ValidacaoFixture.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vela;
using namespace vela::test;

namespace {

// Each case works on one data file from two sides: rows are written through the test's own
// connection, then Vela() hands the file's path to a run of the program and gives back its status,
// out and err.
class ValidarCommand : public ValidacaoTest {
protected:
    void SetUp() override
    {
        ValidacaoTest::SetUp();
        // Read after the base SetUp, which opens the data file; Vela() later passes it as --banco.
        path = TZNDBConnection::GetInstance().GetConnection()->Database;
        // Runs without --trimestre below still report on 2014/02, the quarter put in this row.
        ZNData::Execute(QStringLiteral("insert into opcao (opcaoid, id_operadora, id_trimestre) values (1, :pop, "
                                       ":ptri)"),
                        {{QStringLiteral("pop"), kOperadora}, {QStringLiteral("ptri"), kTrimestre}});
    }

    // The engine serves a file to one process at a time: the test's connection closes first.
    CliRun Vela(const QStringList &arguments)
    {
        TZNDBConnection::GetInstance().GetConnection()->Disconnect();
        const CliRun run = RunVela(home, QStringList{QStringLiteral("--banco"), path} + arguments);
        // Connected again so the test can go on writing: the JSON test changes rows between two
        // runs.
        TZNDBConnection::GetInstance().GetConnection()->Connect();
        return run;
    }

    QString path;
};

TEST_F(ValidarCommand, ListsErrorsBeforeWarningsWithTheCountsAndExitsOne)
{
    // One form offered and no movement gives two findings: an error for the quarter as a whole and
    // a warning for this form.
    Cadastro(QStringLiteral("coletivo_empresarial"), 1);
    const CliRun run = Vela({QStringLiteral("validar")});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // An error on the whole quarter has empty header fields, and its quarter shows as a bare "/".
    const qsizetype erro = run.out.indexOf(QStringLiteral("\nErro\nForma Contratação:   Segmentação:   UF:   "
                                                          "Trimestre: /  Item : \n\nNão foram informadas Ocorrências"));
    const qsizetype aviso = run.out.indexOf(QStringLiteral("\nAviso\nForma Contratação: Coletivo empresarial"));
    // indexOf gives -1 for a missing text, so without this check the next one would pass with no
    // error listed.
    EXPECT_GE(erro, 0) << run.out.toStdString();
    EXPECT_GT(aviso, erro) << run.out.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Total de Apontamentos: 0\n")));
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("\nErros: 1\nAvisos: 1\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Solução: Faça os Apontamentos para o Trimestre de Reconhecimento "
                                                "2014/02.")));
}

TEST_F(ValidarCommand, JsonGivesTheSameRowsAndAQuarterWithoutErrorsExitsZero)
{
    Cadastro(QStringLiteral("coletivo_empresarial"), 1);
    const CliRun run = Vela({QStringLiteral("--json"), QStringLiteral("validar")});
    EXPECT_EQ(run.status, 1);
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("erros")).toInt(), 1);
    EXPECT_EQ(json.value(QStringLiteral("avisos")).toInt(), 1);
    const QJsonArray rows = json.value(QStringLiteral("achados")).toArray();
    // Stops here on a wrong size, before rows[0] and rows[1] are read.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("tipo")).toString(), QStringLiteral("Erro"));
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("tipo")).toString(), QStringLiteral("Aviso"));
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("idTipoContratacao")).toInt(), 2);
    // The JSON text keeps its CR LF pairs, while the plain listing above is matched with bare \n.
    EXPECT_TRUE(rows[0].toObject().value(QStringLiteral("erro")).toString().contains(QStringLiteral("\r\n\r\nNão")));
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("solucao")).toString(),
              QStringLiteral("Faça os Apontamentos para o Trimestre de Reconhecimento 2014/02."));

    // Takes the form back, or its warning would return in the second run.
    Cadastro(QStringLiteral("coletivo_empresarial"), 0);
    // An expense-only item with its total in place: nothing to report.
    Lancar({QStringLiteral("demaisDespMedHosp")}, {0, 0, 10000});
    // Lancar writes only the entry; this brings the item's total to the same 100.00 (10000 cents).
    AjustarTotais();
    const CliRun limpo = Vela({QStringLiteral("validar"), QStringLiteral("--trimestre"), QStringLiteral("2014/02")});
    EXPECT_EQ(limpo.status, 0) << limpo.out.toStdString() << limpo.err.toStdString();
    // The whole output is compared, so one extra line fails the test.
    EXPECT_EQ(limpo.out,
              QStringLiteral("Total de Apontamentos: 1\nNão foram encontrados erros.\n\nErros: 0\nAvisos: 0\n"));
}

TEST_F(ValidarCommand, UnknownQuarterIsRefused)
{
    // SetUp creates 201402 alone, so this quarter has no registration. The status is 1 as for
    // findings; the text in err tells the two apart.
    const CliRun run = Vela({QStringLiteral("validar"), QStringLiteral("--trimestre"), QStringLiteral("2019/01")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Operadora/trimestre não encontrado"))) << run.err.toStdString();
}

}  // namespace
