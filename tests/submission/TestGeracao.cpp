// The SIP file generation and the generation dialog's logic on a small hand-made quarter.
#include "common/TotalsFixture.h"

#include "db/ZNData.h"
#include "framework/Errors.h"
#include "submission/GeraXmlDialogo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace vela;
using namespace vela::test;

namespace {

// A fixed clock makes the date in the message, the recorded date and the recorded hour
// predictable.
const QDateTime kAgora(QDate(2014, 7, 15), QTime(9, 5, 30));

// Takes the item first and the parts that seldom change last, with defaults; the aggregate below
// has its own order, so the arguments are rearranged.
TChaveLinha Chave(const char *item, int tipo, int segmentacao, const char *uf = "SP", const char *ocorrencia = "201401")
{
    return TChaveLinha{tipo, segmentacao, QString::fromLatin1(ocorrencia), QString::fromLatin1(uf),
                       QString::fromLatin1(item)};
}

// The text between the first start tag of `elemento` and its end tag.
QString Conteudo(const QString &texto, const QString &elemento)
{
    // Matches the tag only when it is written without attributes. In "<uf>RJ</uf>" the start is 0
    // and the end tag is at 6, so mid(4, 2) gives "RJ". The first end tag found closes the text,
    // so an element nested in one of the same name would be cut short. A missing tag gives an
    // empty string.
    const QString abre = QLatin1Char('<') + elemento + QLatin1Char('>');
    const qsizetype inicio = texto.indexOf(abre);
    const qsizetype fim = texto.indexOf(QStringLiteral("</") + elemento + QLatin1Char('>'), inicio);
    return inicio < 0 || fim < 0 ? QString() : texto.mid(inicio + abre.size(), fim - inicio - abre.size());
}

// Cancels from a chosen notification onwards, which lets a test stop the generation at different
// depths. With 3, the answer turns true once Update has been called three times; zero or less
// never cancels.
class Observador : public IObserver {
public:
    explicit Observador(int cancelarEm) : FCancelarEm(cancelarEm) {}
    void Update(const TSubject &) override { ++FChamadas; }
    bool UserCanceled() override { return FCancelarEm > 0 && FChamadas >= FCancelarEm; }
    int FChamadas = 0;

private:
    int FCancelarEm;
};

class GeracaoTest : public TotalsTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first: CriarTrimestre and the home folder used below
        // depend on it.
        TotalsTest::SetUp();
        CriarTrimestre();
        pasta = home.Path(QStringLiteral("xml"));
        QDir().mkpath(pasta);
    }

    // A small spread of rows: two UFs, two contract types, three segmentations and one earlier
    // quarter of occurrence. The numbers after the key are events, beneficiaries and expenses in
    // cents, so 123456 comes out as 1234,56.
    void Movimento()
    {
        Gravar(Chave("consultaMedProntSoc", 1, 1), 9, 40, 123456);
        Gravar(Chave("angiologia", 1, 1, "RJ"), 7, 0, 0);
        Gravar(Chave("hospitalar", 1, 2), 3, 0, 0);
        Gravar(Chave("neoplasias", 2, 3, "SP", "201304"), 2, 0, 5);
    }

    // Runs one generation and keeps its file path, message and title in the fixture. The path is
    // set before the run, so it is valid even when GerarArquivo throws; message and title then
    // keep the values of an earlier run.
    TResultadoGeracao Gerar(int sequencial, IObserver *observer = nullptr)
    {
        arquivo = QDir(pasta).filePath(QStringLiteral("envio_%1.xsip").arg(sequencial));
        TGeraXml geracao(Registro(), arquivo, sequencial);
        // Must come before GerarArquivo, which would otherwise stamp the file with the real time.
        geracao.SetRelogio([] { return kAgora; });
        if (observer)
            geracao.AddObserver(observer);
        const TResultadoGeracao resultado = geracao.GerarArquivo();
        mensagem = geracao.Mensagem();
        titulo = geracao.Titulo();
        return resultado;
    }

    // Counts the rows of all quarters; these tests send from a single registration.
    int Envios() const { return ZNData::Scalar(QStringLiteral("select count(*) from envio")).toInt(); }

    QString pasta;
    QString arquivo;
    QString mensagem;
    QString titulo;
};

