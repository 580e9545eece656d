// The comparison of a generated file with the figures the generation would write now, and of
// two files, through the core: what differs, what does not, and the files it refuses.
#include "common/TotalsFixture.h"

#include "comparison/Comparacao.h"
#include "comparison/FonteArquivoSIP.h"
#include "comparison/TextosComparacao.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "submission/GeraXml.h"
#include "submission/HashArquivoSIP.h"
#include "submission/VerificaArquivoSIP.h"

#include <QDir>
#include <QFile>

namespace vela::test {
namespace {

// Gives every test the same three saved rows and a folder for generated files. Group A holds 7
// events in SP and 9 in RJ, with 40 beneficiaries and an expense of 123456 cents. The third row
// lies in contract type 2, segmentation 3 and an earlier quarter of occurrence.
class ComparacaoTest : public TotalsTest {
protected:
    void SetUp() override
    {
        TotalsTest::SetUp();
        CriarTrimestre();
        pasta = home.Path(QStringLiteral("xml"));
        QDir().mkpath(pasta);
        Gravar(Em(QStringLiteral("angiologia")), 7, 0, 0);
        Gravar(Em(QStringLiteral("consultaMedProntSoc"), QStringLiteral("RJ")), 9, 40, 123456);
        Gravar(Em(QStringLiteral("neoplasias"), QStringLiteral("SP"), QStringLiteral("201304"), 3, 2), 2, 0, 5);
    }
    void TearDown() override
    {
        // The piece size is static and would carry over to the next test in the same process, so
        // it is set to 4 MiB whatever the test chose.
        TFonteArquivoSIP::TamanhoDoPedaco(4 * 1024 * 1024);
        TotalsTest::TearDown();
    }

    // Besides the file on disk, a generation leaves a row in ENVIO under this number, which is
    // what TOrigemArquivo::Envio reads back. EXPECT is used because the function returns the path.
    QString Gerar(int sequencial)
    {
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("envio_%1.xsip").arg(sequencial));
        TGeraXml geracao(Registro(), arquivo, sequencial);
        EXPECT_EQ(geracao.GerarArquivo(), TResultadoGeracao::Gerado);
        return arquivo;
    }

    // The file is closed when the local QFile goes out of scope, so its bytes are written before
    // the caller opens the returned path.
    QString Escrever(const QString &nome, const QByteArray &bytes) const
    {
        QFile file(QDir(pasta).filePath(nome));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return file.fileName();
    }

    // The bytes with `de` replaced by `para` and the epilogue hash made to match again.
    static QByteArray Trocado(QByteArray bytes, const QByteArray &de, const QByteArray &para)
    {
        // The old hash is computed before the change because it is the text to look for in the
        // epilogue afterwards. With a matching hash the altered file passes the hash check and is
        // refused for the operator or quarter instead.
        const QByteArray antigo = TVerificaArquivoSIP::HashCalculado(bytes).toLatin1();
        bytes.replace(de, para);
        return bytes.replace(antigo, TVerificaArquivoSIP::HashCalculado(bytes).toLatin1());
    }

    // The message of the refusal, or empty text when the comparison went through; a search for a
    // reason in it then fails. Only Error is caught, so an exception of another type still fails
    // the test.
    static QString Recusa(const TOrigemArquivo &origem, const std::optional<TOrigemArquivo> &com = std::nullopt)
    {
        try {
            Comparacao::Comparar(Registro(), origem, com);
        } catch (const Error &erro) {
            return erro.message();
        }
        return QString();
    }

