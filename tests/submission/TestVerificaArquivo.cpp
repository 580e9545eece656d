// The check of a file before it is sent: the project's schema of the message refuses what
// XML Schema can describe, and the file check what it cannot (hash, order of the quadros,
// one beneficiary count per item and quarter); `vela validar-xml` reports both, and
// `vela gerar-xml` runs them when the stored option asks for it.
#include "submission/RegistroCli.h"
#include "common/TotalsFixture.h"

#include "db/ZNData.h"
#include "sip/CriarTrimestre.h"
#include "submission/GeraXml.h"
#include "submission/VerificaArquivoSIP.h"
#include "submission/ZNXMLValid.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

using namespace vela;
using namespace vela::test;

namespace {

// The path is joined at compile time from a macro holding the source directory, so the schema is
// read from the source tree and not from the test's home directory.
QString EsquemaSIP() { return QStringLiteral(VELA_TESTS_SOURCE_DIR "/submission/data/sipV1_02.xsd"); }

// Each test starts from a freshly generated file that passes both checks. The tests then alter
// copies of its bytes, so a finding can be put down to the alteration and not to the file it began
// with.
class VerificaArquivoTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        CriarTrimestre();
        // The structure a registration really has: every group filled with its items.
        ZNData::Execute(QStringLiteral("update operadora set individual_familiar = 1, coletivo_empresarial = 1, "
                                       "individual_familiar_segmentacao = \"SSNS\", "
                                       "coletivo_empresarial_segmentaca = \"SSNS\""));
        ASSERT_TRUE(TVELALib::CriarTrimestre(kOperadora, kTrimestre));
        // The numbers are events, beneficiaries and the value in cents: 9, 40 and 123456 appear in
        // the file as 9, 40 and 1234,56. SP and RJ both have 40 beneficiaries because an item may
        // have only one count per quarter of occurrence. Several replacement cases below search
        // for these exact figures, so changing them here breaks those cases.
        Gravar(Em(QStringLiteral("consultaMedProntSoc")), 9, 40, 123456);
        Gravar(Em(QStringLiteral("consultaMedProntSoc"), QStringLiteral("RJ")), 2, 40, 500);
        Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("RJ")), 7, 0, 0);
        Gravar(Em(QStringLiteral("hospitalar"), QStringLiteral("SP"), QStringLiteral("201401"), 2), 3, 0, 0);
        arquivo = home.Path(QStringLiteral("envio.xsip"));
        TGeraXml geracao(Registro(), arquivo, 1);
        // The clock is fixed so that the time in the file is known: the cases that add a fraction
        // or a time zone search for the literal 09:05:30.
        geracao.SetRelogio([] { return QDateTime(QDate(2014, 7, 15), QTime(9, 5, 30)); });
        ASSERT_EQ(geracao.GerarArquivo(), TResultadoGeracao::Gerado);
        original = FileBytes(arquivo);
        ASSERT_FALSE(original.isEmpty());
    }

    QStringList Verificar(const QByteArray &bytes, bool todos = true)
    {
        const QString copia = home.Path(QStringLiteral("copia.xsip"));
        QFile file(copia);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        TZNXMLValid validador;
        return ValidarArquivoEnvio(validador, copia, EsquemaSIP(), todos);
    }

    QString arquivo;
    // The bytes as generated. Tests take copies of it and never change it, so each case starts
    // from a good message.
    QByteArray original;
};

// The two ambulatory quadros of the individual contracts, RJ first as written.
QByteArray QuadrosTrocados(const QByteArray &bytes)
{
    // The dot does not match a line break here, which is enough because the whole body is on one
    // line. The two quadros must be adjacent, directly after the start tag, and the first such
    // pair in the file is taken.
    const QRegularExpression quadros(QStringLiteral("<ambulatorial>(<quadro>.*?</quadro>)(<quadro>.*?</quadro>)"));
    // Latin-1 maps each byte to one character and back, so no byte outside the swapped stretch
    // changes on the way through QString.
    QString texto = QString::fromLatin1(bytes);
    const QRegularExpressionMatch m = quadros.match(texto);
    if (!m.hasMatch())
        return {};
    // The two captures touch, so their added lengths cover exactly the stretch to replace. The
    // file keeps its size, but the hash in the epilogue is left as it was and no longer matches: a
    // swapped file has two faults, order and hash.
    texto.replace(m.capturedStart(1), m.capturedLength(1) + m.capturedLength(2), m.captured(2) + m.captured(1));
    return texto.toLatin1();
}

