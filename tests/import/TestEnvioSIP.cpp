// The SIP file of a hand-made quarter checked against the project's schema of the message
// (tests/submission/data/sipV1_02.xsd), broken copies of it reported with their line and
// column, and the round trip: the file imported back gives the same own figures.
#include "import/ImportaMovimentoFixture.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "import/ExcluiMovimento.h"
#include "submission/GeraXml.h"
#include "submission/ZNXMLValid.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace vela;
using namespace vela::test;

namespace {

// The source folder is compiled in, so the schema is found whatever folder the tests run from.
QString EsquemaSIP() { return QStringLiteral(VELA_TESTS_SOURCE_DIR "/submission/data/sipV1_02.xsd"); }

// Own figures of a quarter in every segmentation and both contract types, on parents
// and sub-items, several UFs and quarters of occurrence; only the figures each item takes.
const QStringList kMovimento = {
    QStringLiteral("1;1;consultasMedicasAmb;SP;201401;10;5;1.234,56"),
    QStringLiteral("1;1;angiologia;SP;201401;4;0;0"),
    QStringLiteral("1;1;consultaMedProntSoc;RJ;201401;9;3;500,10"),
    QStringLiteral("1;1;exames;SP;201304;2;1;80,00"),
    QStringLiteral("1;1;mamografia50a69;SP;201304;1;1;0"),
    QStringLiteral("1;2;internacoes;SP;201401;3;2;3.000,00"),
    QStringLiteral("1;2;clinica;SP;201401;2;0;0"),
    QStringLiteral("1;2;hospitalar;SP;201401;1;1;0"),
    QStringLiteral("1;2;internacoesUtiNeo48;MG;201402;1;0;0"),
    QStringLiteral("1;3;partoNormal;SP;201402;1;0;0"),
    QStringLiteral("1;3;neoplasias;SP;201402;2;0;0"),
    QStringLiteral("1;3;demaisDespMedHosp;SP;201402;0;0;99,99"),
    QStringLiteral("2;1;consultasMedicasAmb;SP;201401;7;2;70,00"),
    QStringLiteral("2;4;consultasOdontoInic;BA;201401;5;4;150,00"),
    QStringLiteral("2;4;atividadeEduIndividual;BA;201401;3;0;0"),
};

// Carries the quarter through the whole path: Movimento imports kMovimento, Gerar writes the
// submission file from it, and Proprios reads the stored figures as a map that can be compared
// before and after.
class EnvioSIPTest : public ImportaMovimentoTest {
protected:
    void SetUp() override
    {
        ImportaMovimentoTest::SetUp();
        // A folder of its own for submission files. The source CSV stays outside it, in home, so
        // that a listing shows just what was generated.
        pasta = home.Path(QStringLiteral("envio"));
        QDir().mkpath(pasta);
    }

    void Movimento()
    {
        // The fields of a line are contract type, segmentation, item, UF, quarter of occurrence,
        // events, beneficiaries and expense. A failed assertion leaves this method but not the
        // calling test, which goes on without the movement.
        ASSERT_EQ(Importar(Arquivo(kMovimento, QStringLiteral("\r\n"), false, QStringLiteral("origem.csv"))),
                  TResultadoImportacao::Concluida)
            << Erros().toStdString();
    }

    QString Gerar(int sequencial = 1)
    {
        // The number is part of the name, so a second file in the same test does not overwrite the
        // first: 2 gives 123456_2.xsip.
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("123456_%1.xsip").arg(sequencial));
        TGeraXml geracao(Registro(), arquivo, sequencial);
        // A fixed clock, set before the generation, keeps the file's date and time the same on
        // each run.
        geracao.SetRelogio([] { return QDateTime(QDate(2014, 7, 15), QTime(9, 5, 30)); });
        EXPECT_EQ(geracao.GerarArquivo(), TResultadoGeracao::Gerado);
        // The movement is meant to be complete, so even a warning counts as a failure here.
        EXPECT_TRUE(geracao.Avisos().isEmpty()) << geracao.Avisos().join(QLatin1Char('\n')).toStdString();
        return arquivo;
    }

