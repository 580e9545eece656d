// Reading the header of a submission file with the streaming parser.
#include "common/TestSupport.h"
#include "framework/Errors.h"
#include "import/LeCabecalhoArquivoConferencia.h"

#include <QFile>

namespace vela {
namespace {

// A header as the generation writes it, then a body whose elements reuse header names.
const QByteArray kMessage =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><mensagemSIP "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
    "<cabecalho><identificacaoTransacao><tipoTransacao>ENVIO_SIP</tipoTransacao>"
    "<sequencialTransacao>12</sequencialTransacao><dataHoraRegistroTransacao>2014-07-15T09:05:30"
    "</dataHoraRegistroTransacao></identificacaoTransacao><origem><registroANS>123456</registroANS></origem>"
    "<destino><cnpj>03589068000146</cnpj></destino><versaoPadrao>1.02</versaoPadrao>"
    "<identificacaoSoftwareGerador><nomeAplicativo>VELA_DESK</nomeAplicativo><versaoAplicativo>1.0.0.0"
    "</versaoAplicativo><fabricanteAplicativo>F\xC1"
    "BRICA</fabricanteAplicativo></identificacaoSoftwareGerador>"
    "</cabecalho><mensagem><operadoraParaANS><sipOperadoraParaAns><envioSip><dataTrimestreReconhecimento>"
    "<dia>01</dia><mes>07</mes><ano>2014</ano></dataTrimestreReconhecimento>"
    "<registroANS>999999</registroANS></envioSip></sipOperadoraParaAns></operadoraParaANS></mensagem>"
    "</mensagemSIP>\r\n";

// Gives the tests a temporary folder and a way to put raw bytes in it. Write reuses one file name,
// so a second call in the same test replaces the first content.
class XMLCabecalhoTest : public ::testing::Test {
protected:
    QString Write(const QByteArray &bytes)
    {
        const QString path = home.Path(QStringLiteral("envio.xsip"));
        // The local QFile closes when Write returns, which flushes the bytes before the caller
        // opens the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    test::TempHome home;
};

TEST_F(XMLCabecalhoTest, FifteenElementsGiveTheWholeHeaderAndStop)
{
    TLeCabecalhoArquivoConferencia header;
    // The body repeats registroANS with 999999, so the limit of 15 must be enough to reach
    // fabricanteAplicativo and still stop before that second value.
    ASSERT_TRUE(header.LerCabecalhoXML(Write(kMessage), 15));
    EXPECT_EQ(header.TipoTransacao(), QStringLiteral("ENVIO_SIP"));
    EXPECT_EQ(header.sequencialTransacao(), QStringLiteral("12"));
    EXPECT_EQ(header.dataHoraRegistroTransacao(), QStringLiteral("2014-07-15T09:05:30"));
    EXPECT_EQ(header.RegistroANS(), QStringLiteral("123456"));  // the body's value comes later
    EXPECT_EQ(header.CNPJ(), QStringLiteral("03589068000146"));
    EXPECT_EQ(header.versaoPadrao(), QStringLiteral("1.02"));
    EXPECT_EQ(header.nomeAplicativo(), QStringLiteral("VELA_DESK"));
    EXPECT_EQ(header.versaoAplicativo(), QStringLiteral("1.0.0.0"));
    // The file holds the single byte C1 for the accented letter; it comes out right only if the
    // declared ISO-8859-1 encoding is honoured.
    EXPECT_EQ(header.fabricanteAplicativo(), QStringLiteral("FÁBRICA"));
    EXPECT_TRUE(header.ErrorText().isEmpty());

    // Reading on shows that the limit is what stopped it.
    TLeCabecalhoArquivoConferencia whole;
    // With a limit beyond the end of the message, the later registroANS replaces the earlier one:
    // the last value read under a name wins.
    ASSERT_TRUE(whole.LerCabecalhoXML(Write(kMessage), 1000));
    EXPECT_EQ(whole.RegistroANS(), QStringLiteral("999999"));
}

TEST_F(XMLCabecalhoTest, FewerElementsReadOnlyTheFirstValues)
{
    TLeCabecalhoArquivoConferencia header;
    // Three enclosing elements open before tipoTransacao, yet a limit of 2 still yields two
    // values, so merely opening an element does not use up the limit.
    ASSERT_TRUE(header.LerCabecalhoXML(Write(kMessage), 2));
    EXPECT_EQ(header.TipoTransacao(), QStringLiteral("ENVIO_SIP"));
    EXPECT_EQ(header.sequencialTransacao(), QStringLiteral("12"));
    // Values that were not reached read as empty; they raise no error, and the call still
    // succeeds.
    EXPECT_TRUE(header.dataHoraRegistroTransacao().isEmpty());
    EXPECT_TRUE(header.RegistroANS().isEmpty());
}

TEST_F(XMLCabecalhoTest, IndentedFileAndTextsWithTabsOrBreaks)
{
    // The file mixes line breaks between elements, a tab inside a text, a carriage return written
    // as a character reference and an empty element. The reference matters: XML parsers turn a
    // literal carriage return into a line feed, but keep a referenced one.
    const QByteArray indented = "<?xml version=\"1.0\"?>\r\n<mensagemSIP>\r\n  <cabecalho>\r\n"
                                "    <origem>\r\n      <registroANS>654321</registroANS>\r\n    </origem>\r\n"
                                "    <versaoPadrao>com\ttab</versaoPadrao>\r\n"
                                "    <nomeAplicativo>A&#13;B</nomeAplicativo>\r\n"
                                "    <cnpj/>\r\n    <tipoTransacao>ENVIO_SIP</tipoTransacao>\r\n"
                                "  </cabecalho>\r\n</mensagemSIP>\r\n";
    TLeCabecalhoArquivoConferencia header;
    ASSERT_TRUE(header.LerCabecalhoXML(Write(indented), 15));
    EXPECT_EQ(header.RegistroANS(), QStringLiteral("654321"));
    // A text holding a tab or a carriage return is dropped whole, not shortened: neither "com" nor
    // "A" remains.
    EXPECT_TRUE(header.versaoPadrao().isEmpty());
    EXPECT_TRUE(header.nomeAplicativo().isEmpty());
    // This element follows the dropped texts and the empty cnpj, so none of them may end the
    // reading early.
    EXPECT_EQ(header.TipoTransacao(), QStringLiteral("ENVIO_SIP"));
    // Value finds a name whatever its case and ignores blanks around it.
    EXPECT_EQ(header.Value(QStringLiteral(" registroans ")), QStringLiteral("654321"));
}

TEST_F(XMLCabecalhoTest, BrokenOrMissingFiles)
{
    TLeCabecalhoArquivoConferencia header;
    // The problem lies well after the value, past what the parser reads at once.
    const QByteArray broken =
        "<mensagemSIP><cabecalho><registroANS>111111</registroANS><longo>" + QByteArray(20000, 'a') + "</longo><x></y>";
    // The closing tag y does not match the open x, which makes the document malformed. The 20000
    // characters in between put the error in a later chunk than the value.
    EXPECT_FALSE(header.LerCabecalhoXML(Write(broken), 15));
    // What was read before the error stays available, so callers must look at the return value and
    // not at whether a field is filled.
    EXPECT_EQ(header.RegistroANS(), QStringLiteral("111111"));
    EXPECT_FALSE(header.ErrorText().isEmpty());

    TLeCabecalhoArquivoConferencia binary;
    // The explicit length is needed because the data starts with a zero byte, where the
    // constructor would otherwise end the string.
    EXPECT_FALSE(binary.LerCabecalhoXML(Write(QByteArray("\x00\x01\x02\xFF", 4)), 15));
    EXPECT_TRUE(binary.RegistroANS().isEmpty());

    TLeCabecalhoArquivoConferencia missing;
    // A missing file throws, whereas malformed content returns false with ErrorText filled;
    // callers have to handle both.
    EXPECT_THROW(missing.LerCabecalhoXML(home.Path(QStringLiteral("falta.xsip")), 15), Error);
}

}  // namespace
}  // namespace vela