TEST_F(VerificaArquivoTest, GeneratedFilePassesAndItsHashIsTheMd5OfItsBody)
{
    EXPECT_TRUE(Verificar(original).isEmpty()) << Verificar(original).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(TVerificaArquivoSIP::Verificar(original).empty());
    // Recomputed here from the bytes between the root start tag and the epilogue.
    const QByteArray corpo = original.mid(original.indexOf("\r\n") + 2);
    // The hash stops before the epilogue because the epilogue carries the hash itself. toHex gives
    // lower-case digits, the form the file is expected to hold.
    const QByteArray md5 =
        QCryptographicHash::hash(corpo.left(corpo.indexOf("<epilogo>")), QCryptographicHash::Md5).toHex();
    EXPECT_EQ(TVerificaArquivoSIP::HashCalculado(original), QString::fromLatin1(md5));
    EXPECT_TRUE(original.contains(QByteArray("<hash>").append(md5).append("</hash>")));
    EXPECT_TRUE(TVerificaArquivoSIP::MensagemSIP(original));
    // The root element decides: a mensagemSIP nested inside another root does not make the
    // document a SIP message.
    EXPECT_FALSE(TVerificaArquivoSIP::MensagemSIP("<?xml version=\"1.0\"?><outro><mensagemSIP/></outro>"));
}

