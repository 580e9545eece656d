// SIP versus DIOPS: the dialog's rules, both reports over a small DIOPS file made here, the
// presence check with its question, and the connection "diops" removed after every run.
#include "DiopsFile.h"
#include "common/SampleReport.h"
#include "common/TotalsFixture.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "db/OpcaoDAL.h"
#include "reports/DiopsDados.h"
#include "reports/RelatorioSipVsDiops.h"

#include <QFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vela::test {
namespace {

using ::testing::Contains;
using TTipo = TResultadoSipVsDiops::TTipo;

// Matches part of a line, so a test can leave out the cells around the ones it checks. A plain
// string inside Contains must equal the whole line instead.
MATCHER_P(Has, text, "contains \"" + QString(text).toStdString() + "\"") { return arg.contains(text); }

// Detailed balance accounts: group account, five fillers, contract digit.
QString Detalhada(const QString &conta, char digito) { return conta + QStringLiteral("00000") + QLatin1Char(digito); }

// A test opens its quarter with Abrir, writes a DIOPS file with Diops and hands the path to
// Executar, then reads the result and the questions left in FPerguntas. Abrir comes first because
// the reports take the open quarter from the session's data, while the file may hold rows of
// several quarters.
class RptSipVsDiopsTest : public TotalsTest {
protected:
    void Abrir(const QString &trimestre) { CriarTrimestre(trimestre); }

    // Both lists may be empty. Each call writes a new file, because a test may need several: the
    // counter is raised before use, so the first is corvel1.diopsd and the next corvel2.diopsd.
    QString Diops(const QList<TSaldo> &saldos, const QList<TCobertura> &coberturas)
    {
        const QString path = home.Path(QStringLiteral("corvel%1.diopsd").arg(++FArquivos));
        CriarArquivoDiops(path, kOperadora, saldos, coberturas);
        return path;
    }

    // Runs the report as the dialog would, with resposta standing for the user's answer to
    // whatever is asked. The default is Yes, so a test that must not be asked anything has to
    // check FPerguntas itself.
    TResultadoSipVsDiops Executar(const QString &path, TTipoRelatorioSipVsDiops tipo, bool resposta = true)
    {
        // Emptied on each run, so that afterwards the list holds the questions of the last run
        // alone.
        FPerguntas.clear();
        auto resultado = TRelatorioSipvsDiops::Executar(Registro(), QStringLiteral("OPERADORA DE TESTE"), path, tipo,
                                                        [this, resposta](const QString &pergunta) {
                                                            // The callback only records the text and answers. It
                                                            // runs inside Executar, so capturing this and a copy
                                                            // of the answer is enough.
                                                            FPerguntas << pergunta;
                                                            return resposta;
                                                        });
        // Checked here rather than in one test, so it also covers the runs that end in a warning,
        // a cancel or an error. A connection left behind under this name would fail whichever test
        // caused it.
        EXPECT_EQ(TZNDBConnection::GetInstance().GetConnection(QStringLiteral("diops")), nullptr);
        return resultado;
    }

    // Lines of all pages in one list, for tests that do not care on which page a line falls.
    static QStringList Linhas(const TReport &report) { return AllLines(report.Prepare()); }

    // Cobert_Assist rows that make a quarter present (two rows) with a consultation amount
    // on the individual plan's first account.
    static QList<TCobertura> Presente(const QString &trimestre, const char *consulta)
    {
        return {{QStringLiteral("41111101"), trimestre, consulta}, {QStringLiteral("41112101"), trimestre, "0"}};
    }

