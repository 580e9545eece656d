// The `vela itens` and `vela opcoes` commands, run as a user would run them.
#include "common/TestSupport.h"

#include "db/DBConnection.h"
#include "db/OperadoraBLL.h"
#include "db/OperadoraDAL.h"
#include "db/ZNData.h"
#include "db/OpcaoDAL.h"
#include "sip/CriarTrimestre.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vela;
using test::CliRun;
using test::RunVela;

namespace {

// Each test works on a data file that SetUp builds in the test process and then closes. Vela runs
// the program on that file as a separate process, and Coluna reopens it afterwards to see what was
// really stored. The connection is a process-wide singleton, so whoever opens it here has to close
// it before the next Vela call.
class ItensOpcoesCommands : public test::DataFileTest {
protected:
    // The order matters: the registration goes in first, CriarTrimestre then gets the same
    // operator and quarter, and the update after it can change figures only in rows that already
    // exist by then.
    void SetUp() override
    {
        path = OpenFreshDataFile();
        TOperadoraModel model;
        TOperadoraBLL().GetDefaultValues(model);
        model.Id_Operadora = QStringLiteral("123456");
        model.Id_Trimestre = QStringLiteral("201404");
        // Individual plans in Ambulatorial, collective company plans in Odontológica.
        model.Individual_Familiar = 1;
        // One S or N for each segmentation, in code order: SNNN reports code 1 (Ambulatorial)
        // alone, and NNNS below reports code 4 (Odontológica) alone. The refusal test expects
        // exactly these two as the available ones.
        model.Individual_Familiar_Segmentacao = QStringLiteral("SNNN");
        model.Coletivo_Empresarial = 1;
        model.Coletivo_Empresarial_Segmentaca = QStringLiteral("NNNS");
        // Leaves contract type 3 unreported, so that `itens` refuses it whatever the segmentation.
        model.Coletivo_Por_Adesao = 0;
        TOperadoraDAL().Insert(model);
        TVELALib::CriarTrimestre(model.Id_Operadora, model.Id_Trimestre);
        // Figures long enough to show the number format: 12345 has to be listed as 12.345 and
        // 1234567.5 as 1.234.567,50. Contract type 2 is left without values, which the JSON check
        // relies on.
        ZNData::Execute(QStringLiteral("update assistencial set total_despesa_liquida = 1234567.5, "
                                       "total_evento_ocorrido = 12345, total_beneficiario_fora_periodo = 7 "
                                       "where id_item = \"angiologia\" and id_tipo_contratacao = 1"));
        // The options row that Coluna reads by its id 1. Its operator and quarter must match the
        // registration above.
        ZNData::Execute(QStringLiteral("insert into opcao (opcaoid, id_operadora, id_trimestre) values "
                                       "(1, \"123456\", \"201404\")"));
        Fechar();
    }

    static void Fechar() { TZNDBConnection::GetInstance().GetConnection()->Disconnect(); }

    // The engine serves a file to one process at a time: the caller closes it first.
    CliRun Vela(const QStringList &arguments, const QByteArray &input = {})
    {
        // The data file option goes before the command, so a test passes just the command and its
        // own arguments.
        return RunVela(home, QStringList{QStringLiteral("--banco"), path} + arguments, input);
    }

    // Reads one column of the options row straight from the file, without going through the
    // command under test. The name is pasted into the SQL text, so it has to be a plain column
    // name.
    QVariant Coluna(const QString &column)
    {
        TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection();
        connection->Database = path;
        connection->Connect();
        const QVariant value =
            ZNData::Scalar(QStringLiteral("select ") + column + QStringLiteral(" from opcao where opcaoid = 1"));
        // Closed again before returning, so that a test can alternate Coluna and Vela freely.
        Fechar();
        return value;
    }

    QString path;
};

}  // namespace