TEST_F(GeracaoTest, FileHasTheMessageTheHashOfItsBodyAndIsRecorded)
{
    Movimento();
    ASSERT_EQ(Gerar(3), TResultadoGeracao::Gerado);
    EXPECT_EQ(mensagem, QStringLiteral("O arquivo foi gerado com sucesso !\r\n\r\nArquivo: ") + arquivo);
    EXPECT_EQ(titulo, QStringLiteral("Concluído com sucesso"));

    const QByteArray bytes = FileBytes(arquivo);
    const QList<QByteArray> linhas = bytes.split('\n');
    // Two lines ending in CR LF split into three pieces, the last one empty. The whole message
    // after the root tag therefore sits in linhas[1].
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><mensagemSIP "
                                    "xsi:noNamespaceSchemaLocation=\"http://www.ans.gov.br/padroes/sip/schemas/"
                                    "sipV1_02.xsd\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r"));
    ASSERT_TRUE(linhas[1].endsWith("</epilogo></mensagemSIP>\r"));
    EXPECT_TRUE(linhas[2].isEmpty());

    // The hash covers the header and body as written, without the root tags and the epilogue.
    const QByteArray corpo = linhas[1].left(linhas[1].indexOf("<epilogo>")).trimmed();
    // Recomputed from the bytes of the file and not from decoded text, since the encoding affects
    // the hash. toHex gives lower-case digits, and the file must match that.
    const QByteArray md5 = QCryptographicHash::hash(corpo, QCryptographicHash::Md5).toHex();
    const QByteArray epilogo = QByteArray("<epilogo><hash>").append(md5).append("</hash></epilogo></mensagemSIP>\r");
    EXPECT_TRUE(linhas[1].endsWith(epilogo)) << linhas[1].right(120).toStdString();

    // Latin-1 matches the encoding declared in the XML header.
    const QString texto = QString::fromLatin1(linhas[1]);
    EXPECT_TRUE(texto.startsWith(
        QStringLiteral("<cabecalho><identificacaoTransacao><tipoTransacao>ENVIO_SIP</tipoTransacao>"
                       "<sequencialTransacao>3</sequencialTransacao><dataHoraRegistroTransacao>2014-07-15T09:05:30"
                       "</dataHoraRegistroTransacao></identificacaoTransacao><origem><registroANS>123456</registroANS>"
                       "</origem><destino><cnpj>03589068000146</cnpj></destino><versaoPadrao>1.02</versaoPadrao>"
                       "<identificacaoSoftwareGerador><nomeAplicativo>VELA_DESK</nomeAplicativo>")))
        << texto.left(600).toStdString();
    // A quarter is written as its first day: 201402 becomes 01/04/2014 and the occurrence quarter
    // 201401 becomes 01/01/2014.
    EXPECT_TRUE(texto.contains(QStringLiteral("</cabecalho><mensagem><operadoraParaANS><sipOperadoraParaAns><envioSip>"
                                              "<dataTrimestreReconhecimento><dia>01</dia><mes>04</mes><ano>2014</ano>"
                                              "</dataTrimestreReconhecimento><formaContratacao><individualFamiliar>"
                                              "<segmentacao><ambulatorial><quadro><dataTrimestreOcorrencia><dia>01"
                                              "</dia><mes>01</mes><ano>2014</ano></dataTrimestreOcorrencia><uf>RJ</uf>"
                                              "<itensConsultasMedicas><consultasMedicas>")));

    ZNData::Execute(QStringLiteral("delete from assistencial_beneficiario"));
    auto envio = ZNData::CreateQuery(QStringLiteral("select data, hora, nome_arquivo, conteudo_xml from envio where "
                                                    "id_operadora = \"123456\" and id_trimestre = \"201402\" and "
                                                    "sequencial = 3"),
                                     nullptr, true);
    ASSERT_TRUE(envio->Next());
    // The record holds the moment taken from the fixed clock, the hour as plain digits, the full
    // path and a copy of the file that must equal it byte for byte.
    EXPECT_EQ(envio->Value(0).toDate(), kAgora.date());
    EXPECT_EQ(envio->AsString(QStringLiteral("hora")), QStringLiteral("090530"));
    EXPECT_EQ(envio->AsString(QStringLiteral("nome_arquivo")), arquivo);
    EXPECT_EQ(envio->Value(3).toByteArray(), bytes);
}