    // Questions asked during the latest Executar, in the order they came.
    QStringList FPerguntas;
    // Number of DIOPS files made so far by this test; it keeps their names apart.
    int FArquivos = 0;
};

TEST_F(RptSipVsDiopsTest, SummaryOfferedOnlyBefore2013)
{
    // The quarter is accepted with and without the slash. The cases stand on both sides of the
    // limit: 201204 is the last quarter with the summary and 201301 the first without it.
    const struct {
        const char *trimestre;
        bool resumo;
    } cases[] = {{"201204", true},  {"2012/04", true},  {"200201", true},
                 {"201301", false}, {"2013/01", false}, {"201402", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trimestre);
        EXPECT_EQ(TRelatorioSipvsDiops::ResumoDisponivel(QString::fromLatin1(c.trimestre)), c.resumo);
        // The type first selected follows the same limit: the summary wherever it is offered,
        // otherwise the justification, so the dialog never starts on a choice it does not offer.
        EXPECT_EQ(TRelatorioSipvsDiops::TipoInicial(QString::fromLatin1(c.trimestre)),
                  c.resumo ? TTipoRelatorioSipVsDiops::ResumoConferencia
                           : TTipoRelatorioSipVsDiops::JustificativaDiferenca);
    }
    EXPECT_EQ(TRelatorioSipvsDiops::FiltroArquivo(), QStringLiteral("DIOPS (*.diopsd)|*.diopsd"));
}

TEST_F(RptSipVsDiopsTest, DialogProposesTheFileKeptInTheOptions)
{
    Abrir(QStringLiteral("201204"));
    const QString path = Diops({}, {});
    const TOpcaoDAL dal;
    TOpcaoModel opcao = dal.GetOrCreate(TSessao::Instance().Chave());
    // The empty path is saved explicitly, so the first check does not depend on what a newly
    // created options record holds.
    opcao.Pasta_DIOPS_Confronto_Dados.clear();
    dal.Save(opcao);
    // QString treats null and empty as equal, so either passes here.
    EXPECT_EQ(TRelatorioSipvsDiops::CaminhoPadrao(), QString());
    // The same record is saved a second time with a path. CaminhoPadrao must give the new value at
    // once, which means it may not keep the one it returned before.
    opcao.Pasta_DIOPS_Confronto_Dados = path;
    dal.Save(opcao);
    EXPECT_EQ(TRelatorioSipvsDiops::CaminhoPadrao(), path);
}

// The balance rows carry an opening and a closing figure, and the summary shows closing minus
// opening. The Total column comes from the five-digit account itself and is not the sum of the
// plans: below it is 250,50 while the plans add up to only 150,25.
TEST_F(RptSipVsDiopsTest, SummaryPutsAccountsBesideTheSipGroups)
{
    Abrir(QStringLiteral("201204"));
    // The amount is in cents: 123456789 is printed as 1.234.567,89.
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("SP"), QStringLiteral("201204")), 10, 0, 123456789);
    // For account 41111 the total is 350.50 - 100.00 = 250.50. Contract digit 1 feeds the
    // Individual column with 100.00 - 0 = 100.00, and digit 3 the Coletivo Empresarial column with
    // 60.25 - 10.00 = 50.25. Account 41211 holds the disallowed amounts, already negative in the
    // file.
    const QString path = Diops({{QStringLiteral("41111"), "100.00", "350.50", "201204"},
                                {Detalhada(QStringLiteral("41111"), '1'), "0", "100.00", "201204"},
                                {Detalhada(QStringLiteral("41111"), '3'), "10.00", "60.25", "201204"},
                                {QStringLiteral("41211"), "0", "-20.00", "201204"},
                                {Detalhada(QStringLiteral("41211"), '1'), "0", "-5.00", "201204"},
                                {QStringLiteral("41112"), "0", "10.00", "201204"},
                                // Another quarter and another operator's rows are not read.
                                {QStringLiteral("41113"), "0", "999.00", "201203"}},
                               {});
    const TResultadoSipVsDiops resultado = Executar(path, TTipoRelatorioSipVsDiops::ResumoConferencia);
    // ASSERT, because relatorio is null when the result is not a report and the lines below
    // dereference it. The result's own text is printed to explain a failure.
    ASSERT_EQ(resultado.tipo, TTipo::Relatorio) << resultado.texto.toStdString();
    // The file holds no Cobert_Assist rows at all, yet the summary is made without a question: it
    // does not depend on them.
    EXPECT_TRUE(FPerguntas.isEmpty());
    // The file name has the operator's number without the hyphen that the messages show (12345-6),
    // and the quarter without the slash that the page shows (2012/04).
    EXPECT_EQ(resultado.nomeArquivo, QStringLiteral("Resumo_Conferência_123456_201204"));
    const TReportDocument document = resultado.relatorio->Prepare();
    const QStringList lines = AllLines(document);
    // Figures follow the label in the order Total, Individual, Coletivo Empresarial, Coletivo por
    // Adesão. Net consultations are the notified amount plus the negative disallowed one: 250.50 +
    // (-20.00) = 230.50 in total and 100.00 + (-5.00) = 95.00 for the individual plans. The 50.25
    // stays as it was, since no disallowed row exists for that plan.
    for (const QString &expected :
         {QStringLiteral("Páginas 1 de %1").arg(document.PageCount()),
          QStringLiteral("RELATÓRIO DE JUSTIFICATIVA DE DIFERENÇA ENTRE SIP X DIOPS"), QStringLiteral("2012/04"),
          QStringLiteral("EVENTOS AVISADOS - MÉDICO-HOSPITALAR Total Individual Coletivo Empresarial Coletivo por "
                         "Adesão"),
          QStringLiteral("Consultas Médicas 250,50 100,00 50,25 0,00"),
          QStringLiteral("Consultas Médicas (-) -20,00 -5,00 0,00 0,00"),
          // Net events: notified plus disallowed; without disallowance rows the same as notified.
          QStringLiteral("Consultas Médicas 230,50 95,00 50,25 0,00"), QStringLiteral("Exames 10,00 0,00 0,00 0,00"),
          QStringLiteral("Terapias 0,00 0,00 0,00 0,00"),
          QStringLiteral("A - Consultas Médicas 1.234.567,89 1.234.567,89 0,00 0,00"),
          QStringLiteral("I - Procedimentos Odontológicos 0,00 0,00 0,00 0,00")})
        EXPECT_THAT(lines, Contains(Has(expected))) << expected.toStdString();
    // "Exames" of the notified group and of the net group.
    EXPECT_EQ(lines.count(QStringLiteral("Exames 10,00 0,00 0,00 0,00")), 2);
    // The information lines head the DIOPS block (group 01) and the SIP block (group 07) only.
    EXPECT_EQ(lines.count(QStringLiteral("INFORMAÇÕES DIOPS - EM R$")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("INFORMAÇÕES SIP - DESPESAS LÍQUIDAS EM R$")), 1);
    // Each heading was just counted once, so these indexes point to its only line.
    const qsizetype diops = lines.indexOf(QStringLiteral("INFORMAÇÕES DIOPS - EM R$"));
    const qsizetype sip = lines.indexOf(QStringLiteral("INFORMAÇÕES SIP - DESPESAS LÍQUIDAS EM R$"));
    // The DIOPS heading must come before the second group's heading. If that group were missing,
    // indexOf would give -1 and the comparison would fail.
    EXPECT_LT(diops, lines.indexOf(QStringLiteral("(-) GLOSAS - MÉDICOS-HOSPITALAR Total Individual Coletivo "
                                                  "Empresarial Coletivo por Adesão")));
    // The SIP heading follows the last of the DIOPS groups, the dental net events.
    EXPECT_GT(sip, lines.indexOf(QStringLiteral("EVENTOS LÍQUIDOS - ODONTOLÓGICOS Total Individual Coletivo "
                                                "Empresarial Coletivo por Adesão")));
    // The DIOPS figures as the data: every group's lines in order.
    const TReportTable table = resultado.relatorio->Data();
    // The data table is checked apart from the printed pages, because it carries the row ids that
    // the pages do not need to show.
    QStringList ids;
    for (int row = 0; row < table.RowCount(); ++row)
        ids << table.Value(row, QStringLiteral("id")).toString();
    // Seven groups in print order: medical notified (4111x), disallowed (4121x) and net (R4111x),
    // the same three for dental (4112x, 4122x, R4112x), and the SIP lines. Accounts without any
    // balance row keep their line with zeros, so the list stays the same whatever the file holds.
    // The SIP letters go from E to H: this report has no F or G line.
    EXPECT_EQ(ids.join(QLatin1Char(',')),
              QStringLiteral("41111,41112,41113,41114,41115,41116,41211,41212,41213,41214,41215,41216,"
                             "R41111,R41112,R41113,R41114,R41115,R41116,41121,41126,41221,41226,R41121,R41126,"
                             "A,B,C,D,E,H,I"));
}

