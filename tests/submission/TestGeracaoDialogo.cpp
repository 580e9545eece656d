// The generation dialog's logic and the gerar-xml command.
#include "common/TotalsFixture.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "submission/GeraXmlDialogo.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace vela;
using namespace vela::test;

namespace {

// Reports a fixed number of errors and counts its calls, so a test can tell a validation that
// passed from one that was never asked for.
class ValidacaoFalsa : public IValidacaoPrevia {
public:
    explicit ValidacaoFalsa(int erros) : FErros(erros) {}
    int Validar() override
    {
        ++chamadas;
        return FErros;
    }
    int chamadas = 0;

private:
    int FErros;
};

class GeracaoDialogoTest : public TotalsTest {
protected:
    void SetUp() override
    {
        // The base fixture opens the data the next call fills, so it runs first.
        TotalsTest::SetUp();
        CriarTrimestre();
        pasta = home.Path(QStringLiteral("xml"));
        QDir().mkpath(pasta);
    }

    // Writes only the key and the number. The date and file name stay null, which is the case
    // where a refusal has no file to name.
    void Envio(int sequencial, const QString &trimestre = kTrimestre)
    {
        ZNData::Execute(QStringLiteral("insert into envio (id_operadora, id_trimestre, sequencial) values (:pop, "
                                       ":ptri, :pseq)"),
                        {{QStringLiteral("pop"), kOperadora},
                         {QStringLiteral("ptri"), trimestre},
                         {QStringLiteral("pseq"), sequencial}});
    }

    // Builds a dialog ready for the OK button. The stored options are loaded first and the fields
    // set afterwards, so that a folder or flag saved earlier does not replace the values of the
    // test. The fixed file name lets the tests look for the result.
    TGeraXmlDialogo Dialogo(int sequencial, bool semValidar)
    {
        TGeraXmlDialogo view(Registro());
        view.Opcoes(QStringLiteral("Carregar"));
        view.PastaXml = pasta;
        view.Sequencial = sequencial;
        view.EnviarXMLSemValidar = semValidar;
        view.NomeArquivoXml = QStringLiteral("teste.xsip");
        return view;
    }

    QString pasta;
};

TEST_F(GeracaoDialogoTest, NextSequenceLeavesOutTheReservedNumber)
{
    EXPECT_EQ(TGeraXmlDialogo::ProximoSequencial(Registro()), 1);
    // The reserved 99999 must not take part in the search for the highest number, or the next one
    // would be 100000.
    Envio(99999);
    EXPECT_EQ(TGeraXmlDialogo::ProximoSequencial(Registro()), 1);
    // Another quarter's sends do not count.
    ZNData::Execute(QStringLiteral("insert into operadora (id_operadora, id_trimestre, nome) values (:pop, "
                                   "\"201403\", \"OUTRO\")"),
                    {{QStringLiteral("pop"), kOperadora}});
    // A higher number in another quarter of the same operator: were it counted, the result at the
    // end would be 8 and not 5.
    Envio(7, QStringLiteral("201403"));
    for (int sequencial = 1; sequencial <= 4; ++sequencial)
        Envio(sequencial);
    EXPECT_EQ(TGeraXmlDialogo::ProximoSequencial(Registro()), 5);
}

// A number that is taken (by a file of this registration, or by the totals) is refused with the
// file it names and the next free number; another quarter's numbers do not count.
TEST_F(GeracaoDialogoTest, ASequenceNumberAlreadyTakenIsRefusedWithTheNextFreeOne)
{
    ZNData::Execute(QStringLiteral("insert into operadora (id_operadora, id_trimestre, nome) values (:pop, "
                                   "\"201403\", \"OUTRO\")"),
                    {{QStringLiteral("pop"), kOperadora}});
    Envio(7, QStringLiteral("201403"));
    Envio(2);
    ZNData::Execute(QStringLiteral("insert into envio (id_operadora, id_trimestre, sequencial, data, nome_arquivo) "
                                   "values (:pop, :ptri, 3, :pdata, :pnome)"),
                    {{QStringLiteral("pop"), kOperadora},
                     {QStringLiteral("ptri"), kTrimestre},
                     {QStringLiteral("pdata"), QDate(2014, 7, 15)},
                     {QStringLiteral("pnome"), QStringLiteral("/xml/primeiro.xsip")}});
    const struct {
        int sequencial;
        QString esperado;  // empty: free
    } casos[] = {
        {2, QStringLiteral("O sequencial 2 já foi usado.\r\nInforme outro sequencial; o próximo livre é 4.")},
        {3, QStringLiteral("O sequencial 3 já foi usado no arquivo \"/xml/primeiro.xsip\", gerado em 15/07/2014.\r\n"
                           "Informe outro sequencial; o próximo livre é 4.")},
        {99999,
         QStringLiteral("O sequencial 99999 é reservado e não pode ser usado.\r\nInforme outro sequencial; o próximo "
                        "livre é 4.")},
        {7, QString()},
        {4, QString()},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.sequencial);
        const auto aviso = TGeraXmlDialogo::VerificarSequencialLivre(Registro(), caso.sequencial);
        // Fatal on a mismatch, so the code below reads the warning only when one was expected.
        ASSERT_EQ(aviso.has_value(), !caso.esperado.isEmpty());
        if (aviso) {
            EXPECT_EQ(aviso->mensagem, caso.esperado);
            EXPECT_EQ(aviso->titulo, QStringLiteral("Sequencial Inválido"));
        }
    }

