/*
 * Runs the vela program as a separate process, once per report command, and judges it from outside
 * by its exit status, its error output and the file it writes. The fixture fills a test database
 * and a DIOPS file, then closes its own connection so that the program can open the data. Vela
 * adds the database, operator and quarter to the arguments of each run and returns what came back.
 * The tests cover successful exports in four formats, the choices of the DIOPS report, and
 * refusals, which must leave no output file.
 */
#include "DiopsFile.h"
#include "common/SampleReport.h"
#include "common/TotalsFixture.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/ZNApplication.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

// The status starts at -1, a value none of the tests expects, so a result that was never filled in
// cannot pass for success.
struct TRun {
    int status = -1;
    QString out;
    QString err;
};

class RptRelatorioCommandTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        // Skipping in SetUp also skips the test body, so without the program nothing is written
        // and no test fails.
        if (!QFileInfo(VelaProgram()).isExecutable())
            GTEST_SKIP() << "the vela program is not built";
        CriarTrimestre();
        ZNData::Execute(QStringLiteral("update operadora set individual_familiar = 1, "
                                       "individual_familiar_segmentacao = \"SNNN\""));
        // The amount is in cents, and its printed form, 1.234.567,89, is the text looked for in
        // two of the reports below.
        Gravar(Em(QStringLiteral("angiologia")), 1234, 0, 123456789);
        // A line refused by the last import, as the import leaves it in the work table.
        ZNData::Execute(QStringLiteral("insert into tmp_assistencial_uf (tmp_assistencial_ufid, linha, "
                                       "conteudo_original, erro, id_imagem) values (1, 7, :pconteudo, :perro, 1)"),
                        {{QStringLiteral("pconteudo"), QStringLiteral("1;1;consultasMedicasAmb;XX;201401;3;5;0,07")},
                         {QStringLiteral("perro"), QStringLiteral("A UF informada 'XX' não existe.").toUtf8()}});
        // The DIOPS file holds the open quarter and the previous one.
        diops = home.Path(QStringLiteral("corvel.diopsd"));
        // Each entry is a code, a quarter and an amount. Both codes appear in both quarters, so a
        // normal run on this file finds the previous quarter and has nothing to ask.
        CriarArquivoDiops(diops, kOperadora, {},
                          {{"41111101", "201402", "300.00"},
                           {"41112101", "201402", "0"},
                           {"41111101", "201401", "100.00"},
                           {"41112101", "201401", "0"}});
        // The command opens the data file itself.
        TZNDBConnection::GetInstance().GetConnection()->Disconnect();
    }

    // Starts the program, waits for it to end and returns its status with both outputs. The
    // caller's arguments go after the shared ones, so a test names only the command and its
    // options.
    TRun Vela(const QStringList &arguments)
    {
        QProcess process;
        // Begins with the caller's environment, so the program keeps its search paths, and then
        // points VELA_HOME at the test's own folder so that the run uses that one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELA_HOME"), home.Dir().path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the command picks the offscreen platform itself
        // Without a runtime folder Qt has something to say; the command keeps it to itself.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // Must come before start, since a process gets its environment when it is launched.
        process.setProcessEnvironment(environment);
        process.start(VelaProgram(), QStringList{QStringLiteral("--banco"), home.Path(QStringLiteral("teste.sipd")),
                                                 QStringLiteral("--operadora"), kOperadora,
                                                 QStringLiteral("--trimestre"), kTrimestre} +
                                         arguments);
        // Waits up to two minutes. A program that could not start also gives false here. EXPECT is
        // needed because the fatal ASSERT form cannot be used in a function that returns a value.
        EXPECT_TRUE(process.waitForFinished(120000));
        // Both outputs are decoded as UTF-8, since the expected messages contain accented letters.
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Path of the DIOPS file with both quarters, set in SetUp and passed by the tests as an
    // argument.
    QString diops;
};