TEST_F(RptSipVsDiopsTest, JustificationBefore2013UsesTheBalanceAccounts)
{
    // 2012/04 is the last quarter in which the DIOPS column is fed from the balance accounts.
    Abrir(QStringLiteral("201204"));
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("SP"), QStringLiteral("201204")), 10, 0, 123456789);
    // The Cobert_Assist rows are here for the presence check only, two for the open quarter and
    // two for the one before. Their amount of 1 must not reach the report, whose DIOPS figures are
    // the balance amounts 100,00 and 50,25.
    const QString path = Diops({{Detalhada(QStringLiteral("41111"), '1'), "0", "100.00", "201204"},
                                {Detalhada(QStringLiteral("41111"), '3'), "0", "50.25", "201204"}},
                               Presente(QStringLiteral("201204"), "1") + Presente(QStringLiteral("201203"), "1"));
    const TResultadoSipVsDiops resultado = Executar(path, TTipoRelatorioSipVsDiops::JustificativaDiferenca);
    ASSERT_EQ(resultado.tipo, TTipo::Relatorio) << resultado.texto.toStdString();
    EXPECT_EQ(resultado.nomeArquivo, QStringLiteral("Justificativa_Diferença_123456_201204"));
    // For the individual plans the difference is 1.234.567,89 - 100,00 = 1.234.467,89. For the
    // collective-by-employer plans SIP is 0,00 and DIOPS 50,25, and the difference is printed as
    // 50,25 without a sign.
    const QStringList lines = Linhas(*resultado.relatorio);
    // SIP above DIOPS and DIOPS above SIP give a positive difference alike.
    EXPECT_THAT(lines, Contains(QStringLiteral("A Consultas Médicas 1.234.567,89 100,00 1.234.467,89")));
    EXPECT_THAT(lines, Contains(QStringLiteral("A Consultas Médicas 0,00 50,25 50,25")));
    EXPECT_THAT(lines, Contains(QStringLiteral("I Procedimentos Odontológicos 0,00 0,00 0,00")));
    EXPECT_THAT(lines, Contains(Has(QStringLiteral("SIP DIOPS DIFERENÇA JUSTIFICATIVA"))));
    EXPECT_THAT(lines, Contains(QStringLiteral("EVENTOS INDENIZÁVEIS LÍQUIDOS - PADRÃO SIP Coletivo Empresarial "
                                               "Coletivo Empresarial Coletivo Empresarial Coletivo Empresarial")));
    EXPECT_EQ(resultado.relatorio->Data().RowCount(), 3 * 7);
}