TEST_F(ItensOpcoesCommands, ItensListsTheAmbulatorialTreeIndented)
{
    const CliRun run = Vela({QStringLiteral("itens"), QStringLiteral("--contratacao"), QStringLiteral("1"),
                             QStringLiteral("--segmentacao"), QStringLiteral("1")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Without SkipEmptyParts the newline at the end of the output would count as one more line.
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An assertion that stops the test, because first() below must not be called on an empty list.
    ASSERT_EQ(lines.size(), 64);
    // The indent grows with the depth in the tree: one space before the top item A, seven before
    // item 1.2.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral(" A. CONSULTAS MÉDICAS"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().trimmed().endsWith(QStringLiteral("consultasMedicas")));
    // The filter is case-sensitive, so it matches the item id that ends the line and not the title
    // "Angiologia". If nothing matches, value(0) gives an empty string and the checks below fail
    // without a crash.
    const QString angiologia = lines.filter(QStringLiteral("angiologia")).value(0);
    EXPECT_TRUE(angiologia.startsWith(QStringLiteral("       1.2 Angiologia"))) << angiologia.toStdString();
    EXPECT_TRUE(angiologia.contains(QStringLiteral("12.345"))) << angiologia.toStdString();
    EXPECT_TRUE(angiologia.contains(QStringLiteral("<...>")));
    EXPECT_TRUE(angiologia.contains(QStringLiteral("1.234.567,50")));

    // The other reported pair, contract type 2 with segmentation 4, which also shows that each
    // pair lists its own tree.
    const CliRun json = Vela({QStringLiteral("--json"), QStringLiteral("itens"), QStringLiteral("--contratacao"),
                              QStringLiteral("2"), QStringLiteral("--segmentacao"), QStringLiteral("4")});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8())[QStringLiteral("itens")].toArray();
    EXPECT_EQ(rows.size(), 15);
    EXPECT_TRUE(rows.at(0)[QStringLiteral("idSequencia")].toString().startsWith(QLatin1Char('I')));
    // SetUp gave this contract type no expenses, so the value reads as empty text and not as a
    // formatted zero.
    EXPECT_EQ(rows.at(0)[QStringLiteral("vTotalDespesaLiquida")].toString(), QString());
}

// Status 2 is for wrong usage: a contract code out of range, a missing segmentation and a code
// that is not a number.
TEST_F(ItensOpcoesCommands, ItensRefusesBadCodes)
{
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("itens"), QStringLiteral("--contratacao"), QStringLiteral("4"),
                      QStringLiteral("--segmentacao"), QStringLiteral("1")},
          QStringList{QStringLiteral("itens"), QStringLiteral("--contratacao"), QStringLiteral("1")},
          QStringList{QStringLiteral("itens"), QStringLiteral("--contratacao"), QStringLiteral("x"),
                      QStringLiteral("--segmentacao"), QStringLiteral("0")}}) {
        const CliRun run = Vela(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// These codes are well formed, so the status is 1 and not 2: it is the registration that rules
// them out. The message names the segmentations that remain for the contract type.
TEST_F(ItensOpcoesCommands, ItensRefusesWhatTheRegistrationDoesNotReport)
{
    struct Case {
        const char *contratacao;
        const char *segmentacao;
        QString mensagem;
    };
    // The first case fails on the contract type itself, the other two on a segmentation whose
    // position in the mask holds N.
    const Case cases[] = {
        {"3", "1", QStringLiteral("O Tipo de Contratação \"COLETIVO POR ADESÃO\" não está disponível")},
        {"1", "2",
         QStringLiteral("A Segmentação \"Hospitalar\" não está disponível para o Tipo de Contratação "
                        "\"Individual ou Familiar\" neste Trimestre de Reconhecimento.\nDisponíveis: "
                        "1-Ambulatorial")},
        {"2", "1",
         QStringLiteral("A Segmentação \"Ambulatorial\" não está disponível para o Tipo de Contratação "
                        "\"Coletivo Empresarial\" neste Trimestre de Reconhecimento.\nDisponíveis: "
                        "4-Odontológica")},
    };
    for (const Case &c : cases) {
        const CliRun run =
            Vela({QStringLiteral("itens"), QStringLiteral("--contratacao"), QString::fromLatin1(c.contratacao),
                  QStringLiteral("--segmentacao"), QString::fromLatin1(c.segmentacao)});
        EXPECT_EQ(run.status, 1) << c.contratacao << c.segmentacao;
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.mensagem)) << run.err.toStdString();
    }
}

TEST_F(ItensOpcoesCommands, OpcoesSetsAPasswordWithoutShowingIt)
{
    const QString secret = QStringLiteral("Segredo-123");
    // A "-" in place of the value makes the command take the password from its input, which keeps
    // it off the command line. The newline ends the input and must not become part of the
    // password, as the last check confirms.
    const CliRun set =
        Vela({QStringLiteral("opcoes"), QStringLiteral("SMTPSENHA"), QStringLiteral("-")}, secret.toUtf8() + '\n');
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    EXPECT_EQ(set.out.trimmed(), QStringLiteral("********"));

    const CliRun all = Vela({QStringLiteral("opcoes")});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    EXPECT_FALSE(all.out.contains(secret));
    EXPECT_TRUE(all.out.contains(QStringLiteral("SMTPSenha")));
    EXPECT_TRUE(all.out.contains(QStringLiteral("********")));
    // An ordinary option in the same listing shows that the command printed the options and did
    // not stop at the masked one.
    EXPECT_TRUE(all.out.contains(QStringLiteral("Id_Operadora")));

    const QString stored = Coluna(QStringLiteral("smtpsenha")).toString();
    // The column must hold the protected form, and Reveal must give back the exact text even
    // though another process wrote it.
    EXPECT_TRUE(TPasswordProtector::IsProtected(stored));
    EXPECT_EQ(TPasswordProtector().Reveal(stored), secret);
}