    // The own figures of every movement row that carries one, for the items that take
    // entries (the three that do not are left out of an import by design).
    static std::map<QString, QString> Proprios()
    {
        std::map<QString, QString> rows;
        // NULL counts as zero, and a row with nothing but zeros is left out, so rows that exist
        // only as structure make no difference. There is no condition on operator or quarter: the
        // result covers the whole data file, which holds a single quarter in these tests.
        auto query = ZNData::CreateQuery(
            QStringLiteral(
                "select id_tipo_contratacao, id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, "
                "coalesce(total_evento_ocorrido, 0), coalesce(total_beneficiario_fora_perio, 0), "
                "coalesce(total_despesa_liquida, 0) from assistencial_uf where upper(id_item) not in "
                "(\"CONSULTASMEDICAS\", \"TIPOINTERNACAO\", \"REGIMEINTERNACAO\") and "
                "(coalesce(total_evento_ocorrido, 0) <> 0 or coalesce(total_beneficiario_fora_perio, 0) <> 0 "
                "or coalesce(total_despesa_liquida, 0) <> 0)"),
            nullptr, true);
        while (query->Next()) {
            QStringList chave;
            // The first five columns form the key, for example "1|1|angiologia|SP|201401", trimmed
            // so that padding does not make two keys differ.
            for (int i = 0; i < 5; ++i)
                chave << query->Value(i).toString().trimmed();
            // The expense passes through cents, so equal amounts give the same text however the
            // column returned them.
            rows[chave.join(QLatin1Char('|'))] = query->Value(5).toString() + QLatin1Char(' ') +
                                                 query->Value(6).toString() + QLatin1Char(' ') +
                                                 CentsToDecimalText(CentsFromVariant(query->Value(7)));
        }
        return rows;
    }