// From 2013 the DIOPS column comes from the Cobert_Assist rows. Their amounts accumulate from
// quarter to quarter, so the quarter's own figure is its amount less the previous quarter's.
// Quarter 01 starts the accumulation again and is taken as it stands.
TEST_F(RptSipVsDiopsTest, JustificationFrom2013SubtractsThePreviousQuarterExceptInQuarter01)
{
    // For 201302 two accounts feed line A of the individual plans: (500.00 + 100.00) - 200.00 =
    // 400.00. The second has no row in 201301 and simply counts from zero. Account 41111105 feeds
    // the collective-by-employer plans with 70.00 - 90.00 = -20.00.
    const QList<TCobertura> coberturas{{QStringLiteral("41111101"), QStringLiteral("201302"), "500.00"},
                                       {QStringLiteral("41111202"), QStringLiteral("201302"), "100.00"},
                                       {QStringLiteral("41111105"), QStringLiteral("201302"), "70.00"},
                                       {QStringLiteral("41111101"), QStringLiteral("201301"), "200.00"},
                                       {QStringLiteral("41111105"), QStringLiteral("201301"), "90.00"}};
    // The same rows serve both cases. For 201301 nothing is subtracted, so the individual plans
    // show 200,00 and the collective-by-employer plans 90,00.
    const struct {
        const char *trimestre;
        QString individual;   // line A of the individual plans
        QString empresarial;  // line A of the collective-by-employer plans
    } cases[] = {{"201302", QStringLiteral("A Consultas Médicas 0,00 400,00 400,00"),
                  // 70.00 - 90.00: a negative DIOPS figure still gives a positive difference.
                  QStringLiteral("A Consultas Médicas 0,00 -20,00 20,00")},
                 {"201301", QStringLiteral("A Consultas Médicas 0,00 200,00 200,00"),
                  QStringLiteral("A Consultas Médicas 0,00 90,00 90,00")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trimestre);
        Abrir(QString::fromLatin1(c.trimestre));
        // No balance rows are given, so each DIOPS figure expected below can only come from the
        // Cobert_Assist rows.
        const TResultadoSipVsDiops resultado =
            Executar(Diops({}, coberturas), TTipoRelatorioSipVsDiops::JustificativaDiferenca);
        ASSERT_EQ(resultado.tipo, TTipo::Relatorio) << resultado.texto.toStdString();
        // Quarter 01 asks nothing about 2012/04, which the file does not hold.
        EXPECT_TRUE(FPerguntas.isEmpty());
        // No SIP events are recorded in this test, which is why the first figure of each line is
        // 0,00 and the difference equals the DIOPS figure without its sign.
        const QStringList lines = Linhas(*resultado.relatorio);
        EXPECT_THAT(lines, Contains(c.individual));
        EXPECT_THAT(lines, Contains(c.empresarial));
        EXPECT_THAT(lines, Contains(QStringLiteral("C Exames 0,00 0,00 0,00")));
        // Both tables are emptied so that the next case's Abrir creates its quarter in a database
        // that holds no other.
        ZNData::Execute(QStringLiteral("delete from assistencial"));
        ZNData::Execute(QStringLiteral("delete from operadora"));
    }
}