TEST_F(RptRelatorioCommandTest, EachReportWritesEveryFormat)
{
    // The text of a PDF is checked only when pdftotext is installed; otherwise its first bytes are
    // the only check on its content.
    const bool hasPdfText = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    // Pairs the arguments of each report with a text that its output must contain, taken from the
    // data SetUp wrote or from the report's fixed wording.
    const struct {
        QStringList report;
        QString text;
    } reports[] = {
        {{QStringLiteral("resumo"), QStringLiteral("--adicionais")}, QStringLiteral("Total Geral")},
        {{QStringLiteral("totais"), QStringLiteral("--contratacao"), QStringLiteral("1")},
         QStringLiteral("1.234.567,89")},
        {{QStringLiteral("analitico"), QStringLiteral("--linha"), QStringLiteral("--zebrado"),
          QStringLiteral("--ordem"), QStringLiteral("id_uf"), QStringLiteral("desc")},
         QStringLiteral("1.234.567,89")},
        {{QStringLiteral("diops"), QStringLiteral("--diops"), diops}, QStringLiteral("Consultas Médicas")},
        {{QStringLiteral("validacao")}, QStringLiteral("ERROS E/OU AVISOS - VALIDAÇÃO DE DADOS")},
        {{QStringLiteral("erros-importacao")}, QStringLiteral("1;1;consultasMedicasAmb;XX;201401;3;5;0,07")}};
    for (const auto &report : reports) {
        // Every report is run in every format: six reports and four formats make 24 runs of the
        // program.
        for (const QString &format :
             {QStringLiteral("pdf"), QStringLiteral("xls"), QStringLiteral("html"), QStringLiteral("doc")}) {
            SCOPED_TRACE(QString(report.report.first() + QLatin1Char(' ') + format).toStdString());
            // Each pair gets its own file, such as resumo.pdf or totais.html, so a file left by
            // another run cannot stand in for a missing one.
            const QString path = home.Path(report.report.first() + QLatin1Char('.') + format);
            // The report's own options go before --formato, so "--ordem id_uf desc" is followed by
            // another option, which ends its list of values.
            const TRun run = Vela(QStringList{QStringLiteral("relatorio")} + report.report +
                                  QStringList{QStringLiteral("--formato"), format, QStringLiteral("--saida"), path});
            // Stops the whole test, not just this pair, because the checks below read the file the
            // run should have written.
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            // Even a successful run must write nothing to the error output; one stray Qt message
            // would fail here.
            EXPECT_EQ(run.err, QString());
            const QByteArray bytes = FileBytes(path);
            if (format == QStringLiteral("pdf")) {
                EXPECT_TRUE(bytes.startsWith("%PDF"));
                if (hasPdfText) {
                    const QString text = Squeezed(PdfText(path));
                    EXPECT_TRUE(text.contains(report.text)) << text.toStdString();
                    EXPECT_TRUE(text.contains(QStringLiteral("Páginas 1 de "))) << text.toStdString();
                }
            } else if (format == QStringLiteral("html")) {
                const QString html = QString::fromUtf8(bytes);
                EXPECT_TRUE(html.contains(report.text));
                // Every header spells the version's label the same way.
                EXPECT_TRUE(html.contains(QStringLiteral(">Versâo: ") + TZNApplication::GetInstance().ProductVersion() +
                                          QStringLiteral("<")));
                EXPECT_FALSE(html.contains(QStringLiteral("Versão")));
            } else if (format == QStringLiteral("xls")) {
                // The "xls" and "doc" choices produce zipped Office Open XML packages, so they are
                // checked by opening entries inside the archive.
                EXPECT_TRUE(ZipEntries(path).contains(QStringLiteral("xl/workbook.xml")));
                // Only the page label is looked for here. Workbooks keep texts in the shared
                // strings, while numeric cells are stored in the sheets.
                EXPECT_TRUE(QString::fromUtf8(ZipEntry(path, QStringLiteral("xl/sharedStrings.xml")))
                                .contains(QStringLiteral("Páginas 1 de ")));
            } else {
                EXPECT_TRUE(
                    QString::fromUtf8(ZipEntry(path, QStringLiteral("word/document.xml"))).contains(report.text));
            }
        }
    }
}