TEST_F(GeracaoTest, ItemsNestByLevelWithFlaggedFiguresZerosAndTheBeneficiaryFallback)
{
    Movimento();
    ASSERT_EQ(Gerar(1), TResultadoGeracao::Gerado);
    const QString texto = QString::fromLatin1(FileBytes(arquivo));
    const QString individual = Conteudo(texto, QStringLiteral("individualFamiliar"));
    ASSERT_FALSE(individual.isEmpty());
    EXPECT_LT(texto.indexOf(QStringLiteral("<individualFamiliar>")),
              texto.indexOf(QStringLiteral("<coletivoEmpresarial>")));

    // UF RJ comes before SP in the ambulatory quadros; the SP one holds the entered figures.
    const QString ambulatorial = Conteudo(individual, QStringLiteral("ambulatorial"));
    const qsizetype sp = ambulatorial.indexOf(QStringLiteral("<uf>SP</uf>"));
    ASSERT_GT(sp, ambulatorial.indexOf(QStringLiteral("<uf>RJ</uf>")));
    // Cutting at the SP tag leaves the RJ figures on the left. That part also holds the opening of
    // the SP quadro, up to its UF, but no SP items, so a search in it cannot pick up an SP value.
    const QString quadroRJ = ambulatorial.left(sp);
    const QString quadroSP = ambulatorial.mid(sp);
    struct Caso {
        QString quadro;
        const char *item;
        const char *esperado;
    };
    // Which figures appear depends on the item: consultaMedProntSoc carries events, beneficiaries
    // and expenses, angiologia only events. An item without a row in one UF is still written
    // there, with zeros, when the quadro exists.
    const Caso casos[] = {
        {quadroSP, "consultaMedProntSoc",
         "<eventos>9</eventos><beneficiarios>40</beneficiarios><despesas>1234,56"
         "</despesas>"},
        // No row in RJ: zeros, and the beneficiaries come from the quarter's beneficiary table.
        {quadroRJ, "consultaMedProntSoc",
         "<eventos>0</eventos><beneficiarios>40</beneficiarios><despesas>0,00"
         "</despesas>"},
        {quadroRJ, "angiologia", "<eventos>7</eventos>"},
        {quadroSP, "angiologia", "<eventos>0</eventos>"},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(Conteudo(caso.quadro, QString::fromLatin1(caso.item)), QString::fromLatin1(caso.esperado))
            << caso.item;
    EXPECT_TRUE(ambulatorial.contains(QStringLiteral("<itensExames>")));

    // E.02 sits inside E.01 and E.02.01 inside E.02.
    const QString internacoes = Conteudo(individual, QStringLiteral("ct_quadroHospInternacoes"));
    // Reaching regimeInternacao through tipoInternacao proves the nesting, as an element outside
    // its parent would give an empty string. The item's own figures come before its child
    // elements.
    const QString regime =
        Conteudo(Conteudo(internacoes, QStringLiteral("tipoInternacao")), QStringLiteral("regimeInternacao"));
    EXPECT_TRUE(regime.startsWith(QStringLiteral("<eventos>"))) << regime.toStdString();
    EXPECT_TRUE(regime.contains(QStringLiteral("<hospitalar><eventos>3</eventos>"))) << regime.toStdString();

    // No causaSelecInterna: neoplasias hangs under the group element.
    EXPECT_FALSE(texto.contains(QStringLiteral("causaSelecInterna"), Qt::CaseInsensitive));
    const QString coletivo = Conteudo(texto, QStringLiteral("coletivoEmpresarial"));
    EXPECT_TRUE(coletivo.contains(QStringLiteral("<uf>SP</uf>")));
    EXPECT_TRUE(Conteudo(coletivo, QStringLiteral("causaInterna"))
                    .startsWith(QStringLiteral("<neoplasias><eventos>2</eventos>")));
    // The occurrence quarter 201304 starts in month 3 * (4 - 1) + 1 = 10, hence 01/10/2013.
    EXPECT_TRUE(coletivo.contains(QStringLiteral("<dia>01</dia><mes>10</mes><ano>2013</ano>")));
}

// Written without validation, a row of the item's own carries its stored figures, a zero count
// included, even where another UF holds a count for the item.
TEST_F(GeracaoTest, ARowOfTheItemsOwnCarriesItsStoredFigures)
{
    // Both rows are saved with 40 beneficiaries, so the zero expected for RJ can only come from
    // the update that follows.
    Gravar(Chave("consultaMedProntSoc", 1, 1, "SP"), 9, 40, 123456);
    Gravar(Chave("consultaMedProntSoc", 1, 1, "RJ"), 5, 40, 0);
    // As an import into a new UF could leave it: the RJ row without the count.
    ZNData::Execute(QStringLiteral("update assistencial_uf set total_beneficiario_fora_perio = 0 where id_uf = "
                                   "\"RJ\" and id_item = \"consultaMedProntSoc\""));
    ASSERT_EQ(Gerar(1), TResultadoGeracao::Gerado);
    const QString ambulatorial = Conteudo(QString::fromLatin1(FileBytes(arquivo)), QStringLiteral("ambulatorial"));
    const qsizetype sp = ambulatorial.indexOf(QStringLiteral("<uf>SP</uf>"));
    ASSERT_GT(sp, 0);
    // A stored zero is not the same as a missing row: here the zero is written, whereas an item
    // with no row at all takes the 40 of the beneficiary table.
    EXPECT_EQ(Conteudo(ambulatorial.left(sp), QStringLiteral("consultaMedProntSoc")).toStdString(),
              "<eventos>5</eventos><beneficiarios>0</beneficiarios><despesas>0,00</despesas>");
    EXPECT_EQ(Conteudo(ambulatorial.mid(sp), QStringLiteral("consultaMedProntSoc")).toStdString(),
              "<eventos>9</eventos><beneficiarios>40</beneficiarios><despesas>1234,56</despesas>");
}

TEST_F(GeracaoTest, QuarterWithoutMovementIsStillWrittenAndRecorded)
{
    ASSERT_EQ(Gerar(1), TResultadoGeracao::Gerado);
    const QString texto = QString::fromLatin1(FileBytes(arquivo));
    // With nothing to report the contract element is written empty and self-closed, and the send
    // is recorded all the same.
    EXPECT_TRUE(texto.contains(QStringLiteral("</dataTrimestreReconhecimento><formaContratacao/></envioSip>")));
    EXPECT_EQ(Envios(), 1);
}

TEST_F(GeracaoTest, CancelLeavesNoFileAndNoRecord)
{
    Movimento();
    // Stops at the first notification, a little later and well into the run. The same number
    // serves as sequence, so each pass has its own file name.
    for (const int ponto : {1, 5, 40}) {
        Observador observador(ponto);
        ASSERT_EQ(Gerar(ponto, &observador), TResultadoGeracao::Cancelado) << ponto;
        EXPECT_FALSE(QFile::exists(arquivo)) << ponto;
        EXPECT_EQ(mensagem, QStringLiteral("Geração do XML cancelada pelo usuário.\r\n\r\nO arquivo não foi gerado."));
        EXPECT_EQ(titulo, QStringLiteral("Geração Cancelada"));
    }
    EXPECT_EQ(Envios(), 0);
    // Looking at the whole folder also catches a partial file left under another name.
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
}

TEST_F(GeracaoTest, SameSecondGivesSameHourAndAUsedNumberFailsWithoutAFile)
{
    ASSERT_EQ(Gerar(1), TResultadoGeracao::Gerado);
    ASSERT_EQ(Gerar(2), TResultadoGeracao::Gerado);
    // The clock does not move between the two runs, so both sends carry the same hour; this must
    // not make the second one fail.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(distinct hora) from envio")).toInt(), 1);
    EXPECT_EQ(Envios(), 2);
    // Removes the good file of number 2 first. If a file is there after the failed run, that run
    // must have left it.
    QFile::remove(arquivo);
    // Number 2 is already recorded, so saving the send fails in the database. The exception
    // reaches the caller, and the count of sends stays at two.
    EXPECT_THROW(Gerar(2), DatabaseError);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(Envios(), 2);
}

TEST(GeracaoNivel, LevelCountsDotsAndE02GoesOneDeeper)
{
    const std::pair<const char *, int> casos[] = {{"A", 1},    {"A.01", 2},    {"A.01.01", 3}, {"E.01", 2},
                                                  {"E.02", 3}, {"E.02.01", 4}, {"F.01", 2}};
    for (const auto &[codigo, nivel] : casos)
        EXPECT_EQ(Nivel(QString::fromLatin1(codigo)), nivel) << codigo;
}

}  // namespace