    // The dialog stops there: no validation, no file, the number left as typed.
    ValidacaoFalsa limpa(0);
    // Validation is switched on for this dialog, so zero calls show that the number is checked
    // before the validation starts.
    TGeraXmlDialogo view = Dialogo(3, false);
    const TResultadoDialogo recusado = view.BtnOKClick(limpa);
    ASSERT_TRUE(recusado.aviso.has_value());
    EXPECT_EQ(recusado.aviso->titulo, QStringLiteral("Sequencial Inválido"));
    EXPECT_EQ(limpa.chamadas, 0);
    EXPECT_EQ(view.Sequencial, 3);
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
    // The three rows are those inserted above: 7 in the other quarter, then 2 and 3. The refused
    // run adds none.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from envio")).toInt(), 3);
}

TEST(GeracaoNomeArquivo, ProposedNameJoinsRegistrationQuarterStartAndTheMoment)
{
    struct Caso {
        const char *trimestre;
        QDateTime agora;
        const char *esperado;
    };
    // The quarter appears as its first day and the moment as day, month, year and time without
    // separators: 201402 gives 01042014, and 201304 gives 01102013. Single digits are padded, so
    // 9:05:30 becomes 090530.
    const Caso casos[] = {
        {"201402", QDateTime(QDate(2014, 7, 15), QTime(9, 5, 30)), "123456_01042014_15072014090530.xsip"},
        {"201304", QDateTime(QDate(2014, 1, 2), QTime(23, 59, 1)), "123456_01102013_02012014235901.xsip"},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(TGeraXmlDialogo::NomeArquivoProposto(QStringLiteral("123456"), QString::fromLatin1(caso.trimestre),
                                                       caso.agora),
                  QString::fromLatin1(caso.esperado));
}

TEST_F(GeracaoDialogoTest, PreconditionsStopAtTheFirstFailureWithTheirMessages)
{
    // This folder is never created, so it stands for a path that does not exist.
    const QString ausente = QDir(pasta).filePath(QStringLiteral("nao_existe"));
    struct Caso {
        QString pasta;
        int sequencial;
        std::optional<TAvisoGeracao> esperado;
    };
    // The first two rows also have an invalid sequence of 0, yet expect the message about the
    // folder: the folder is checked first, then the number. A name made only of blanks counts as
    // not given, and nullopt means that nothing stops the generation.
    const Caso casos[] = {
        {QStringLiteral("   "), 0,
         TAvisoGeracao{QStringLiteral("Informe o nome da pasta para gerar o arquivo XML do SIP."),
                       QStringLiteral("Pasta não informada")}},
        {ausente, 0,
         TAvisoGeracao{QStringLiteral("A pasta informada para gerar o XML do SIP não foi encontrada.\r\n\r\n") +
                           ausente,
                       QStringLiteral("Pasta não encontrada")}},
        {pasta, 0,
         TAvisoGeracao{QStringLiteral("O número do sequencial deve ser maior do que 0"),
                       QStringLiteral("Sequencial Inválido")}},
        {pasta, -3,
         TAvisoGeracao{QStringLiteral("O número do sequencial deve ser maior do que 0"),
                       QStringLiteral("Sequencial Inválido")}},
        {pasta, 1, std::nullopt},
    };
    for (const Caso &caso : casos) {
        const auto aviso = TGeraXmlDialogo::VerificarPreCondicoes(caso.pasta, caso.sequencial);
        ASSERT_EQ(aviso.has_value(), caso.esperado.has_value()) << caso.pasta.toStdString();
        if (aviso) {
            EXPECT_EQ(aviso->mensagem, caso.esperado->mensagem);
            EXPECT_EQ(aviso->titulo, caso.esperado->titulo);
        }
    }
}

TEST_F(GeracaoDialogoTest, ValidationErrorsBlockTheGenerationUnlessTheOptionIsSet)
{
    // Both dialogs share this object, so its call count tells what the second one did.
    ValidacaoFalsa comErros(2);
    TGeraXmlDialogo view = Dialogo(1, false);
    const TResultadoDialogo bloqueado = view.BtnOKClick(comErros);
    ASSERT_TRUE(bloqueado.aviso.has_value());
    EXPECT_EQ(bloqueado.aviso->mensagem, QStringLiteral("Existem erros que impedem a geração do XML do SIP.\r\n"
                                                        "Você deverá corrigir estes erros antes."));
    EXPECT_EQ(bloqueado.aviso->titulo, QStringLiteral("Erro"));
    EXPECT_EQ(comErros.chamadas, 1);
    // A blocked run does not use up the number; it can be tried again once the errors are
    // corrected.
    EXPECT_EQ(view.Sequencial, 1);
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());

    TGeraXmlDialogo semValidar = Dialogo(1, true);
    // Set here only to see later that the flag was stored; the loading at the end reads it back.
    semValidar.ValidarXML = true;
    const TResultadoDialogo gerado = semValidar.BtnOKClick(comErros);
    // Still one call, from the first dialog: with the option set the validation is skipped, not
    // run and ignored.
    EXPECT_EQ(comErros.chamadas, 1);
    ASSERT_FALSE(gerado.aviso.has_value());
    EXPECT_EQ(gerado.resultado, TResultadoGeracao::Gerado);
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(QStringLiteral("teste.xsip"))));
    // After a generation the dialog moves on to the following number by itself.
    EXPECT_EQ(semValidar.Sequencial, 2);

    // The folder and the schema check flag are kept for the next time.
    TGeraXmlDialogo seguinte(Registro());
    // Loads in a new dialog object, so the values can only come from storage. The action name is
    // accepted in lower case as well as in the form used by Dialogo.
    seguinte.Opcoes(QStringLiteral("carregar"));
    EXPECT_EQ(seguinte.PastaXml, pasta);
    EXPECT_TRUE(seguinte.ValidarXML);
}