    QString pasta;
};

// The same content is reached as the latest send, as send number 1 and as a file on disk, and each
// must give the same number, path and hash.
TEST_F(ComparacaoTest, NothingDiffersRightAfterAGenerationWhereverTheFileIsReadFrom)
{
    const QString arquivo = Gerar(1);
    for (const TOrigemArquivo &origem :
         {TOrigemArquivo::Envio(), TOrigemArquivo::Envio(1), TOrigemArquivo::Arquivo(arquivo)}) {
        const TComparacao comparacao = Comparacao::Comparar(Registro(), origem);
        EXPECT_TRUE(comparacao.Igual()) << comparacao.linhas.size();
        // Two empty sides would also be equal; this makes sure that figures were really read.
        EXPECT_GT(comparacao.itensAntes, 100);
        EXPECT_EQ(comparacao.itensAntes, comparacao.itensDepois);
        EXPECT_EQ(comparacao.arquivo.sequencial, 1);
        EXPECT_EQ(comparacao.arquivo.nome, arquivo);
        EXPECT_EQ(comparacao.arquivo.hash, TVerificaArquivoSIP::HashCalculado(FileBytes(arquivo)));
    }
    // The send read back from ENVIO in pieces of a few bytes, cut anywhere in the markup.
    for (qint64 pedaco : {1, 7, 100, 4099}) {
        // With a size of 1 there is a cut between every two bytes, so any state the reader needs
        // has to survive from one piece to the next.
        TFonteArquivoSIP::TamanhoDoPedaco(pedaco);
        EXPECT_TRUE(Comparacao::Comparar(Registro(), TOrigemArquivo::Envio()).Igual()) << pedaco;
    }
    // Nothing of the comparison stays in the data file.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from envio")).toInt(), 1);
}

TEST_F(ComparacaoTest, OneSavedEntryIsOneDifferenceWithTheFiguresOfTheFileAndOfNow)
{
    Gerar(1);
    Gravar(Em(QStringLiteral("angiologia")), 12, 0, 0);
    const TComparacao comparacao = Comparacao::Comparar(Registro(), TOrigemArquivo::Envio());
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(comparacao.linhas.size(), 1u);
    const TLinhaComparacao &linha = comparacao.linhas.front();
    EXPECT_EQ(linha.tipo, 1);
    EXPECT_EQ(linha.segmentacao, 1);
    EXPECT_EQ(linha.ocorrencia, QStringLiteral("201401"));
    EXPECT_EQ(linha.uf, QStringLiteral("SP"));
    EXPECT_EQ(linha.item, QStringLiteral("angiologia"));
    EXPECT_EQ(linha.grupo, QLatin1Char('A'));
    EXPECT_EQ(linha.antes.eventos, 7);
    EXPECT_EQ(linha.depois.eventos, 12);
    // The difference is now minus file: 12 - 7 = 5.
    EXPECT_EQ(linha.DiferencaEventos(), 5);
    EXPECT_EQ(linha.Situacao(false), QStringLiteral("Alterado"));
    // The group's totals carry the roll-up: the file's 7 + 9 events of A against 12 + 9 now.
    const auto grupoA = std::find_if(comparacao.grupos.begin(), comparacao.grupos.end(),
                                     [](const TTotalGrupo &g) { return g.letra == QLatin1Char('A'); });
    // Fatal, because the iterator is dereferenced in the lines that follow.
    ASSERT_NE(grupoA, comparacao.grupos.end());
    EXPECT_EQ(grupoA->antes.eventos, 16);
    EXPECT_EQ(grupoA->depois.eventos, 21);
    EXPECT_EQ(grupoA->depois.beneficiarios, grupoA->antes.beneficiarios);
    EXPECT_EQ(grupoA->antes.despesa, 123456);
    EXPECT_EQ(grupoA->depois.despesa, 123456);
}

// The second file is generated from the current figures, so comparing send 1 with now and file 1
// with file 2 must give the same three rows. Only the wording of the situation depends on whether
// there is a second file.
TEST_F(ComparacaoTest, RowsOnOneSideOnlyAndTwoFiles)
{
    const QString primeiro = Gerar(1);
    // A new quadro (UF MG) and an entry taken back to zero.
    Gravar(Em(QStringLiteral("cardiologia"), QStringLiteral("MG")), 3, 0, 0);
    // Saved as zero, not deleted: the row stays, so the later side is expected to be present with
    // 0 events, unlike a row that exists on one side only.
    Gravar(Em(QStringLiteral("angiologia")), 0, 0, 0);
    const QString segundo = Gerar(2);
    for (const auto &[antes, depois] :
         {std::pair{TOrigemArquivo::Envio(1), std::optional<TOrigemArquivo>()},
          std::pair{TOrigemArquivo::Arquivo(primeiro), std::optional(TOrigemArquivo::Arquivo(segundo))}}) {
        const TComparacao comparacao = Comparacao::Comparar(Registro(), antes, depois);
        // Item and UF are enough to tell the expected rows apart. Looking them up with at() throws
        // when one is missing, which fails the test instead of reading a default row.
        std::map<QString, TLinhaComparacao> linhas;
        for (const TLinhaComparacao &linha : comparacao.linhas)
            linhas.emplace(linha.item + QLatin1Char('/') + linha.uf, linha);
        // The new quadro also carries the national beneficiary count of an item with movement in
        // that quarter of occurrence, as the generation writes it.
        ASSERT_EQ(linhas.size(), 3u);
        const TLinhaComparacao &angiologia = linhas.at(QStringLiteral("angiologia/SP"));
        EXPECT_EQ(angiologia.antes.eventos, 7);
        EXPECT_EQ(angiologia.depois.eventos, 0);
        EXPECT_TRUE(angiologia.depois.presente);
        const TLinhaComparacao &cardiologia = linhas.at(QStringLiteral("cardiologia/MG"));
        EXPECT_FALSE(cardiologia.antes.presente);
        EXPECT_EQ(cardiologia.depois.eventos, 3);
        EXPECT_EQ(cardiologia.Situacao(depois.has_value()),
                  depois ? QStringLiteral("Só no 2º arquivo") : QStringLiteral("Só agora"));
        // The 40 beneficiaries were saved in RJ; they appear in MG because cardiologia opened that
        // quadro.
        EXPECT_EQ(linhas.at(QStringLiteral("consultaMedProntSoc/MG")).depois.beneficiarios, 40);
        // In quadro order: the MG rows before SP.
        EXPECT_EQ(comparacao.linhas.back().item, QStringLiteral("angiologia"));
    }
    // With two sends stored, a send asked for without a number is the latest one: it equals the
    // second file.
    EXPECT_TRUE(Comparacao::Comparar(Registro(), TOrigemArquivo::Envio(2)).Igual());
    EXPECT_TRUE(Comparacao::Comparar(Registro(), TOrigemArquivo::Envio(), TOrigemArquivo::Arquivo(segundo)).Igual());
}

// Each case spoils one thing and expects a fragment of the reason, so a refusal on other grounds
// does not pass.
TEST_F(ComparacaoTest, RefusesFilesItCannotTrust)
{
    const QString arquivo = Gerar(1);
    const QByteArray bytes = FileBytes(arquivo);
    QByteArray alterado = bytes;
    // The epilogue keeps the hash of the original content, which is what the first case needs.
    alterado.replace("<eventos>7</eventos>", "<eventos>8</eventos>");
    // Proves that the text was found; otherwise the first case would hand over an unchanged file.
    ASSERT_NE(alterado, bytes);
    // The messages show the operator with its last digit set apart (654321 as 65432-1) and the
    // quarter by number: a start month of 04 is 2014/02, and 07 is 2014/03.
    const struct {
        const char *caso;
        TOrigemArquivo origem;
        const char *motivo;
    } casos[] = {
        {"hash", TOrigemArquivo::Arquivo(Escrever(QStringLiteral("alterado.xsip"), alterado)),
         "não confere com o conteúdo do arquivo"},
        {"operadora",
         TOrigemArquivo::Arquivo(
             Escrever(QStringLiteral("operadora.xsip"), Trocado(bytes, "<registroANS>123456", "<registroANS>654321"))),
         "ele é da operadora 65432-1, trimestre 2014/02, e não da operadora 12345-6, trimestre 2014/02"},
        {"trimestre",
         TOrigemArquivo::Arquivo(Escrever(QStringLiteral("trimestre.xsip"),
                                          Trocado(bytes, "<dataTrimestreReconhecimento><dia>01</dia><mes>04</mes>",
                                                  "<dataTrimestreReconhecimento><dia>01</dia><mes>07</mes>"))),
         "ele é da operadora 12345-6, trimestre 2014/03"},
        {"raiz", TOrigemArquivo::Arquivo(Escrever(QStringLiteral("outro.xml"), "<?xml version=\"1.0\"?><a/>")),
         "não é um arquivo do SIP"},
        {"cortado", TOrigemArquivo::Arquivo(Escrever(QStringLiteral("cortado.xsip"), bytes.left(bytes.size() / 2))),
         "o XML não pôde ser lido"},
        {"sem arquivo", TOrigemArquivo::Arquivo(QDir(pasta).filePath(QStringLiteral("nada.xsip"))),
         "O arquivo informado não existe."},
        {"sequencial", TOrigemArquivo::Envio(7), "O sequencial 7 não está entre os arquivos gerados"},
    };
    // The reasons hold accented letters as UTF-8 bytes, so they are converted explicitly before
    // the search.
    for (const auto &caso : casos)
        EXPECT_TRUE(Recusa(caso.origem).contains(QString::fromUtf8(caso.motivo)))
            << caso.caso << ": " << Recusa(caso.origem).toStdString();
    // A refused second file refuses the comparison too.
    EXPECT_TRUE(Recusa(TOrigemArquivo::Envio(), casos[0].origem).contains(QStringLiteral("não confere")));
    // Only the stored sends go; the files on disk remain. The latest send then does not exist, and
    // the whole message is compared, not a fragment.
    ZNData::Execute(QStringLiteral("delete from envio"));
    EXPECT_EQ(Recusa(TOrigemArquivo::Envio()),
              QStringLiteral("Nenhum arquivo foi gerado para a operadora 12345-6 no trimestre 2014/02."));
}

// The title says when each file was generated as the rest of the program writes a moment,
// whatever form the file header uses; a header with no readable moment is shown as written.
TEST(TextosComparacaoTest, TitleShowsWhenEachFileWasGeneratedInTheBrazilianForm)
{
    // The first three moments are in ISO form and get reordered. The fourth is already in
    // Brazilian form without seconds and must come out as it is, with no seconds added.
    const struct {
        QString escrito;
        QString mostrado;
    } casos[] = {
        {QStringLiteral("2014-07-15T09:05:30"), QStringLiteral("15/07/2014 09:05:30")},
        {QStringLiteral("2026-12-31T23:59:59"), QStringLiteral("31/12/2026 23:59:59")},
        {QStringLiteral("2015-01-02T00:00:00"), QStringLiteral("02/01/2015 00:00:00")},
        {QStringLiteral("15/07/2014 09:05"), QStringLiteral("15/07/2014 09:05")},
        {QStringLiteral("ontem"), QStringLiteral("ontem")},
    };
    for (const auto &caso : casos) {
        // The title depends only on the fields of TComparacao, so the object is filled by hand and
        // no data file is needed.
        TComparacao comparacao;
        comparacao.arquivo = {QStringLiteral("/x/a.xsip"), 3, caso.escrito, QString(), true};
        EXPECT_EQ(TextosComparacao::Titulo(comparacao),
                  QStringLiteral("Comparação entre o arquivo do sequencial 3 (/x/a.xsip), gerado em ") + caso.mostrado +
                      QStringLiteral(" e os números atuais do trimestre."))
            << caso.escrito.toStdString();
        // A second file changes only the end of the title, from the current figures to that file's
        // number, path and moment.
        comparacao.com =
            TArquivoComparado{QStringLiteral("/x/b.xsip"), 4, QStringLiteral("2014-08-01T10:00:00"), QString(), true};
        EXPECT_EQ(TextosComparacao::Titulo(comparacao),
                  QStringLiteral("Comparação entre o arquivo do sequencial 3 (/x/a.xsip), gerado em ") + caso.mostrado +
                      QStringLiteral(" e o arquivo do sequencial 4 (/x/b.xsip), gerado em 01/08/2014 10:00:00."))
            << caso.escrito.toStdString();
    }
    // With neither a name nor a moment, the parentheses and the words about the generation are
    // both dropped.
    TComparacao semMomento;
    semMomento.arquivo = {QString(), 2, QString(), QString(), true};
    EXPECT_EQ(TextosComparacao::Titulo(semMomento),
              QStringLiteral("Comparação entre o arquivo do sequencial 2 e os números atuais do trimestre."));
}

// The hash taken piece by piece is the hash of the whole, wherever the pieces are cut.
TEST(HashArquivoSIPTest, PiecesOfAnySizeGiveTheHashOfTheWhole)
{
    // The part that counts for the hash: what lies between the opening mensagemSIP tag and the
    // epilogue.
    const QByteArray corpo = "<cabecalho><a>x</a></cabecalho><mensagem><b>1</b></mensagem>";
    // In order: a declaration, an attribute and a line break before the body; white space on both
    // sides of it; nothing but spaces; no epilogue; no root element.
    const QByteArray arquivos[] = {
        "<?xml version=\"1.0\"?><mensagemSIP xmlns:xsi=\"x\">\r\n" + corpo + "<epilogo><hash>h</hash></epilogo>",
        "<mensagemSIP> \r\n\t" + corpo + " \r\n <epilogo/></mensagemSIP>",
        "<mensagemSIP>   <epilogo/></mensagemSIP>",
        "<mensagemSIP>" + corpo,
        corpo,
    };
    for (const QByteArray &arquivo : arquivos) {
        const QString inteiro = TVerificaArquivoSIP::HashCalculado(arquivo);
        // Sizes 7, 8 and 9 lie around the eight bytes that open the epilogo tag, and 1 splits
        // every tag at each byte.
        for (qsizetype pedaco : {1, 2, 3, 7, 8, 9, 64}) {
            THashArquivoSIP hash;
            // The last piece is usually shorter, and sliced must not reach past the end: the 59
            // bytes of a body alone would not fill a piece of 64.
            for (qsizetype i = 0; i < arquivo.size(); i += pedaco)
                hash.Adicionar(QByteArrayView(arquivo).sliced(i, std::min(pedaco, arquivo.size() - i)));
            EXPECT_EQ(hash.Resultado(), inteiro) << arquivo.toStdString() << " / " << pedaco;
        }
    }
    // Anchors the result to a plain MD5 of the body in hex. Without it, both ways of hashing could
    // agree on a wrong value; the declaration, the root tag, the line break and the epilogue stay
    // out.
    EXPECT_EQ(TVerificaArquivoSIP::HashCalculado(arquivos[0]),
              QString::fromLatin1(QCryptographicHash::hash(corpo, QCryptographicHash::Md5).toHex()));
    // White space around the body does not count, so both files have the same hash.
    EXPECT_EQ(TVerificaArquivoSIP::HashCalculado(arquivos[1]), TVerificaArquivoSIP::HashCalculado(arquivos[0]));
    EXPECT_EQ(TVerificaArquivoSIP::HashCalculado(arquivos[2]), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    // Without an epilogue or without the root element the result is empty text, not the hash of
    // whatever was read. The file with only spaces before its epilogue does get a hash.
    EXPECT_TRUE(TVerificaArquivoSIP::HashCalculado(arquivos[3]).isEmpty());
    EXPECT_TRUE(TVerificaArquivoSIP::HashCalculado(arquivos[4]).isEmpty());
}

}  // namespace
}  // namespace vela::test
