// The XML writer: document shape, values, hash and the file's bytes.
#include "common/TestSupport.h"
#include "submission/XMLGenerator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace vela {
namespace {

// The unnamed namespace gives this source its own kRoot and kSchemaTag, so equal names in other
// test sources do not clash at link time.
const QString kRoot = QStringLiteral("mensagemSIP");
const QString kSchemaTag = QStringLiteral("<mensagemSIP xsi:noNamespaceSchemaLocation=\"http://exemplo.invalid/s.xsd\" "
                                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");

// Gives 32 lowercase hexadecimal digits, the same form in which the writer returns its hashes, so
// the two can be compared as text.
QByteArray Md5Hex(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(); }

// A small message: a header with an escaped value, an empty element and an accented body.
void BuildSample(TXMLGenerator &xml)
{
    xml.AddNode(QStringLiteral("cabecalho"));
    xml.AddText(QStringLiteral("registroANS"), QStringLiteral("  123456 "));
    xml.AddText(QStringLiteral("nome"), QStringLiteral("A & B <c>"));
    xml.LevelUpNode(kRoot);
    // With true the cursor does not enter the new element: the next node, "mensagem", becomes a
    // sibling of "vazio" and not its child, as kSampleBody shows.
    xml.AddNode(QStringLiteral("vazio"), true);
    xml.AddNode(QStringLiteral("mensagem"));
    // The cursor stays in "mensagem" afterwards, so tests that append an epilogue call
    // LevelUpNode(kRoot) first.
    xml.AddText(QStringLiteral("descricao"), QStringLiteral("Ação"));
}

// The same message as the file must carry it, written out by hand in Windows-1252.
const QByteArray kSampleBody = QByteArrayLiteral("<cabecalho><registroANS>123456</registroANS>"
                                                 "<nome>A &amp; B &lt;c&gt;</nome></cabecalho><vazio/>"
                                                 "<mensagem><descricao>A\xE7\xE3o</descricao></mensagem>");

TEST(XMLGenerator, HashCoversTheBodyWithoutRootTags)
{
    TXMLGenerator xml(kRoot, QString(), kSchemaTag);
    BuildSample(xml);
    // This hash covers the markup between the root's tags, entities and short forms included, in
    // the bytes the file will hold.
    EXPECT_EQ(xml.CriaHashXMLSIP().toLatin1(), Md5Hex(kSampleBody));
    // ConteudoHash is the values alone, joined in the order they were added, with no tags, no
    // separators, blanks trimmed and special characters unescaped.
    EXPECT_EQ(xml.ConteudoHash(), QStringLiteral("123456A & B <c>Ação"));
    // CriaHashXML digests that joined text after encoding it in Windows-1252. Hashing it as UTF-8
    // would give another result because of the accented letters.
    EXPECT_EQ(xml.CriaHashXML().toLatin1(), Md5Hex(QByteArrayLiteral("123456A & B <c>A\xE7\xE3o")));
}

TEST(XMLGenerator, EmptyRootHashesNothing)
{
    TXMLGenerator xml(kRoot, QString(), kSchemaTag);
    // An empty root must count as zero bytes of body, not as a short-form tag or a line break.
    EXPECT_EQ(xml.CriaHashXMLSIP().toLatin1(), Md5Hex(QByteArray()));
    EXPECT_EQ(xml.CriaHashXMLSIP().size(), 32);
}

TEST(XMLGenerator, FileIsDeclarationWithRootTagThenOneBodyLine)
{
    test::TempHome home;
    TXMLGenerator xml(kRoot, QString(), kSchemaTag);
    BuildSample(xml);
    // Read before "epilogo" is added. Taken later, the hash would cover its own element and could
    // not match the body alone.
    const QString hash = xml.CriaHashXMLSIP();
    xml.LevelUpNode(kRoot);
    xml.AddNode(QStringLiteral("epilogo"));
    xml.AddText(QStringLiteral("hash"), hash);
    const QString path = home.Path(QStringLiteral("saida.xsip"));
    xml.SaveToFile(path);

    // The declaration and the root tag share the first line, a CRLF follows, and the body,
    // epilogue and closing tag form the second line, which also ends in CRLF. The expected hash is
    // computed from the handwritten body, independently of the writer.
    const QByteArray expected = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") +
                                kSchemaTag.toLatin1() + "\r\n" + kSampleBody + "<epilogo><hash>" + Md5Hex(kSampleBody) +
                                "</hash></epilogo></mensagemSIP>\r\n";
    EXPECT_EQ(test::FileBytes(path), expected);
    // The saved file must be the folder's only one, so any working file used while saving has to
    // be gone by then.
    EXPECT_TRUE(QDir(home.Dir().path()).entryList(QDir::Files) == QStringList{QStringLiteral("saida.xsip")});
}

TEST(XMLGenerator, FileWithoutRootTagIsTheSerialisationAlone)
{
    test::TempHome home;
    // An empty third argument means no literal root tag. The file is then the declaration and the
    // serialised tree on one line, with no CRLF anywhere, not even at the end.
    TXMLGenerator xml(QStringLiteral("raiz"), QString(), QString());
    xml.AddText(QStringLiteral("a"), QStringLiteral("1"));
    const QString path = home.Path(QStringLiteral("x.xml"));
    xml.SaveToFile(path);
    EXPECT_EQ(test::FileBytes(path),
              QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><raiz><a>1</a></raiz>"));
}

TEST(XMLGenerator, EmptyRootWithLiteralTagStillCloses)
{
    test::TempHome home;
    TXMLGenerator xml(kRoot, QString(), kSchemaTag);
    const QString path = home.Path(QStringLiteral("vazio.xsip"));
    // The literal tag is already an opening tag, so a root without children cannot shrink to a
    // short form and still needs </mensagemSIP>.
    xml.SaveToFile(path);
    EXPECT_EQ(test::FileBytes(path), QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") +
                                         kSchemaTag.toLatin1() + "\r\n</mensagemSIP>\r\n");
}

TEST(XMLGenerator, UnrepresentableCharactersBecomeQuestionMarks)
{
    test::TempHome home;
    TXMLGenerator xml(kRoot, QString(), QString());
    // Euro and the accented letters exist in Windows-1252; Polish L-stroke and a check mark do not.
    xml.AddText(QStringLiteral("t"), QStringLiteral("€é\u0141\u2713x"));
    // Traced per character: the euro sign gives \x80, the accented e gives \xE9, the two
    // characters without a place in the code page give one ? each, and x is unchanged.
    const QByteArray body = QByteArrayLiteral("<t>\x80\xE9??x</t>");
    // The hash must be computed after the substitution, or it would not match the bytes in the
    // file.
    EXPECT_EQ(xml.CriaHashXMLSIP().toLatin1(), Md5Hex(body));
    const QString path = home.Path(QStringLiteral("c.xml"));
    xml.SaveToFile(path);
    EXPECT_TRUE(test::FileBytes(path).endsWith(QByteArray("<mensagemSIP>" + body + "</mensagemSIP>")));
}

TEST(XMLGenerator, SaveToMissingFolderFailsWithoutLeavingAFile)
{
    test::TempHome home;
    TXMLGenerator xml(kRoot, QString(), kSchemaTag);
    const QString path = home.Path(QStringLiteral("nao/existe/x.xsip"));
    // Saving does not create missing folders; it throws, and the caller is left without a partial
    // file.
    EXPECT_THROW(xml.SaveToFile(path), FileError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(XMLGenerator, AddNumberNormalises)
{
    // Decimals past the second are cut, not rounded: 3.109 gives 3.1, where rounding would give
    // 3.11. One trailing zero is dropped, but at least one decimal stays, so 12.00 gives 12.0.
    // Blank input counts as zero.
    const struct {
        const char *input;
        const char *written;
    } cases[] = {{"3", "3.0"},      {"3.10", "3.1"},   {"3.109", "3.1"},    {"", "0.0"},      {"  ", "0.0"},
                 {"12.50", "12.5"}, {"12.00", "12.0"}, {"12.345", "12.34"}, {"7.05", "7.05"}, {" 15 ", "15.0"}};
    for (const auto &c : cases) {
        // A new writer for each case, because ConteudoHash accumulates every value added and would
        // otherwise carry the earlier ones.
        TXMLGenerator xml(QStringLiteral("r"), QString(), QString());
        xml.AddNumber(QStringLiteral("n"), QString::fromUtf8(c.input));
        EXPECT_EQ(xml.Serialize(), QStringLiteral("<r><n>") + QString::fromUtf8(c.written) + QStringLiteral("</n></r>"))
            << c.input;
        // The hashed content must hold the normalised number, not the text as typed, to agree with
        // the element written.
        EXPECT_EQ(xml.ConteudoHash(), QString::fromUtf8(c.written)) << c.input;
    }
}

TEST(XMLGenerator, AddNumberRefusesText)
{
    for (const QString &value : {QStringLiteral("abc"), QStringLiteral("1.x")}) {
        TXMLGenerator xml(QStringLiteral("r"), QString(), QString());
        try {
            xml.AddNumber(QStringLiteral("n"), value);
            // Reached only when AddNumber accepted the text; without it a missing exception would
            // go unnoticed.
            ADD_FAILURE() << value.toStdString();
        } catch (const EGenerica &error) {
            EXPECT_EQ(error.message(), QStringLiteral("O valor \"") + value +
                                           QStringLiteral("\" não é um número válido, verifique na planilha."));
        }
        // The value is checked before the tree or the hashed content is touched, so a refused
        // number leaves the writer as it was.
        EXPECT_EQ(xml.Serialize(), QStringLiteral("<r/>"));
        EXPECT_TRUE(xml.ConteudoHash().isEmpty());
    }
}

TEST(XMLGenerator, RegistroAnsLongerThanSixIsRefused)
{
    TXMLGenerator xml(QStringLiteral("r"), QString(), QString());
    xml.AddText(QStringLiteral("registroANS"), QStringLiteral("123456"));
    // Ten characters are accepted here, which shows that the limit belongs to the field's name and
    // not to values in general.
    xml.AddText(QStringLiteral("sequencialTransacao"), QStringLiteral("1234567890"));
    // The limit has to hold with a namespace prefix as well, and the message names the field
    // without it.
    for (const QString &name : {QStringLiteral("registroANS"), QStringLiteral("ans:registroANS")}) {
        try {
            // The value is trimmed before it is measured and quoted: the message shows 1234567
            // without its blanks.
            xml.AddText(name, QStringLiteral(" 1234567 "));
            ADD_FAILURE() << name.toStdString();
        } catch (const EMaxLengthError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("O campo \"registroANS\" pode ter no máximo 6 caracteres.\r"
                                                      "O valor informado \"1234567\" excede o limite.\r"
                                                      "Para mais detalhes verifique os arquivos XSD fornecidos no "
                                                      "site da ANS."));
        }
    }
    // The two refused calls added nothing after the two accepted values.
    EXPECT_EQ(xml.Serialize(), QStringLiteral("<r><registroANS>123456</registroANS>"
                                              "<sequencialTransacao>1234567890</sequencialTransacao></r>"));
}

TEST(XMLGenerator, CursorMovesDownOnNodesAndUpByName)
{
    TXMLGenerator xml(QStringLiteral("r"), QString(), QString());
    xml.AddNode(QStringLiteral("a"));
    xml.AddNode(QStringLiteral("b"));
    xml.AddText(QStringLiteral("t1"), QStringLiteral("1"));
    xml.LevelUpNode(QStringLiteral("b"));  // the current element: stays
    xml.AddText(QStringLiteral("t2"), QStringLiteral("2"));
    xml.LevelUpNode(QStringLiteral("a"));
    xml.AddText(QStringLiteral("t3"), QStringLiteral("3"));
    // The search goes only from the current element up through its parents, so "t1", which sits
    // below "b", is not found.
    EXPECT_THROW(xml.LevelUpNode(QStringLiteral("t1")), Error);  // a sibling's child, not an ancestor
    // Landing right after "t3" inside "a" proves that the failed move left the cursor where it
    // was.
    xml.AddText(QStringLiteral("t4"), QStringLiteral("4"));
    EXPECT_EQ(xml.Serialize(), QStringLiteral("<r><a><b><t1>1</t1><t2>2</t2></b><t3>3</t3><t4>4</t4></a></r>"));
    EXPECT_EQ(xml.RootName(), QStringLiteral("r"));
}

TEST(XMLGenerator, NodesGoUnderAPathWhenOneIsGiven)
{
    TXMLGenerator xml(QStringLiteral("r"), QString(), QString());
    xml.AddNode(QStringLiteral("a"));
    xml.LevelUpNode(QStringLiteral("r"));
    xml.AddNode(QStringLiteral("b"));
    // The third argument is a path that overrides the cursor: "x" goes under "a" although the
    // cursor is in "b".
    xml.AddText(QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("a"));
    xml.AddText(QStringLiteral("y"), QStringLiteral("2"), QStringLiteral("nada"));  // selects nothing: detached
    EXPECT_NE(xml.FindNode(QStringLiteral("a/x")), nullptr);
    EXPECT_EQ(xml.FindNode(QStringLiteral("b/x")), nullptr);
    // A malformed path gives a null result like a path that finds nothing, so callers need only
    // one check.
    EXPECT_EQ(xml.FindNode(QStringLiteral("[[invalid")), nullptr);
    EXPECT_EQ(xml.Serialize(), QStringLiteral("<r><a><x>1</x></a><b/></r>"));
    // The value of "y" still counts here although its element is not in the tree. Content and
    // serialisation can therefore differ when a path selects nothing.
    EXPECT_EQ(xml.ConteudoHash(), QStringLiteral("12"));
}

}  // namespace
}  // namespace vela