TEST_F(RptRelatorioCommandTest, DiopsChoicesQuestionAndFilesOfAnotherKind)
{
    const QString outro = home.Path(QStringLiteral("outro.diopsd"));
    QFile file(outro);
    // Creates a file that exists but is no database, so the program must tell it apart from a path
    // that does not exist: the first ends with status 1, the second with 3.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nada");
    // Closing writes the buffered bytes to disk before the program, a separate process, opens the
    // file.
    file.close();
    // Only the open quarter in this file: the question about 2014/01.
    const QString semAnterior = home.Path(QStringLiteral("sem-anterior.diopsd"));
    // Same two codes as the fixture's file, but without their 201401 entries.
    CriarArquivoDiops(semAnterior, kOperadora, {}, {{"41111101", "201402", "300.00"}, {"41112101", "201402", "0"}});
    // The resumo kind stops at 2013/01, a quarter the fixture's file does not hold. The file
    // without 2014/01 ends with status 1 when the question is left unanswered, and with 0 once
    // --confirmar answers it. An unknown kind is a mistake in the arguments and gives 2.
    const struct {
        QStringList arguments;
        int status;
        QString message;
    } cases[] = {
        {{QStringLiteral("--diops"), diops, QStringLiteral("--tipo"), QStringLiteral("resumo")},
         1,
         QStringLiteral("2013/01")},
        {{QStringLiteral("--diops"), outro},
         1,
         QStringLiteral("Este banco de dados não pertence ao CorvelDesk \"") + outro + QStringLiteral("\".")},
        {{QStringLiteral("--diops"), home.Path(QStringLiteral("nada.diopsd"))},
         3,
         QStringLiteral("O Banco de Dados informado do DIOPS não existe.")},
        {{QStringLiteral("--diops"), semAnterior},
         1,
         QStringLiteral("A operadora 12345-6 e a competência 2014/01 (competência anterior) não estão cadastradas")},
        {{QStringLiteral("--diops"), semAnterior, QStringLiteral("--confirmar")}, 0, QString()},
        {{QStringLiteral("--diops"), diops, QStringLiteral("--tipo"), QStringLiteral("outro")},
         2,
         QStringLiteral("Tipo inválido")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const QString path = home.Path(QStringLiteral("diops.pdf"));
        // All cases share one path. The confirmed case leaves a PDF behind, and without this
        // removal the next case, which must write nothing, would find it and fail.
        QFile::remove(path);
        const TRun run =
            Vela(QStringList{QStringLiteral("relatorio"), QStringLiteral("diops")} + c.arguments +
                 QStringList{QStringLiteral("--formato"), QStringLiteral("pdf"), QStringLiteral("--saida"), path});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // Ties the file to the status in both directions: success must leave one, and any refusal
        // must leave none.
        EXPECT_EQ(QFileInfo::exists(path), c.status == 0);
    }
}

TEST_F(RptRelatorioCommandTest, RefusesBadFormatFolderOptionsAndEmptyReports)
{
    // These folders are never created, so the path is well formed but cannot be written.
    const QString missing = home.Path(QStringLiteral("nao/existe/resumo.pdf"));
    // Status 2 stands for arguments the command does not accept, and 1 for a valid request with
    // nothing to print. Contract type 3 is accepted but has no movement, so it gives 1, while type
    // 4 is refused with 2. An unknown order field is reported by its name alone, with or without
    // "desc" after it.
    const struct {
        QStringList arguments;
        int status;
        QString message;
    } cases[] = {
        {{QStringLiteral("resumo"), QStringLiteral("--formato"), QStringLiteral("odt")}, 2, QStringLiteral("Formato")},
        {{QStringLiteral("relatorio-x"), QStringLiteral("--formato"), QStringLiteral("pdf")},
         2,
         QStringLiteral("Relatório desconhecido")},
        {{QStringLiteral("analitico"), QStringLiteral("--ordem"), QStringLiteral("nada"), QStringLiteral("--formato"),
          QStringLiteral("pdf")},
         2,
         QStringLiteral("Campo de ordenação desconhecido: nada. Campos: Contratacao, Segmentacao, "
                        "Id_Trimestre_Ocorrencia, id_uf,")},
        {{QStringLiteral("analitico"), QStringLiteral("--ordem"), QStringLiteral("nada"), QStringLiteral("desc"),
          QStringLiteral("--formato"), QStringLiteral("pdf")},
         2,
         QStringLiteral("Campo de ordenação desconhecido: nada.")},
        {{QStringLiteral("totais"), QStringLiteral("--contratacao"), QStringLiteral("3"), QStringLiteral("--formato"),
          QStringLiteral("pdf")},
         1,
         QStringLiteral("Não existem dados para imprimir o relatório")},
        {{QStringLiteral("totais"), QStringLiteral("--contratacao"), QStringLiteral("4"), QStringLiteral("--formato"),
          QStringLiteral("pdf")},
         2,
         QStringLiteral("contratação")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // No case here may write the file, so nothing has to be removed between them; a file from
        // any case would also fail those after it.
        const QString path = home.Path(QStringLiteral("saida.pdf"));
        const TRun run =
            Vela(QStringList{QStringLiteral("relatorio")} + c.arguments + QStringList{QStringLiteral("--saida"), path});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // The arguments themselves are fine, so the failure comes only when saving. It has its own
    // status, 3, and needs its own output path, which is why it stands outside the table.
    const TRun folder = Vela({QStringLiteral("relatorio"), QStringLiteral("resumo"), QStringLiteral("--formato"),
                              QStringLiteral("pdf"), QStringLiteral("--saida"), missing});
    EXPECT_EQ(folder.status, 3);
    EXPECT_TRUE(folder.err.contains(QStringLiteral("Ocorreu um erro ao tentar salvar o arquivo.")))
        << folder.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

}  // namespace
}  // namespace vela::test
