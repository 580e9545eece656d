// Converting a submission file back into the movement layout: one-line and one-element-
// per-line files, item emission rules, file naming, failures and cancel.
#include "common/TestSupport.h"
#include "framework/Subject.h"
#include "import/ImportaMovimentoConverte.h"
#include "submission/XMLGenerator.h"

#include <QDir>
#include <QFile>

namespace vela {
namespace {

// Checks the conversion of submission files into semicolon-separated movement lines by comparing
// the output byte for byte. WriteMessage builds a complete message through AddQuadro and AddDate,
// and other tests write fragments by hand to reach single rules. The converter receives the known
// item names in lower case, reads the path in FNomeArquivo and leaves the output path there on
// success. The remaining tests cover output naming, replacement of an old output, bad figures and
// cancelling.
const QSet<QString> kItems = {QStringLiteral("consultasmedicas"), QStringLiteral("examessimples"),
                              QStringLiteral("terapiax"), QStringLiteral("hospitalar"),
                              QStringLiteral("internacaoclinica")};

// Figures are kept as text so that a test decides exactly what stands in the file, such as 100,50
// with its trailing zero.
struct Figures {
    const char *item;
    const char *eventos;
    const char *beneficiarios;  // null: not written
    const char *despesas;
};

// Leaves the generator inside the date element; the caller must go back up with LevelUpNode before
// adding anything else.
void AddDate(TXMLGenerator &xml, const QString &element, const QString &dia, const QString &mes, const QString &ano)
{
    xml.AddNode(element);
    xml.AddText(QStringLiteral("dia"), dia);
    xml.AddText(QStringLiteral("mes"), mes);
    xml.AddText(QStringLiteral("ano"), ano);
}

// Writes one quadro with its date, UF and item group, then returns to the segmentation element, so
// consecutive calls produce siblings.
void AddQuadro(TXMLGenerator &xml, const QString &segmentation, const QString &mes, const QString &uf,
               const QString &group, const std::vector<Figures> &items)
{
    xml.AddNode(QStringLiteral("quadro"));
    AddDate(xml, QStringLiteral("dataTrimestreOcorrencia"), QStringLiteral("01"), mes, QStringLiteral("2014"));
    // Without this step the uf element would end up inside the date.
    xml.LevelUpNode(QStringLiteral("quadro"));
    xml.AddText(QStringLiteral("uf"), uf);
    xml.AddNode(group);
    for (const Figures &figures : items) {
        xml.AddNode(QString::fromUtf8(figures.item));
        xml.AddText(QStringLiteral("eventos"), QString::fromUtf8(figures.eventos));
        // A null pointer leaves the element out altogether, which is a different input from a
        // written "0".
        if (figures.beneficiarios)
            xml.AddText(QStringLiteral("beneficiarios"), QString::fromUtf8(figures.beneficiarios));
        xml.AddText(QStringLiteral("despesas"), QString::fromUtf8(figures.despesas));
        // Going back to the group after an item keeps the next one beside it instead of nested in
        // it.
        xml.LevelUpNode(group);
    }
    xml.LevelUpNode(segmentation);
}

// A message with the header and two contract types, written as the generation writes it.
void WriteMessage(const QString &path)
{
    TXMLGenerator xml(QStringLiteral("mensagemSIP"), QString(),
                      QStringLiteral("<mensagemSIP xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    xml.AddNode(QStringLiteral("cabecalho"));
    xml.AddNode(QStringLiteral("identificacaoTransacao"));
    xml.AddText(QStringLiteral("tipoTransacao"), QStringLiteral("ENVIO_SIP"));
    xml.AddText(QStringLiteral("sequencialTransacao"), QStringLiteral("3"));
    xml.LevelUpNode(QStringLiteral("cabecalho"));
    xml.AddNode(QStringLiteral("origem"));
    xml.AddText(QStringLiteral("registroANS"), QStringLiteral("123456"));
    xml.LevelUpNode(QStringLiteral("mensagemSIP"));
    xml.AddNode(QStringLiteral("mensagem"));
    xml.AddNode(QStringLiteral("operadoraParaANS"));
    xml.AddNode(QStringLiteral("sipOperadoraParaAns"));
    xml.AddNode(QStringLiteral("envioSip"));
    AddDate(xml, QStringLiteral("dataTrimestreReconhecimento"), QStringLiteral("01"), QStringLiteral("07"),
            QStringLiteral("2014"));
    xml.LevelUpNode(QStringLiteral("envioSip"));
    xml.AddNode(QStringLiteral("formaContratacao"));

    xml.AddNode(QStringLiteral("individualFamiliar"));
    xml.AddNode(QStringLiteral("segmentacao"));
    xml.AddNode(QStringLiteral("ambulatorial"));
    // Three cases in one quadro: a full item, one whose figures are all zero, and one without
    // beneficiarios.
    AddQuadro(xml, QStringLiteral("ambulatorial"), QStringLiteral("01"), QStringLiteral("SP"),
              QStringLiteral("itensConsultasMedicas"),
              {{"consultasMedicas", "5", "3", "100,50"},
               {"examesSimples", "0", "0", "0,00"},
               {"terapiaX", "2", nullptr, "10,00"}});
    // Here consultasMedicas itself is all zero. Its line is expected in the output, while that of
    // the all-zero examesSimples above is not.
    AddQuadro(xml, QStringLiteral("ambulatorial"), QStringLiteral("04"), QStringLiteral("RJ"),
              QStringLiteral("itensConsultasMedicas"), {{"consultasMedicas", "0", "0", "0,00"}});
    xml.LevelUpNode(QStringLiteral("formaContratacao"));

    xml.AddNode(QStringLiteral("coletivoEmpresarial"));
    xml.AddNode(QStringLiteral("segmentacao"));
    xml.AddNode(QStringLiteral("hospitalar"));
    // The name hospitalar serves both as segmentation and as item, so the converter has to tell
    // the two uses apart by where they occur.
    AddQuadro(xml, QStringLiteral("hospitalar"), QStringLiteral("07"), QStringLiteral("MG"),
              QStringLiteral("ct_quadroHospInternacoes"),
              {{"internacaoClinica", "1", "1", "1234,56"}, {"hospitalar", "4", nullptr, "7,25"}});
    xml.LevelUpNode(QStringLiteral("formaContratacao"));

    // The hash is taken before the epilogo that carries it is added, so it cannot cover itself.
    const QString hash = xml.CriaHashXMLSIP();
    xml.LevelUpNode(QStringLiteral("mensagemSIP"));
    xml.AddNode(QStringLiteral("epilogo"));
    xml.AddText(QStringLiteral("hash"), hash);
    xml.SaveToFile(path);
}

// The fields are contract type, segmentation, item, UF, first day of the quarter, events,
// beneficiaries and expenses. For example, terapiaX with 2 events, no beneficiarios and 10,00
// under individualFamiliar and ambulatorial becomes 1;1;TERAPIAX;SP;01/01/2014;2;0;10. Trailing
// decimal zeros go, so 100,50 becomes 100,5, and the missing element becomes 0.
const QByteArray kExpectedCsv = "1;1;CONSULTASMEDICAS;SP;01/01/2014;5;3;100,5\r\n"
                                "1;1;TERAPIAX;SP;01/01/2014;2;0;10\r\n"
                                "1;1;CONSULTASMEDICAS;RJ;01/04/2014;0;0;0\r\n"
                                "2;2;INTERNACAOCLINICA;MG;01/07/2014;1;1;1234,56\r\n"
                                "2;2;HOSPITALAR;MG;01/07/2014;4;0;7,25\r\n";

class XMLConverteTest : public ::testing::Test {
protected:
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.Path(name);
        // The file is closed as this local goes out of scope, so its content is complete once the
        // path is returned.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    test::TempHome home;
};

TEST_F(XMLConverteTest, GeneratedMessageConvertsBackToTheMovement)
{
    const QString xsip = home.Path(QStringLiteral("envio.xsip"));
    WriteMessage(xsip);
    ASSERT_EQ(test::FileBytes(xsip).count('\n'), 2);  // the two-line layout: the re-cut path
    TImportaMovimentoConverte converter(kItems);
    converter.FNomeArquivo = xsip;
    ASSERT_TRUE(converter.ConverterXML()) << converter.SlErro.join(QLatin1Char('\n')).toStdString();
    // On success the converter's own file name moves from the source to the output, which lets the
    // next step of an import carry on with the converted file.
    EXPECT_EQ(converter.FNomeArquivo, home.Path(QStringLiteral("envio.csv")));
    EXPECT_EQ(converter.FTotalErros, 0);
    EXPECT_EQ(test::FileBytes(converter.FNomeArquivo), kExpectedCsv);
}

TEST_F(XMLConverteTest, OneElementPerLineConvertsTheSame)
{
    const QString oneLine = home.Path(QStringLiteral("a.xsip"));
    WriteMessage(oneLine);
    QByteArray spread = test::FileBytes(oneLine);
    // Breaking the line between adjacent tags leaves element texts untouched, so the expected
    // lines stay the same.
    spread.replace("><", ">\r\n  <");
    const QString xsip = Write(QStringLiteral("b.xsip"), spread);
    // Guards the premise of the test: the input must really have many lines, or it would repeat
    // the two-line case.
    ASSERT_GT(spread.count('\n'), 40);
    TImportaMovimentoConverte converter(kItems);
    converter.FNomeArquivo = xsip;
    ASSERT_TRUE(converter.ConverterXML());
    EXPECT_EQ(test::FileBytes(home.Path(QStringLiteral("b.csv"))), kExpectedCsv);
}

TEST_F(XMLConverteTest, ItemsAreMatchedIgnoringCaseAndPrefix)
{
    // The fragment has no opening quadro and leaves its item elements unclosed, yet the closing
    // quadro still completes the line. It also shows the prefix ansSIP: being ignored, ba becoming
    // BA, odontologico giving segmentation 4 and a negative expense being kept; nao_e_item, absent
    // from kItems, yields nothing.
    const QString xsip = Write(QStringLiteral("p.xsip"),
                               "<?xml version=\"1.0\"?>\n<ansSIP:mensagemSIP>\n<ansSIP:individualFamiliar>\n"
                               "<ansSIP:odontologico>\n<dia>01</dia>\n<mes>10</mes>\n<ano>2014</ano>\n<uf>ba</uf>\n"
                               "<ConsultasMEDICAS>\n<eventos>9</eventos>\n<despesas>-1,5</despesas>\n"
                               "<nao_e_item>\n</quadro>\n</ansSIP:mensagemSIP>\n");
    TImportaMovimentoConverte converter(kItems);
    converter.FNomeArquivo = xsip;
    ASSERT_TRUE(converter.ConverterXML());
    EXPECT_EQ(test::FileBytes(converter.FNomeArquivo),
              QByteArrayLiteral("1;4;CONSULTASMEDICAS;BA;01/10/2014;9;0;-1,5\r\n"));
}

TEST_F(XMLConverteTest, OutputNameKeepsTheFolderAndNeverTheSource)
{
    // The folder name itself contains .xsip, so replacing the first match in the path instead of
    // the file's extension would point to another folder.
    const QString dir = QDir(home.Dir().path()).filePath(QStringLiteral("lote.xsip.d"));
    // The extension .xsip is replaced whatever its case; other names get .csv appended. That is
    // why dados.csv becomes dados.csv.csv and does not overwrite its own source.
    const struct {
        QString input;
        QString output;
    } cases[] = {
        {dir + QStringLiteral("/movimento.XSIP"), dir + QStringLiteral("/movimento.csv")},
        {dir + QStringLiteral("/envio.xml"), dir + QStringLiteral("/envio.xml.csv")},
        {dir + QStringLiteral("/dados.csv"), dir + QStringLiteral("/dados.csv.csv")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TImportaMovimentoConverte::OutputFileName(c.input), c.output);
}

TEST_F(XMLConverteTest, ExistingOutputIsReplaced)
{
    const QString xsip = home.Path(QStringLiteral("envio.xsip"));
    WriteMessage(xsip);
    // Comparing all the bytes afterwards shows that nothing of the old content was kept and that
    // the new lines were not appended to it.
    Write(QStringLiteral("envio.csv"), "conteudo antigo muito maior do que o novo\r\n");
    TImportaMovimentoConverte converter(kItems);
    converter.FNomeArquivo = xsip;
    ASSERT_TRUE(converter.ConverterXML());
    EXPECT_EQ(test::FileBytes(home.Path(QStringLiteral("envio.csv"))), kExpectedCsv);
}

TEST_F(XMLConverteTest, FailuresWriteNothing)
{
    // The second case quotes 1X although the file has 1x: the text is already in upper case when
    // it is converted. The third shows that a thousands separator is refused here, with the comma
    // accepted as decimal mark.
    const struct {
        QByteArray content;  // empty: the file does not exist
        QString message;
    } cases[] = {
        {QByteArray(), QStringLiteral("Não foi possível abrir o arquivo, verifique se o mesmo não está em uso !")},
        {"<?xml?>\n<terapiaX>\n<eventos>1x</eventos>\n</quadro>\n",
         QStringLiteral("'1X' não é um valor inteiro válido")},
        {"<?xml?>\n<terapiaX>\n<despesas>1.234,5</despesas>\n</quadro>\n",
         QStringLiteral("'1.234,5' não é um valor de ponto flutuante válido")},
    };
    for (const auto &c : cases) {
        const QString xsip = home.Path(QStringLiteral("falha.xsip"));
        // The file of the previous pass has to go, because the case with empty content relies on
        // the path not existing.
        QFile::remove(xsip);
        if (!c.content.isEmpty())
            Write(QStringLiteral("falha.xsip"), c.content);
        TImportaMovimentoConverte converter(kItems);
        converter.FNomeArquivo = xsip;
        EXPECT_FALSE(converter.ConverterXML());
        EXPECT_EQ(converter.FTotalErros, 1);
        EXPECT_EQ(converter.SlErro, QStringList{c.message});
        // After a failure the name still points to the source, so the caller is not led to an
        // output that was never written.
        EXPECT_EQ(converter.FNomeArquivo, xsip);
        EXPECT_FALSE(QFile::exists(home.Path(QStringLiteral("falha.csv"))));
    }
}

// Asks for cancellation after a given number of notifications. Starting from 3, the count goes to
// 2, 1 and 0, and UserCanceled answers true from the third update on.
class CancelAfter : public IObserver {
public:
    explicit CancelAfter(int updates) : FLeft(updates) {}
    void Update(const TSubject &) override { --FLeft; }
    // Comparing with <= keeps the answer true if further updates arrive before the converter
    // reacts and push the count below zero.
    bool UserCanceled() override { return FLeft <= 0; }

private:
    int FLeft;
};

TEST_F(XMLConverteTest, CancelWritesNothing)
{
    const QString xsip = home.Path(QStringLiteral("envio.xsip"));
    WriteMessage(xsip);
    TImportaMovimentoConverte converter(kItems);
    CancelAfter observer(3);
    converter.AddObserver(&observer);
    converter.FNomeArquivo = xsip;
    EXPECT_FALSE(converter.ConverterXML());
    // ConverterXML returns false for failures too; FCancelar together with an error count of zero
    // is what marks a cancelled run.
    EXPECT_TRUE(converter.FCancelar);
    EXPECT_EQ(converter.FTotalErros, 0);
    EXPECT_FALSE(QFile::exists(home.Path(QStringLiteral("envio.csv"))));
    EXPECT_EQ(TImportaMovimentoConverte::CanceledMessage(), QStringLiteral("O Processo de importação foi Cancelado !"));
}

}  // namespace
}  // namespace vela