TEST_F(GeracaoDialogoTest, CleanValidationLetsTheGenerationRun)
{
    // Zero errors is what lets the generation go on; the validation is still asked exactly once.
    ValidacaoFalsa limpa(0);
    TGeraXmlDialogo view = Dialogo(4, false);
    const TResultadoDialogo gerado = view.BtnOKClick(limpa);
    EXPECT_EQ(limpa.chamadas, 1);
    EXPECT_EQ(gerado.resultado, TResultadoGeracao::Gerado);
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select sequencial from envio")).toInt(), 4);
}

TEST_F(GeracaoDialogoTest, FailedGenerationStillOffersTheNextNumber)
{
    // The send record cannot be written: the generation fails at its end.
    ZNData::Execute(QStringLiteral("create exception e_envio_teste \"envio recusado\""));
    // The trigger fires before each insert into envio and raises the exception, so the generation
    // fails just when it records the send.
    ZNData::Execute(QStringLiteral("create trigger t_envio_teste for envio before insert as begin exception "
                                   "e_envio_teste; end"));
    ValidacaoFalsa limpa(0);
    TGeraXmlDialogo view = Dialogo(1, true);
    EXPECT_THROW(view.BtnOKClick(limpa), DatabaseError);
    // The number moves on even though the call throws, so the step to the next one does not depend
    // on success. The file, in contrast, must be gone.
    EXPECT_EQ(view.Sequencial, 2);
    EXPECT_FALSE(QFile::exists(QDir(pasta).filePath(QStringLiteral("teste.xsip"))));
}

// `vela gerar-xml`, run as a user would run it.
class GerarXmlCommand : public GeracaoDialogoTest {
protected:
    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    // Runs the real program on the data file of this test. The connection of the test is closed
    // while the other process works and opened again before returning, so that the queries after a
    // run see what it wrote.
    Run Vela(QStringList arguments)
    {
        // Taken before disconnecting, because the path is needed for the arguments.
        const QString banco = TZNDBConnection::GetInstance().GetConnection()->Database;
        TZNDBConnection::GetInstance().GetConnection()->Disconnect();
        arguments = QStringList{QStringLiteral("--banco"),     banco,     QStringLiteral("--operadora"), kOperadora,
                                QStringLiteral("--trimestre"), kTrimestre} +
                    arguments;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the program at the temporary home of the test, so settings are not read from or
        // written to the user's own folder. The rest of the environment is inherited.
        environment.insert(QStringLiteral("VELA_HOME"), home.Dir().path());
        process.setProcessEnvironment(environment);
        process.start(VelaProgram(), arguments);
        // Waits up to two minutes; a program that cannot start or does not end in time is reported
        // as a failure here.
        EXPECT_TRUE(process.waitForFinished(120000));
        Run run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
        TZNDBConnection::GetInstance().GetConnection()->Connect();
        return run;
    }