TEST_F(RptSipVsDiopsTest, PresenceCheckNeedsMoreThanOneRowAndAsksAboutThePreviousQuarter)
{
    Abrir(QStringLiteral("201302"));
    // Exactly one row of the open quarter: not present.
    const TResultadoSipVsDiops ausente =
        Executar(Diops({}, {{QStringLiteral("41111101"), QStringLiteral("201302"), "1"},
                            {QStringLiteral("41111101"), QStringLiteral("201301"), "1"},
                            {QStringLiteral("41112101"), QStringLiteral("201301"), "1"}}),
                 TTipoRelatorioSipVsDiops::JustificativaDiferenca);
    // The previous quarter has its two rows here, but that does not help: the open quarter has one
    // row and that alone ends the run with a warning.
    EXPECT_EQ(ausente.tipo, TTipo::Aviso);
    EXPECT_EQ(ausente.relatorio, nullptr);
    EXPECT_EQ(ausente.titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(ausente.texto, QStringLiteral("A operadora 12345-6 e a competência 2013/02 não estão cadastradas no "
                                            "Banco de Dados do DIOPS."));
    // The open quarter is checked first, so its warning ends the run before the previous quarter
    // is asked about.
    EXPECT_TRUE(FPerguntas.isEmpty());

    // The previous quarter with one row only: the question; No makes no report, Yes goes on.
    const QString anterior =
        Diops({}, Presente(QStringLiteral("201302"), "5") +
                      QList<TCobertura>{{QStringLiteral("41111101"), QStringLiteral("201301"), "1"}});
    // The whole text is compared, including the line break and the blank that follows it. The
    // quarter named is the previous one, 2013/01, not the open one.
    const QString pergunta =
        QStringLiteral("A operadora 12345-6 e a competência 2013/01 (competência anterior) não estão cadastradas no "
                       "Banco de Dados do DIOPS. Isso pode interferir no cálculo da cobertura assistencial pois os "
                       "valores são acumulativos do trimestre anterior.\r\n Deseja Continuar?");
    // With the answer No the result is a cancel, distinct from a warning: there is no report.
    const TResultadoSipVsDiops nao = Executar(anterior, TTipoRelatorioSipVsDiops::JustificativaDiferenca, false);
    EXPECT_EQ(nao.tipo, TTipo::Cancelado);
    EXPECT_EQ(nao.relatorio, nullptr);
    EXPECT_EQ(FPerguntas, QStringList{pergunta});
    const TResultadoSipVsDiops sim = Executar(anterior, TTipoRelatorioSipVsDiops::JustificativaDiferenca, true);
    ASSERT_EQ(sim.tipo, TTipo::Relatorio);
    // One entry again and not two, because Executar clears the list before each run.
    EXPECT_EQ(FPerguntas, QStringList{pergunta});
    // The single row of 201301 is still subtracted after a Yes: 5 - 1 = 4. Too few rows lead to
    // the question but do not make the calculation ignore them.
    EXPECT_THAT(Linhas(*sim.relatorio), Contains(QStringLiteral("A Consultas Médicas 0,00 4,00 4,00")));
}

// Every refused path must come back as a result with its title and text, not as an exception, and
// without a report.
TEST_F(RptSipVsDiopsTest, PathChecksAndFilesOfAnotherKind)
{
    Abrir(QStringLiteral("201204"));
    const QString texto = home.Path(QStringLiteral("texto.diopsd"));
    QFile file(texto);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("isto nao e um banco de dados");
    // Closed before the run, so the text is on disk when the file is opened as a database.
    file.close();
    // A Firebird file without the DIOPS tables (a SIP data file) is refused too.
    const QString sip = WriteTemplateFile(QStringLiteral("outro.sipd"));
    // The first two cases never reach a database and are warnings: a path of blanks counts as not
    // filled in, and a missing file has its own title. The last two files exist but are not DIOPS
    // databases, and both give the same error with the path in quotes.
    const struct {
        QString path;
        TTipo tipo;
        QString titulo;
        QString texto;
    } cases[] = {{QStringLiteral("  "), TTipo::Aviso, QStringLiteral("Atenção"),
                  QStringLiteral("Informe o Banco de Dados do DIOPS.")},
                 {home.Path(QStringLiteral("nada.diopsd")), TTipo::Aviso,
                  QStringLiteral("Banco de Dados não encontrado"),
                  QStringLiteral("O Banco de Dados informado do DIOPS não existe.")},
                 {texto, TTipo::Erro, QStringLiteral("Erro"),
                  QStringLiteral("Este banco de dados não pertence ao CorvelDesk \"") + texto + QStringLiteral("\".")},
                 {sip, TTipo::Erro, QStringLiteral("Erro"),
                  QStringLiteral("Este banco de dados não pertence ao CorvelDesk \"") + sip + QStringLiteral("\".")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Executar also checks that the connection "diops" is gone, which matters most for the two
        // files that fail once they are being opened.
        const TResultadoSipVsDiops resultado = Executar(c.path, TTipoRelatorioSipVsDiops::ResumoConferencia);
        EXPECT_EQ(resultado.tipo, c.tipo);
        EXPECT_EQ(resultado.titulo, c.titulo);
        EXPECT_EQ(resultado.texto, c.texto);
        EXPECT_EQ(resultado.relatorio, nullptr);
    }
    // The default connection is untouched.
    EXPECT_TRUE(TZNDBConnection::GetInstance().GetConnection()->Connected());
}

// Both reports go through the same exports, and each format is searched for the page count, a text
// and an amount in the form that format keeps.
TEST_F(RptSipVsDiopsTest, BothReportsExportToEveryFormat)
{
    Abrir(QStringLiteral("201204"));
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("SP"), QStringLiteral("201204")), 10, 0, 123456789);
    // One file serves both types: the balance rows give the figures, and the Cobert_Assist rows
    // let the justification pass its presence check for 201204 and 201203.
    const QString path = Diops({{QStringLiteral("41111"), "100.00", "350.50", "201204"},
                                {Detalhada(QStringLiteral("41111"), '1'), "0", "100.00", "201204"}},
                               Presente(QStringLiteral("201204"), "1") + Presente(QStringLiteral("201203"), "1"));
    const struct {
        TTipoRelatorioSipVsDiops tipo;
        QString linha;
        QString texto;
        // The workbook keeps a plain number, not the printed text: 250,50 is stored as 250.5, and
        // 1.234.467,89 as 1234467.89.
        QString numero;  // as the workbook keeps it
    } cases[] = {{TTipoRelatorioSipVsDiops::ResumoConferencia,
                  QStringLiteral("Consultas Médicas 250,50 100,00 50,25 0,00"),
                  QStringLiteral("EVENTOS AVISADOS - MÉDICO-HOSPITALAR"), QStringLiteral("250.5")},
                 {TTipoRelatorioSipVsDiops::JustificativaDiferenca,
                  QStringLiteral("A Consultas Médicas 1.234.567,89 100,00 1.234.467,89"),
                  QStringLiteral("JUSTIFICATIVA"), QStringLiteral("1234467.89")}};
    for (const auto &c : cases) {
        const TResultadoSipVsDiops resultado = Executar(path, c.tipo);
        ASSERT_EQ(resultado.tipo, TTipo::Relatorio);
        const TExportedReport exported = ExportAll(*resultado.relatorio, home.Dir().path(), resultado.nomeArquivo);
        // The page count expected in the exports is taken from the report itself, so a layout
        // change does not break this test.
        const int pages = resultado.relatorio->Prepare().PageCount();
        // PDF text can be checked only where it can be extracted; the other formats are checked in
        // any case.
        if (HasPdfText()) {
            const QString pdf = Squeezed(exported.pdf);
            EXPECT_TRUE(pdf.contains(QStringLiteral("Páginas 1 de %1").arg(pages))) << pdf.toStdString();
            EXPECT_TRUE(pdf.contains(c.texto)) << pdf.toStdString();
            EXPECT_TRUE(pdf.contains(QStringLiteral("Consultas Médicas"))) << pdf.toStdString();
            EXPECT_TRUE(pdf.contains(QStringLiteral("1.234.567,89"))) << pdf.toStdString();
        }
        EXPECT_TRUE(exported.html.contains(QStringLiteral("Páginas 1 de %1").arg(pages)));
        EXPECT_TRUE(exported.html.contains(c.texto));
        EXPECT_TRUE(exported.html.contains(QStringLiteral("1.234.567,89")));
        EXPECT_TRUE(exported.xlsxStrings.contains(c.texto));
        // The angle brackets tie the number to the full content of a cell's element, so 250.5 is
        // not found inside 1250.5 or 250.55.
        EXPECT_TRUE(exported.xlsxSheet.contains(QStringLiteral(">") + c.numero + QStringLiteral("<")))
            << exported.xlsxSheet.toStdString();
        EXPECT_TRUE(exported.docx.contains(c.texto));
        EXPECT_TRUE(exported.docx.contains(QStringLiteral("1.234.567,89")));
        EXPECT_TRUE(exported.docx.contains(QStringLiteral("Páginas 1 de %1").arg(pages)));
    }
}

}  // namespace
}  // namespace vela::test
