// The submission file written while it is generated: the same bytes and hash as the document
// writer for the same calls, its errors, and no file unless completed.
#include "common/TestSupport.h"
#include "submission/XMLEmFluxo.h"
#include "submission/XMLGenerator.h"

#include <QDir>
#include <functional>

namespace vela {
namespace {

// Handed to both writers as the root name and used again as the LevelUpNode target, so it has to
// equal the element name inside kSchemaTag.
const QString kRoot = QStringLiteral("mensagemSIP");
const QString kSchemaTag = QStringLiteral("<mensagemSIP xsi:noNamespaceSchemaLocation=\"http://exemplo.invalid/s.xsd\" "
                                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");

// One message body, given the same calls on either writer.
struct Caso {
    const char *nome;
    // Amostra, Grande and Vazia are templates, so each writer needs its own instantiation and the
    // case holds one function per writer.
    std::function<void(TXMLGenerator &)> noDocumento;
    std::function<void(TXMLEmFluxo &)> emFluxo;
};

// Leaves the cursor inside "nivel1b" on return. A caller that wants to add a sibling of
// "mensagem", such as the epilogue, has to go back to the root first.
template <class Writer> void Amostra(Writer &xml)
{
    xml.AddNode(QStringLiteral("cabecalho"));
    // Blanks around a value are dropped and do not count towards the six characters allowed for
    // this field.
    xml.AddText(QStringLiteral("registroANS"), QStringLiteral("  123456 "));
    // Holds the three characters that need an entity in markup, plus a carriage return, which must
    // come out as &#13; because an XML parser would turn a bare one into a line feed.
    xml.AddText(QStringLiteral("nome"), QStringLiteral("A & B <c> d\re"));
    // A value made only of blanks is written as the short form <semValor/>, not as an open and
    // close pair.
    xml.AddText(QStringLiteral("semValor"), QStringLiteral("   "));
    xml.LevelUpNode(kRoot);
    xml.AddNode(QStringLiteral("mensagem"));
    // Nothing is added before the cursor leaves, so a streaming writer learns only at the next
    // call that this has to be <vazio/>.
    xml.AddNode(QStringLiteral("vazio"));
    xml.LevelUpNode(QStringLiteral("mensagem"));
    xml.AddNode(QStringLiteral("nivel1"));
    xml.AddNode(QStringLiteral("nivel2"));
    // The euro sign has a place in Windows-1252 (0x80), while U+0141 has none and must be written
    // as a question mark.
    xml.AddText(QStringLiteral("descricao"), QStringLiteral("Ação €\u0141"));
    // Up two levels at once, then a sibling of the first.
    xml.LevelUpNode(QStringLiteral("mensagem"));
    xml.AddNode(QStringLiteral("nivel1b"));
    xml.AddText(QStringLiteral("n"), QStringLiteral("7"));
}

// Enough elements for the file to be written and hashed in many pieces.
template <class Writer> void Grande(Writer &xml)
{
    xml.AddNode(QStringLiteral("mensagem"));
    for (int i = 0; i < 20000; ++i) {
        xml.AddNode(QStringLiteral("quadro"));
        xml.AddText(QStringLiteral("uf"), QStringLiteral("SP"));
        xml.AddText(QStringLiteral("eventos"), QString::number(i));
        xml.LevelUpNode(QStringLiteral("mensagem"));
    }
}

// Adds nothing, so the hash is taken over an empty body and the epilogue becomes the root's first
// child.
template <class Writer> void Vazia(Writer &) {}

const Caso kCasos[] = {
    {"amostra", Amostra<TXMLGenerator>, Amostra<TXMLEmFluxo>},
    {"muitos pedaços", Grande<TXMLGenerator>, Grande<TXMLEmFluxo>},
    {"raiz vazia", Vazia<TXMLGenerator>, Vazia<TXMLEmFluxo>},
};

TEST(XMLEmFluxo, SameBytesAndHashAsTheDocumentWriter)
{
    for (const Caso &caso : kCasos) {
        // A new folder for each case, so the two files compared below cannot be left over from the
        // previous one.
        test::TempHome home;
        TXMLGenerator documento(kRoot, QString(), kSchemaTag);
        caso.noDocumento(documento);
        // Taken before the epilogue exists, because the epilogue carries this hash and cannot be
        // part of what it covers. The cursor is still deep in the body here, which the document
        // writer accepts.
        const QString hashDocumento = documento.CriaHashXMLSIP();
        documento.LevelUpNode(kRoot);
        documento.AddNode(QStringLiteral("epilogo"));
        documento.AddText(QStringLiteral("hash"), hashDocumento);
        documento.SaveToFile(home.Path(QStringLiteral("documento.xsip")));

        TXMLEmFluxo fluxo(home.Path(QStringLiteral("fluxo.xsip")), kRoot, kSchemaTag);
        caso.emFluxo(fluxo);
        // Here the move to the root comes before the hash, the reverse of the document writer's
        // order above, so the body's elements are closed when the hash is asked for. With the
        // empty case the cursor is already at the root and stays there.
        fluxo.LevelUpNode(kRoot);
        const QString hashFluxo = fluxo.CriaHashXMLSIP();
        fluxo.AddNode(QStringLiteral("epilogo"));
        fluxo.AddText(QStringLiteral("hash"), hashFluxo);
        // "hash", "epilogo" and the root are still open at this point, and completing closes them
        // from the inside out, as the ending checked below shows.
        fluxo.Concluir();

        EXPECT_EQ(hashFluxo, hashDocumento) << caso.nome;
        const QByteArray bytes = test::FileBytes(home.Path(QStringLiteral("fluxo.xsip")));
        EXPECT_EQ(bytes, test::FileBytes(home.Path(QStringLiteral("documento.xsip")))) << caso.nome;
        EXPECT_TRUE(bytes.endsWith("</hash></epilogo></mensagemSIP>\r\n")) << caso.nome;
    }
}

TEST(XMLEmFluxo, EscapedTextAndShortFormsAsWritten)
{
    test::TempHome home;
    const QString path = home.Path(QStringLiteral("a.xsip"));
    TXMLEmFluxo xml(path, kRoot, kSchemaTag);
    Amostra(xml);
    xml.Concluir();
    // Expected bytes are Windows-1252: \xE7\xE3 for the accented letters, \x80 for the euro sign
    // and ? for U+0141. The single move from "nivel2" to "mensagem" has to yield both closing tags
    // before <nivel1b>.
    EXPECT_TRUE(test::FileBytes(path).contains(QByteArrayLiteral(
        "<nome>A &amp; B &lt;c&gt; d&#13;e</nome><semValor/></cabecalho><mensagem><vazio/><nivel1><nivel2>"
        "<descricao>A\xE7\xE3o \x80?</descricao></nivel2></nivel1><nivel1b><n>7</n></nivel1b></mensagem>")));
}

TEST(XMLEmFluxo, ErrorsLeaveTheWriterUsable)
{
    test::TempHome home;
    const QString path = home.Path(QStringLiteral("e.xsip"));
    TXMLEmFluxo xml(path, kRoot, kSchemaTag);
    xml.AddNode(QStringLiteral("a"));
    xml.AddNode(QStringLiteral("b"));
    // "c" is not among the open elements. The writer must find that out before it closes any,
    // since tags already written could not be taken back.
    EXPECT_THROW(xml.LevelUpNode(QStringLiteral("c")), Error);
    // Seven characters, one over the limit for this field. The element must not be started either,
    // as the ending checked below has no trace of it.
    EXPECT_THROW(xml.AddText(QStringLiteral("registroANS"), QStringLiteral("1234567")), EMaxLengthError);
    // Nothing was closed by the failed move: "x" still lands inside "b".
    xml.AddText(QStringLiteral("x"), QStringLiteral("1"));
    xml.Concluir();
    EXPECT_TRUE(test::FileBytes(path).endsWith("<a><b><x>1</x></b></a></mensagemSIP>\r\n"));
}

TEST(XMLEmFluxo, NoFileUnlessCompleted)
{
    test::TempHome home;
    const QString path = home.Path(QStringLiteral("c.xsip"));
    {
        // The inner scope destroys the writer without Concluir, which is how an abandoned
        // generation ends.
        TXMLEmFluxo xml(path, kRoot, kSchemaTag);
        Grande(xml);
    }
    // Lists the whole folder and not just the target path, so a working file left under another
    // name would fail the test too.
    EXPECT_TRUE(QDir(home.Dir().path()).entryList(QDir::Files).isEmpty());
    // A folder that does not exist is reported by the constructor, before any element is added.
    EXPECT_THROW(TXMLEmFluxo(home.Path(QStringLiteral("nao/existe/x.xsip")), kRoot, kSchemaTag), FileError);
}

}  // namespace
}  // namespace vela