TEST_F(VerificaArquivoTest, EveryLooseningIsRefusedWithItsLineAndColumn)
{
    // The first occurrence of de in the generated file is replaced by para, and esperado is a
    // fragment that at least one of the resulting errors must contain.
    struct Caso {
        const char *nome;
        QByteArray de;
        QByteArray para;
        QString esperado;
    };
    const QByteArray amb = QuadrosTrocados(original);
    ASSERT_FALSE(amb.isEmpty());
    // Start of the first segmentacao element. The case that empties it cuts from here through the
    // end tag, whose length is the 14 added there.
    const qsizetype segmentacao = original.indexOf("<segmentacao>");
    ASSERT_GE(segmentacao, 0);
    // The first case replaces the whole file, since a swap is not a single local edit. In the last
    // two, the month gives the quarter: 07 of 2014 is read as 2014/03, after the recognised
    // 2014/02, and 10 of 2001 as 2001/04, before 2002/01. Changing 9 events to 8 leaves a
    // well-formed count, so it is the hash that gives it away.
    const Caso casos[] = {
        {"quadros fora de ordem", original, amb, QStringLiteral("UF RJ está fora de ordem")},
        {"quadro repetido", "<uf>SP</uf><itensConsultasMedicas>", "<uf>RJ</uf><itensConsultasMedicas>",
         QStringLiteral("quadroUnico_ambulatorial")},
        {"segmentação vazia", original.mid(segmentacao, original.indexOf("</segmentacao>") + 14 - segmentacao),
         "<segmentacao></segmentacao>", QStringLiteral("'segmentacao'")},
        {"contagem com zero à esquerda", "<eventos>9</eventos>", "<eventos>009</eventos>", QStringLiteral("'eventos'")},
        {"valor com zero à esquerda", "<despesas>1234,56</despesas>", "<despesas>01234,56</despesas>",
         QStringLiteral("'despesas'")},
        {"sequencial com zero à esquerda", "<sequencialTransacao>1<", "<sequencialTransacao>01<",
         QStringLiteral("'sequencialTransacao'")},
        {"data e hora com fração", "09:05:30<", "09:05:30.250<", QStringLiteral("'dataHoraRegistroTransacao'")},
        {"data e hora com fuso", "09:05:30<", "09:05:30-03:00<", QStringLiteral("'dataHoraRegistroTransacao'")},
        {"UF inexistente", "<uf>RJ</uf>", "<uf>XX</uf>", QStringLiteral("'uf'")},
        {"figura alterada depois de gerado", "<eventos>9</eventos>", "<eventos>8</eventos>",
         QStringLiteral("não confere com o conteúdo do arquivo")},
        {"beneficiários diferentes entre UFs", "<beneficiarios>40</beneficiarios>", "<beneficiarios>41</beneficiarios>",
         QStringLiteral("consultasMedicas tem quantidades de beneficiários diferentes no trimestre de ocorrência "
                        "2014/01 (individualFamiliar, ambulatorial): 41 na UF RJ e 40 na UF SP")},
        {"ocorrência depois do reconhecimento", "<mes>01</mes><ano>2014</ano></dataTrimestreOcorrencia><uf>RJ",
         "<mes>07</mes><ano>2014</ano></dataTrimestreOcorrencia><uf>RJ",
         QStringLiteral("2014/03 é posterior ao trimestre de reconhecimento 2014/02")},
        {"ocorrência antes de 2002", "<mes>01</mes><ano>2014</ano></dataTrimestreOcorrencia><uf>RJ",
         "<mes>10</mes><ano>2001</ano></dataTrimestreOcorrencia><uf>RJ",
         QStringLiteral("2001/04 é anterior a 2002/01")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const qsizetype onde = original.indexOf(caso.de);
        // A text that is absent would leave nothing to replace, so a change in the generated
        // format fails here instead of looking like a missed error.
        ASSERT_GE(onde, 0);
        QByteArray bytes = original;
        bytes.replace(onde, caso.de.size(), caso.para);
        // All errors are requested because an edit inside the hashed body also breaks the hash;
        // the expected one is searched for among them, whatever its position.
        const QStringList erros = Verificar(bytes);
        const auto achado =
            std::find_if(erros.begin(), erros.end(), [&](const QString &erro) { return erro.contains(caso.esperado); });
        // Records the failure and moves on, so one missed case does not hide the results of the
        // others.
        if (achado == erros.end()) {
            ADD_FAILURE() << "not refused: " << erros.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        // The body is the file's second line; the column points inside it.
        const QRegularExpressionMatch posicao =
            QRegularExpression(QStringLiteral(" Linha:2\r\nPosição:(\\d+)$")).match(*achado);
        ASSERT_TRUE(posicao.hasMatch()) << achado->toStdString();
        EXPECT_GT(posicao.captured(1).toInt(), 1);
        // Stopping at the first error gives one.
        EXPECT_EQ(Verificar(bytes, false).size(), 1);
    }
}

TEST_F(VerificaArquivoTest, FileCheckFindingsPointAtTheQuadroAndTheCountInFileOrder)
{
    // Swapping the quadros without renewing the hash gives exactly two findings, and the order one
    // comes first because the quadro precedes the epilogue.
    QByteArray bytes = QuadrosTrocados(original);
    const std::vector<TAchadoArquivo> achados = TVerificaArquivoSIP::Verificar(bytes);
    ASSERT_EQ(achados.size(), 2u);
    EXPECT_TRUE(achados[0].motivo.contains(QStringLiteral("fora de ordem")));
    EXPECT_TRUE(achados[1].motivo.contains(QStringLiteral("O hash do epílogo")));
    // Columns count from 1, as the schema check's do: the order finding points just after the start
    // tag of the RJ quadro, now the second one, the hash finding just after its element's.
    const QString texto = QString::fromLatin1(bytes.mid(bytes.indexOf("\r\n") + 2));
    // Starting one character past the first quadro finds the second. Its start tag has 8
    // characters, so the column just after it is the zero-based index plus 8, plus 1 for counting
    // from 1: a tag at index 100 gives column 109. For the 6 characters of the hash tag the sum is
    // 7.
    const qsizetype quadroRJ = texto.indexOf(QStringLiteral("<quadro>"), texto.indexOf(QStringLiteral("<quadro>")) + 1);
    EXPECT_EQ(achados[0].coluna, quadroRJ + 9);
    EXPECT_EQ(achados[1].coluna, texto.indexOf(QStringLiteral("<hash>")) + 7);
    EXPECT_EQ(achados[0].linha, 2);
    // Pins the exact ending of the text, which the previous test also matches to read the line and
    // column from schema errors and file findings alike.
    EXPECT_EQ(achados[0].Texto(),
              achados[0].motivo + QStringLiteral(" Linha:2\r\nPosição:") + QString::number(achados[0].coluna));
}

class VerificaArquivoCliTest : public RegistroCliTest {};

TEST_F(VerificaArquivoCliTest, ValidarXmlReportsTheFileCheckAndGerarXmlHonoursTheStoredOption)
{
    const QStringList abrir = Registro(QStringLiteral("banco"), "Por UF");
    ASSERT_EQ(Importar(abrir, Escrever(QStringLiteral("mov.txt"), "1;1;consultaMedProntSoc;SP;201401;10;4;1.234,56\r\n"
                                                                  "1;1;consultaMedProntSoc;RJ;201401;3;4;0,50\r\n"))
                  .status,
              0);
    const QByteArray bytes = Gerar(abrir, QStringLiteral("um"));
    const QString trocado = Escrever(QStringLiteral("trocado.xsip"), QuadrosTrocados(bytes));
    const CliRun cli =
        RunVela(home, {QStringLiteral("validar-xml"), trocado, QStringLiteral("--schema"), EsquemaSIP()});
    // Both messages below come from the file check, as the schema can describe neither the order
    // of the quadros nor the hash; the exit status shows that such findings count as a failure.
    EXPECT_EQ(cli.status, 1);
    EXPECT_TRUE(cli.out.contains(QStringLiteral("UF RJ está fora de ordem"))) << cli.out.toStdString();
    EXPECT_TRUE(cli.out.contains(QStringLiteral("não confere com o conteúdo do arquivo"))) << cli.out.toStdString();

    // A schema that refuses every SIP message shows whether gerar-xml checked the file.
    const QString recusa =
        Escrever(QStringLiteral("recusa.xsd"), "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                               "<xs:element name=\"outraMensagem\"/></xs:schema>");
    // The temporary QSettings is destroyed at the end of the statement, which writes the ini file
    // to disk before the next command runs.
    QSettings(home.Path(QStringLiteral("vela.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("OPTIONS/SCHEMASIP"), recusa);
    // The same arguments serve every run below, including --sem-validar, so only the stored option
    // differs between the two rounds. With the option on, the file is checked despite that flag.
    const QStringList gerar = abrir + QStringList{QStringLiteral("gerar-xml"), QStringLiteral("--pasta"),
                                                  home.Path(QStringLiteral("um")), QStringLiteral("--sem-validar")};
    // The order matters: the last round leaves the option at S, and the run after the loop relies
    // on it.
    for (const bool opcao : {false, true}) {
        SCOPED_TRACE(opcao ? "com a opção" : "sem a opção");
        ASSERT_EQ(RunVela(home, abrir + QStringList{QStringLiteral("opcoes"), QStringLiteral("ValidaXMLGeracao"),
                                                    opcao ? QStringLiteral("S") : QStringLiteral("N")})
                      .status,
                  0);
        const CliRun gerado = RunVela(home, gerar);
        EXPECT_EQ(gerado.status, opcao ? 1 : 0) << gerado.out.toStdString() << gerado.err.toStdString();
        EXPECT_EQ(gerado.err.contains(QStringLiteral("Ao validar o XML foram encontrados erros")), opcao)
            << gerado.err.toStdString();
    }
    // With the project's schema the stored option passes a good file.
    QSettings(home.Path(QStringLiteral("vela.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("OPTIONS/SCHEMASIP"), EsquemaSIP());
    // The option is still on, so success here means the file was checked against the real schema
    // and accepted.
    const CliRun bom = RunVela(home, gerar);
    EXPECT_EQ(bom.status, 0) << bom.out.toStdString() << bom.err.toStdString();
}

}  // namespace