TEST_F(ItensOpcoesCommands, OpcoesSetsValuesByTheirTypeAndRunsTheChecks)
{
    // Option names are accepted in any mix of case: here in lower case, below in capitals and as
    // listed.
    const CliRun porta = Vela({QStringLiteral("opcoes"), QStringLiteral("proxyporta"), QStringLiteral("3128")});
    ASSERT_EQ(porta.status, 0) << porta.err.toStdString();
    EXPECT_EQ(porta.out.trimmed(), QStringLiteral("3128"));

    // SIM is a valid value, but the proxy cannot be turned on before its server is known. This
    // fails a check (status 1), and the column stays at N.
    const CliRun refused = Vela({QStringLiteral("opcoes"), QStringLiteral("UTILIZARPROXY"), QStringLiteral("SIM")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("O servidor Proxy não foi informado.")))
        << refused.err.toStdString();
    EXPECT_EQ(Coluna(QStringLiteral("utilizarproxy")).toString(), QStringLiteral("N"));

    EXPECT_EQ(Vela({QStringLiteral("opcoes"), QStringLiteral("ProxyServidor"), QStringLiteral("proxy.local")}).status,
              0);
    // The same command passes once the server is set, and SIM is stored as S.
    EXPECT_EQ(Vela({QStringLiteral("opcoes"), QStringLiteral("UTILIZARPROXY"), QStringLiteral("SIM")}).status, 0);
    EXPECT_EQ(Coluna(QStringLiteral("utilizarproxy")).toString(), QStringLiteral("S"));

    // Text where a number is needed and an unknown option both count as wrong usage, and the port
    // set earlier survives them.
    EXPECT_EQ(Vela({QStringLiteral("opcoes"), QStringLiteral("proxyporta"), QStringLiteral("muitas")}).status, 2);
    EXPECT_EQ(Vela({QStringLiteral("opcoes"), QStringLiteral("NaoExiste"), QStringLiteral("1")}).status, 2);
    EXPECT_EQ(Coluna(QStringLiteral("proxyporta")).toInt(), 3128);

    // Values the options cannot hold are refused and leave the stored one as it was.
    const struct {
        const char *chave;
        const char *valor;
        // 2 when the value has the wrong form or the option is changed by another command, 1 when
        // a well-formed value fails a check. So 70000 ends with 1, while "muitas" above ends with
        // 2.
        int status;
        const char *mensagem;
        const char *coluna;
    } recusas[] = {
        {"UtilizarProxy", "talvez", 2, "Informe S ou N.", "utilizarproxy"},
        {"ProxyPorta", "70000", 1, "A porta do servidor Proxy deve ser um número de 0 a 65535.", "proxyporta"},
        {"ProxyPorta", "-5", 1, "A porta do servidor Proxy deve ser um número de 0 a 65535.", "proxyporta"},
        {"Id_Operadora", "xyz", 2, "vela operadora selecionar", "id_operadora"},
        {"Id_Trimestre", "209999", 2, "vela operadora selecionar", "id_trimestre"},
    };
    for (const auto &c : recusas) {
        SCOPED_TRACE(c.chave);
        // Read just before each run, so every case is compared with the value it found and does
        // not depend on the cases before it.
        const QString antes = Coluna(QString::fromLatin1(c.coluna)).toString();
        const CliRun run = Vela({QStringLiteral("opcoes"), QString::fromLatin1(c.chave), QString::fromLatin1(c.valor)});
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.mensagem))) << run.err.toStdString();
        EXPECT_EQ(Coluna(QString::fromLatin1(c.coluna)).toString(), antes);
    }
    EXPECT_EQ(Vela({QStringLiteral("opcoes"), QStringLiteral("UtilizarProxy"), QStringLiteral("n")}).status, 0);
    EXPECT_EQ(Coluna(QStringLiteral("utilizarproxy")).toString(), QStringLiteral("N"));
    // 65535 is the highest port accepted, the upper end of the range that the refusals above
    // quote.
    EXPECT_EQ(Vela({QStringLiteral("opcoes"), QStringLiteral("ProxyPorta"), QStringLiteral("65535")}).status, 0);
}