    // Writes a small schema whose root mensagemSIP takes exactly the elements given in
    // `raizFilhos`, in that order. The type "qualquer" accepts any content without checking it, so
    // only the children of the root decide the outcome. Each call overwrites the same file, so a
    // schema must be used before the next one is written.
    QString Xsd(const char *raizFilhos)
    {
        const QString path = home.Path(QStringLiteral("teste.xsd"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="mensagemSIP"><xs:complexType><xs:sequence>)") +
                   raizFilhos + R"(</xs:sequence></xs:complexType></xs:element>
  <xs:complexType name="qualquer"><xs:sequence>
    <xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence></xs:complexType>
</xs:schema>)");
        return path;
    }
};

TEST_F(GerarXmlCommand, ExitStatusesFollowTheOutcome)
{
    // Two blanks reach the program as an argument and are treated as no folder at all.
    const Run semPasta = Vela({QStringLiteral("gerar-xml"), QStringLiteral("--pasta"), QStringLiteral("  "),
                               QStringLiteral("--sem-validar")});
    EXPECT_EQ(semPasta.status, 1);
    EXPECT_TRUE(semPasta.err.contains(QStringLiteral("Informe o nome da pasta para gerar o arquivo XML do SIP.")));

    // A quarter without movement does not pass the validation.
    const Run comErros = Vela({QStringLiteral("gerar-xml"), QStringLiteral("--pasta"), pasta});
    EXPECT_EQ(comErros.status, 1) << comErros.out.toStdString();
    // On the console the lines are parted by a plain line feed, where the dialog's message has CR
    // LF.
    EXPECT_TRUE(comErros.err.contains(QStringLiteral("Existem erros que impedem a geração do XML do SIP.\n"
                                                     "Você deverá corrigir estes erros antes.")))
        << comErros.err.toStdString();
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());

    const Run gerado = Vela({QStringLiteral("gerar-xml"), QStringLiteral("--pasta"), pasta,
                             QStringLiteral("--sem-validar"), QStringLiteral("--sequencial"), QStringLiteral("6")});
    EXPECT_EQ(gerado.status, 0) << gerado.err.toStdString();
    // The name contains the real time of the run, so the test checks only the part before it and
    // takes the rest from the folder.
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos.first().startsWith(QStringLiteral("123456_01042014_")));
    EXPECT_TRUE(gerado.out.contains(QStringLiteral("Arquivo: ") + QDir(pasta).filePath(arquivos.first())));
    // The number given on the command line is used as it is, even though 1 would be the next one
    // in an empty table.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select sequencial from envio")).toInt(), 6);

    // Repeats the command with number 6 now taken. The refusal names the first file and offers 6 +
    // 1 = 7; the date is left out of the check because it is the day the test runs.
    const Run repetido = Vela({QStringLiteral("gerar-xml"), QStringLiteral("--pasta"), pasta,
                               QStringLiteral("--sem-validar"), QStringLiteral("--sequencial"), QStringLiteral("6")});
    EXPECT_EQ(repetido.status, 1);
    EXPECT_TRUE(repetido.err.contains(QStringLiteral("O sequencial 6 já foi usado no arquivo \"") +
                                      QDir(pasta).filePath(arquivos.first()) + QStringLiteral("\", gerado em ")))
        << repetido.err.toStdString();
    EXPECT_TRUE(repetido.err.contains(QStringLiteral("Informe outro sequencial; o próximo livre é 7.")))
        << repetido.err.toStdString();
    // The refused run, even within the same second, leaves the first file as it was.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), arquivos);
}

TEST_F(GerarXmlCommand, SchemaCheckAfterTheGeneration)
{
    // Lists the three parts of the message in the order in which the file holds them, so the
    // generated file conforms.
    const QString valido = Xsd(R"(<xs:element name="cabecalho" type="qualquer"/>
      <xs:element name="mensagem" type="qualquer"/><xs:element name="epilogo" type="qualquer"/>)");
    const Run aceito = Vela({QStringLiteral("gerar-xml"), QStringLiteral("--pasta"), pasta,
                             QStringLiteral("--sem-validar"), QStringLiteral("--schema"), valido});
    EXPECT_EQ(aceito.status, 0) << aceito.err.toStdString();

    // Leaves out the last part. The file still ends with epilogo, which the schema does not
    // expect, so the error must name that element.
    const QString semEpilogo = Xsd(R"(<xs:element name="cabecalho" type="qualquer"/>
      <xs:element name="mensagem" type="qualquer"/>)");
    const Run recusado = Vela({QStringLiteral("gerar-xml"), QStringLiteral("--pasta"), pasta,
                               QStringLiteral("--sem-validar"), QStringLiteral("--schema"), semEpilogo});
    // The status reflects the schema check and not the generation, so a status of 1 does not mean
    // that no file was written.
    EXPECT_EQ(recusado.status, 1);
    EXPECT_TRUE(recusado.err.contains(QStringLiteral("epilogo"))) << recusado.err.toStdString();
    // The file itself was generated and recorded before the check.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from envio")).toInt(), 2);
}

}  // namespace