    QString Escrever(const QString &nome, const QByteArray &bytes) const
    {
        const QString path = QDir(pasta).filePath(nome);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // The messages of the refused lines, for a failure report.
    static QString Erros()
    {
        QString texto;
        // Reads the review of the last import. It is called in a streamed failure message, which
        // is evaluated only if the check fails.
        for (const TLinhaRevisao &linha : TImportacaoExecucao::Revisao(TImportacaoExecucao::TFiltro::SomenteErros))
            texto += QString::number(linha.Linha) + QLatin1Char(' ') + linha.Erro + QLatin1Char('\n');
        return texto;
    }

    QString pasta;
};

struct Execucao {
    // Not a success until a finished process has supplied its exit code.
    int status = -1;
    QString out;
    QString err;
};

// `vela` on a data file that no connection of this process holds.
Execucao Vela(const QString &home, const QStringList &arguments)
{
    QProcess process;
    // Starts from the environment of the test, so that the program still finds what it needs to
    // run, and changes only the home, which keeps the user's own data out of it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELA_HOME"), home);
    process.setProcessEnvironment(environment);
    process.start(VelaProgram(), arguments);
    // Waits up to three minutes, as waitForFinished would otherwise give up after 30 seconds.
    EXPECT_TRUE(process.waitForFinished(180000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST_F(EnvioSIPTest, GeneratedFileValidatesAgainstTheMessageSchema)
{
    Movimento();
    const QString arquivo = Gerar();
    // With true the validator collects all errors, with false it stops at the first. A valid file
    // must pass both ways.
    for (const bool todos : {true, false}) {
        TZNXMLValid validador;
        EXPECT_TRUE(validador.ValidFromFileXML(arquivo, EsquemaSIP(), todos)) << validador.ObterErro().toStdString();
        EXPECT_TRUE(validador.Erros().isEmpty());
    }
    // A quarter without movement: the empty formaContratacao is valid too.
    ZNData::Execute(QStringLiteral("delete from assistencial_uf"));
    // A new validator, and a new file with number 2 generated after the delete, so neither errors
    // nor content of the first run take part.
    TZNXMLValid validador;
    EXPECT_TRUE(validador.ValidFromFileXML(Gerar(2), EsquemaSIP(), true)) << validador.ObterErro().toStdString();
}

TEST_F(EnvioSIPTest, BrokenFilesReportTheElementWithLineAndColumn)
{
    Movimento();
    // The generated file stays untouched on disk; the broken copies are made in memory from these
    // bytes. The last check of this test needs the original again.
    const QByteArray original = FileBytes(Gerar());
    struct Caso {
        const char *nome;
        QByteArray de;
        QByteArray para;
        QString elemento;  // named by the first error
    };
    // The texts to replace come from kMovimento: RJ, 9 events and 500,10 all belong to its
    // consultaMedProntSoc line. A change to that line breaks these cases. A missing element is
    // reported on its parent, and so the case without uf expects 'itensConsultasMedicas'.
    const Caso casos[] = {
        {"sem uf", "<uf>RJ</uf>", "", QStringLiteral("'itensConsultasMedicas'")},
        {"eventos com decimais", "<eventos>9</eventos>", "<eventos>9,5</eventos>", QStringLiteral("'eventos'")},
        {"despesas com ponto", "<despesas>500,10</despesas>", "<despesas>500.10</despesas>",
         QStringLiteral("'despesas'")},
        {"registro com sete", "<registroANS>123456</registroANS>", "<registroANS>1234567</registroANS>",
         QStringLiteral("'registroANS'")},
        {"fora de ordem", "<tipoTransacao>ENVIO_SIP</tipoTransacao><sequencialTransacao>1</sequencialTransacao>",
         "<sequencialTransacao>1</sequencialTransacao><tipoTransacao>ENVIO_SIP</tipoTransacao>",
         QStringLiteral("'sequencialTransacao'")},
        {"item fora do grupo", "<angiologia>", "<cardiologiaX>", QStringLiteral("'cardiologiaX'")},
        {"sem hash", "<epilogo><hash>", "<epilogo><hashX>", QStringLiteral("'hashX'")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Without this, a text that is no longer in the file would give position -1, and the case
        // would not test the break it names.
        ASSERT_TRUE(original.contains(caso.de));
        QByteArray bytes = original;
        // Replaces by position and so changes just the first occurrence, which keeps each copy
        // down to one break.
        bytes.replace(bytes.indexOf(caso.de), caso.de.size(), caso.para);
        // A renamed opening tag needs its closing tag renamed too. Otherwise the copy would be
        // malformed XML and the error would be about syntax, not about the schema.
        if (caso.para == "<hashX>")
            bytes.replace("</hash></epilogo>", "</hashX></epilogo>");
        // This replaces every closing tag while only one opening tag was changed; the two match
        // because kMovimento has a single angiologia line.
        if (caso.para == "<cardiologiaX>")
            bytes.replace("</angiologia>", "</cardiologiaX>");
        const QString arquivo = Escrever(QStringLiteral("quebrado.xsip"), bytes);

        for (const bool todos : {true, false}) {
            TZNXMLValid validador;
            EXPECT_FALSE(validador.ValidFromFileXML(arquivo, EsquemaSIP(), todos));
            ASSERT_FALSE(validador.Erros().isEmpty());
            // The first error must be the one that was planted; later ones may merely follow from
            // it.
            const QString primeiro = validador.Erros().first();
            EXPECT_TRUE(primeiro.contains(caso.elemento)) << primeiro.toStdString();
            // The body is the file's second line.
            EXPECT_TRUE(primeiro.contains(QStringLiteral(" Linha:2") + kLineBreak + QStringLiteral("Posição:")))
                << primeiro.toStdString();
            // In this mode the validation ends at the first error, so there is exactly one.
            if (!todos) {
                EXPECT_EQ(validador.Erros().size(), 1);
            }
        }

        // The same broken file through the command line, which must exit with 1 and print the
        // element, line and position to its standard output.
        const Execucao cli =
            Vela(home.Dir().path(), {QStringLiteral("validar-xml"), arquivo, QStringLiteral("--schema"), EsquemaSIP()});
        EXPECT_EQ(cli.status, 1) << cli.err.toStdString();
        EXPECT_TRUE(cli.out.contains(QStringLiteral("Ao validar o XML foram encontrados erros")));
        EXPECT_TRUE(cli.out.contains(caso.elemento)) << cli.out.toStdString();
        EXPECT_TRUE(cli.out.contains(QStringLiteral("Linha:2"))) << cli.out.toStdString();
        EXPECT_TRUE(cli.out.contains(QStringLiteral("Posição:"))) << cli.out.toStdString();
    }

    // The counterpart of the failures above: the same command on the untouched file exits with 0,
    // so those came from the breaks and not from the command or the schema.
    const Execucao bom =
        Vela(home.Dir().path(), {QStringLiteral("validar-xml"), QDir(pasta).filePath(QStringLiteral("123456_1.xsip")),
                                 QStringLiteral("--schema"), EsquemaSIP()});
    EXPECT_EQ(bom.status, 0) << bom.out.toStdString() << bom.err.toStdString();
    EXPECT_EQ(bom.out.trimmed(), QStringLiteral("O XML foi validado com sucesso!"));
}

TEST_F(EnvioSIPTest, GeneratedFileImportsBackIntoTheSameOwnFigures)
{
    Movimento();
    // Read before the movement is deleted, as the reference for the figures that come back.
    const auto proprios = Proprios();
    // Every imported line, and what the recalculation adds to the rows it creates.
    ASSERT_GE(proprios.size(), static_cast<size_t>(kMovimento.size()));
    // Must be generated while the movement still exists.
    const QString arquivo = Gerar();

    // Empties the quarter, so that the figures found afterwards can come only from the file. The
    // assertion that follows proves it before the import starts.
    TExcluiMovimento::Excluir(kOperadora, kTrimestre);
    ASSERT_TRUE(Proprios().empty());
    // The request is built here because Importar has no parameter for an XML file. It sets
    // subtrair, as the command line test does with its option.
    TPedidoImportacao pedido;
    pedido.arquivo = arquivo;
    pedido.xml = true;
    pedido.subtrair = true;
    TImportacaoExecucao execucao(Registro(), pedido);
    ASSERT_EQ(execucao.Executar(), TResultadoImportacao::Concluida)
        << execucao.Mensagens().join(QLatin1Char('\n')).toStdString();
    // Compares the whole maps, so a missing row, an extra one and a changed figure all fail.
    EXPECT_EQ(Proprios(), proprios);
    // The converted file sits beside its source, which is left as it was.
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(QStringLiteral("123456_1.csv"))));
}

TEST_F(EnvioSIPTest, CommandLineGeneratesAndImportsIntoAFreshCopy)
{
    // A copy of the data file with the quarter but without movement.
    TZNConnection *connection = TZNDBConnection::GetInstance().GetConnection();
    const QString banco = connection->Database;
    const QString copia = home.Path(QStringLiteral("copia.sipd"));
    // Closed for the copy, so that no connection of this process has the file open while it is
    // duplicated.
    connection->Disconnect();
    // Copied before Movimento runs: the copy has the operator and the structure of the quarter,
    // but no figures.
    ASSERT_TRUE(QFile::copy(banco, copia));
    connection->Connect();
    Movimento();
    const auto proprios = Proprios();
    // Released again because the program that runs next opens this same data file from another
    // process.
    connection->Disconnect();

    // Generates from the original data file. The validation is switched off here and done by a
    // separate command below.
    const Execucao gerado =
        Vela(home.Dir().path(), {QStringLiteral("--banco"), banco, QStringLiteral("--operadora"), kOperadora,
                                 QStringLiteral("--trimestre"), kTrimestre, QStringLiteral("gerar-xml"),
                                 QStringLiteral("--pasta"), pasta, QStringLiteral("--sem-validar")});
    ASSERT_EQ(gerado.status, 0) << gerado.err.toStdString();
    // The program chooses the file name, so the test looks for it. Exactly one must be there, or
    // the first entry could be the wrong file.
    const QStringList arquivos = QDir(pasta).entryList({QStringLiteral("*.xsip")}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    const QString arquivo = QDir(pasta).filePath(arquivos.first());

    const Execucao valido =
        Vela(home.Dir().path(), {QStringLiteral("validar-xml"), arquivo, QStringLiteral("--schema"), EsquemaSIP()});
    EXPECT_EQ(valido.status, 0) << valido.out.toStdString();

    // Imports into the copy, not into the data file that the submission came from.
    const Execucao importado =
        Vela(home.Dir().path(), {QStringLiteral("--banco"), copia, QStringLiteral("--operadora"), kOperadora,
                                 QStringLiteral("--trimestre"), kTrimestre, QStringLiteral("importar"), arquivo,
                                 QStringLiteral("--xml"), QStringLiteral("--subtrair")});
    ASSERT_EQ(importado.status, 0) << importado.out.toStdString() << importado.err.toStdString();
    EXPECT_EQ(importado.out.trimmed(), TImportacaoExecucao::MensagemSucesso());

    // Points the connection of this process at the copy, so that Proprios now reads what the other
    // process imported and compares it with the figures of the original.
    connection->Database = copia;
    connection->Connect();
    EXPECT_EQ(Proprios(), proprios);
}

}  // namespace
