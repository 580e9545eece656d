#include "SampleReport.h"
#include "totals/TotalsFixture.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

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
        if (!QFileInfo(VelaProgram()).isExecutable())
            GTEST_SKIP() << "the vela program is not built";
        CriarTrimestre();
        ZNData::Execute(QStringLiteral("update operadora set individual_familiar = 1, "
                                       "individual_familiar_segmentacao = \"SNNN\""));
        Gravar(Em(QStringLiteral("angiologia")), 1234, 0, 123456789);
        // The command opens the data file itself.
        TZNDBConnection::GetInstance().GetConnection()->Disconnect();
    }

    TRun Vela(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELA_HOME"), home.Dir().path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the command picks the offscreen platform itself
        process.setProcessEnvironment(environment);
        process.start(VelaProgram(), QStringList{QStringLiteral("--banco"), home.Path(QStringLiteral("teste.sipd")),
                                                 QStringLiteral("--operadora"), kOperadora,
                                                 QStringLiteral("--trimestre"), kTrimestre} +
                                         arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QString PdfText(const QString &path)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(RptRelatorioCommandTest, EachReportWritesEveryFormat)
{
    const bool hasPdfText = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    const struct {
        QStringList report;
        QString text;
    } reports[] = {
        {{QStringLiteral("resumo"), QStringLiteral("--adicionais")}, QStringLiteral("Total Geral")},
        {{QStringLiteral("totais"), QStringLiteral("--contratacao"), QStringLiteral("1")}, QStringLiteral("1.234.567,89")},
        {{QStringLiteral("analitico"), QStringLiteral("--linha"), QStringLiteral("--zebrado"), QStringLiteral("--ordem"),
          QStringLiteral("id_uf"), QStringLiteral("desc")},
         QStringLiteral("1.234.567,89")}};
    for (const auto &report : reports) {
        for (const QString &format : {QStringLiteral("pdf"), QStringLiteral("xls"), QStringLiteral("html"),
                                      QStringLiteral("doc")}) {
            SCOPED_TRACE(QString(report.report.first() + QLatin1Char(' ') + format).toStdString());
            const QString path = home.Path(report.report.first() + QLatin1Char('.') + format);
            const TRun run = Vela(QStringList{QStringLiteral("relatorio")} + report.report +
                                  QStringList{QStringLiteral("--formato"), format, QStringLiteral("--saida"), path});
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            const QByteArray bytes = FileBytes(path);
            if (format == QStringLiteral("pdf")) {
                EXPECT_TRUE(bytes.startsWith("%PDF"));
                if (hasPdfText) {
                    const QString text = PdfText(path);
                    EXPECT_TRUE(text.contains(report.text)) << text.toStdString();
                    EXPECT_TRUE(text.contains(QStringLiteral("Páginas 1 de "))) << text.toStdString();
                }
            } else if (format == QStringLiteral("html")) {
                EXPECT_TRUE(QString::fromUtf8(bytes).contains(report.text));
            } else if (format == QStringLiteral("xls")) {
                EXPECT_TRUE(ZipEntries(path).contains(QStringLiteral("xl/workbook.xml")));
            } else {
                EXPECT_TRUE(QString::fromUtf8(ZipEntry(path, QStringLiteral("word/document.xml"))).contains(report.text));
            }
        }
    }
}

TEST_F(RptRelatorioCommandTest, RefusesBadFormatFolderOptionsAndEmptyReports)
{
    const QString missing = home.Path(QStringLiteral("nao/existe/resumo.pdf"));
    const struct {
        QStringList arguments;
        int status;
        QString message;
    } cases[] = {
        {{QStringLiteral("resumo"), QStringLiteral("--formato"), QStringLiteral("odt")}, 2, QStringLiteral("Formato")},
        {{QStringLiteral("relatorio-x"), QStringLiteral("--formato"), QStringLiteral("pdf")}, 2,
         QStringLiteral("Relatório desconhecido")},
        {{QStringLiteral("analitico"), QStringLiteral("--ordem"), QStringLiteral("nada"), QStringLiteral("--formato"),
          QStringLiteral("pdf")},
         3, QStringLiteral("nada")},
        {{QStringLiteral("totais"), QStringLiteral("--contratacao"), QStringLiteral("3"), QStringLiteral("--formato"),
          QStringLiteral("pdf")},
         1, QStringLiteral("Não existem dados para imprimir o relatório")},
        {{QStringLiteral("totais"), QStringLiteral("--contratacao"), QStringLiteral("4"), QStringLiteral("--formato"),
          QStringLiteral("pdf")},
         2, QStringLiteral("contratação")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const QString path = home.Path(QStringLiteral("saida.pdf"));
        const TRun run = Vela(QStringList{QStringLiteral("relatorio")} + c.arguments +
                              QStringList{QStringLiteral("--saida"), path});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    const TRun folder = Vela({QStringLiteral("relatorio"), QStringLiteral("resumo"), QStringLiteral("--formato"),
                              QStringLiteral("pdf"), QStringLiteral("--saida"), missing});
    EXPECT_EQ(folder.status, 3);
    EXPECT_TRUE(folder.err.contains(QStringLiteral("Ocorreu um erro ao tentar salvar o arquivo."))) << folder.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

}  // namespace
}  // namespace vela::test
