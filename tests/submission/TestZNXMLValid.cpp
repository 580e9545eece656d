// Schema validation of files and texts: errors with line and column, first-error mode,
// duplicates, limits, parser failures and cancelling from an observer on a worker thread.
#include "common/TestSupport.h"
#include "framework/Errors.h"
#include "submission/ZNXMLValid.h"

#include <QFile>
#include <atomic>

namespace vela {
namespace {

// Only "quantidade" has a type that text can break, so each bad quantity in a test yields one
// schema error. The raw string starts right at <?xml because nothing may come before the
// declaration.
const QByteArray kSchema = QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="pedido">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="item" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="codigo" type="xs:string"/>
              <xs:element name="quantidade" type="xs:integer"/>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>
)");

// Each item takes one line after the declaration and <pedido>, so the quantity at index i stands
// on line i + 3. The line numbers expected in the tests rest on this layout.
QByteArray Document(const QByteArrayList &quantities)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<pedido>\n";
    for (const QByteArray &quantity : quantities)
        text += "<item><codigo>Ação</codigo><quantidade>" + quantity + "</quantidade></item>\n";
    return text + "</pedido>\n";
}

class ZNXMLValidTest : public ::testing::Test {
protected:
    void SetUp() override { schema = Write(QStringLiteral("pedido.xsd"), kSchema); }
    // Overwrites a file of the same name. The check is EXPECT and not ASSERT because ASSERT
    // returns without a value and cannot be used in a function that returns one. The file is
    // flushed and closed when the local object goes out of scope, before the caller uses the path.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The same document in Windows-1252, as the program writes it.
    QString WriteDocument(const QByteArrayList &quantities)
    {
        // Document holds UTF-8 text under an ISO-8859-1 declaration, so the accented letters are
        // swapped for their single bytes before the file is written.
        return Write(QStringLiteral("pedido.xml"), Document(quantities).replace("Ação", "A\xE7\xE3o"));
    }

    // Removed with the fixture, so every test starts with an empty folder holding only the schema.
    test::TempHome home;
    QString schema;
};

TEST_F(ZNXMLValidTest, ValidFileHasNoErrors)
{
    TZNXMLValid validator;
    EXPECT_TRUE(validator.ValidFromFileXML(WriteDocument({"1", "2"}), schema, true));
    EXPECT_TRUE(validator.ObterErro().isEmpty());
    EXPECT_EQ(validator.ErrosCount(), 0);
    EXPECT_LE(validator.TimeIni(), validator.TimeEnd());
}

TEST_F(ZNXMLValidTest, EveryWrongElementIsReportedWithLineAndColumn)
{
    TZNXMLValid validator;
    EXPECT_FALSE(validator.ValidFromFileXML(WriteDocument({"1", "x", "2", "y"}), schema, true));
    // ASSERT, because the lines indexed below exist only if both errors were collected.
    ASSERT_EQ(validator.Erros().size(), 2);
    // Every error takes two lines, the reason ending in its line number and then the column, so
    // two errors give four.
    const QStringList lines = validator.ObterErro().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    // Lines 4 and 6 of the file hold the wrong quantities.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("'x'"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Linha:4"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("'y'"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" Linha:6"))) << lines[2].toStdString();
    // Index 2 is the third line, the first item. "x" and "y" have the same length, so one measure
    // serves both errors. The size counts UTF-8 bytes, two more than in the file, which makes the
    // upper bound slightly loose.
    const int lineLength = Document({"x"}).split('\n').at(2).size();
    for (const QString &position : {lines[1], lines[3]}) {
        ASSERT_TRUE(position.startsWith(QStringLiteral("Posição:"))) << position.toStdString();
        // Skips the eight characters of the label. toInt gives 0 for anything that is not a
        // number, which the next check then rejects.
        const int column = position.mid(8).toInt();
        EXPECT_GT(column, 0);
        EXPECT_LE(column, lineLength + 1);
    }
}

TEST_F(ZNXMLValidTest, FirstErrorModeStopsAtTheFirst)
{
    TZNXMLValid validator;
    // With false as the last argument validation ends at the first error, although all three
    // quantities are wrong.
    EXPECT_FALSE(validator.ValidFromFileXML(WriteDocument({"x", "y", "z"}), schema, false));
    EXPECT_EQ(validator.ErrosCount(), 1);
    const QStringList lines = validator.ObterErro().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Linha:3")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Posição:")));
}

TEST_F(ZNXMLValidTest, RepeatedReasonsInARowCountOnce)
{
    TZNXMLValid validator;
    EXPECT_FALSE(validator.ValidFromFileXML(WriteDocument({"x", "x", "y", "x"}), schema, true));
    ASSERT_EQ(validator.Erros().size(), 3);
    EXPECT_TRUE(validator.Erros()[0].contains(QStringLiteral("Linha:3")));
    EXPECT_TRUE(validator.Erros()[1].contains(QStringLiteral("Linha:5")));
    EXPECT_TRUE(validator.Erros()[2].contains(QStringLiteral("Linha:6")));
}

TEST_F(ZNXMLValidTest, ErrorLimitStopsCollecting)
{
    TZNXMLValid validator;
    // Four quantities are wrong, so a count of two shows that the limit, not the document, ended
    // the collecting.
    validator.SetErrosMax(2);
    EXPECT_FALSE(validator.ValidFromFileXML(WriteDocument({"x", "y", "z", "w"}), schema, true));
    EXPECT_EQ(validator.ErrosCount(), 2);
}

TEST_F(ZNXMLValidTest, DocumentThatIsNotWellFormedReportsTheParseError)
{
    for (const bool all : {true, false}) {
        TZNXMLValid validator;
        const QString path = Write(QStringLiteral("quebrado.xml"), "<pedido>\n<item><codigo>A</codigo>\n</pedido>\n");
        EXPECT_FALSE(validator.ValidFromFileXML(path, schema, all));
        // At least one, because a parser may report further errors after the first mismatch; only
        // the first is checked.
        ASSERT_GE(validator.Erros().size(), 1);
        EXPECT_TRUE(validator.Erros()[0].contains(QStringLiteral(" Linha:3\r\nPosição:"))) << all;
    }
}

TEST_F(ZNXMLValidTest, TextIsValidatedLikeAFile)
{
    TZNXMLValid validator;
    EXPECT_TRUE(validator.ValidFromContentXML(QString::fromUtf8(Document({"5"})), schema, true));
    // The same validator is used again. Its count of one afterwards belongs to this call alone.
    EXPECT_FALSE(validator.ValidFromContentXML(QString::fromUtf8(Document({"cinco"})), schema, true));
    EXPECT_EQ(validator.ErrosCount(), 1);
}

TEST_F(ZNXMLValidTest, ParserFailuresRaiseTheWrappedMessage)
{
    const QString notSchema = Write(QStringLiteral("nao.xsd"), "<pedido/>");
    const QString document = WriteDocument({"1"});
    // In order: a schema file that does not exist, a well-formed file that is not a schema, no
    // schema at all, a namespace the schema does not declare, and a document that does not exist.
    // These throw, whereas an invalid document only returns false.
    const struct {
        QString xsd;
        QString nameSpace;
        QString xml;
    } cases[] = {{home.Path(QStringLiteral("falta.xsd")), QString(), document},
                 {notSchema, QString(), document},
                 {QString(), QString(), document},
                 {schema, QStringLiteral("urn:outro"), document},
                 {schema, QString(), home.Path(QStringLiteral("falta.xml"))}};
    for (const auto &c : cases) {
        TZNXMLValid validator;
        try {
            validator.ValidFromFileXML(c.xml, c.xsd, true, c.nameSpace);
            ADD_FAILURE() << c.xsd.toStdString() << " " << c.xml.toStdString();
        } catch (const Error &error) {
            // Only the common opening is compared, because the reason after it differs from case
            // to case.
            EXPECT_TRUE(
                error.message().startsWith(QStringLiteral("Erro ao tentar validar a estrutura do xml: \r\n\r\n")))
                << error.message().toStdString();
        }
    }
}

// A schema named by an address that cannot be reached: the message names it and says how to do
// without the network; a local file's message does not.
TEST_F(ZNXMLValidTest, ASchemaThatCannotBeFetchedSaysHowToDoWithoutTheNetwork)
{
    const QString document = WriteDocument({"1"});
    // A loopback address, so the outcome does not depend on a connection to the outside.
    const QString endereco = QStringLiteral("http://127.0.0.1:9/sipV1_02.xsd");
    const QString proximoPasso = QStringLiteral("a chave SCHEMASIP da seção OPTIONS do vela.ini");
    const QString notSchema = Write(QStringLiteral("nao.xsd"), "<pedido/>");
    for (const auto &[xsd, comPasso] : {std::pair{endereco, true}, std::pair{notSchema, false}}) {
        SCOPED_TRACE(xsd.toStdString());
        TZNXMLValid validator;
        try {
            validator.ValidFromFileXML(document, xsd, true);
            ADD_FAILURE() << "validated against a schema that did not load";
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("Não foi possível carregar o schema ") + xsd))
                << error.message().toStdString();
            // Compares presence with expectation in both directions: the hint must appear for the
            // network address and must be absent for the local file, where it would mislead.
            EXPECT_EQ(error.message().contains(proximoPasso), comPasso) << error.message().toStdString();
        }
    }
}

// Cancels at its first notification; counts them.
class CancellingObserver : public IObserver {
public:
    // Called from the validation's worker thread while the test's thread owns the object, hence
    // the atomic counter.
    void Update(const TSubject &) override { ++updates; }
    bool UserCanceled() override { return true; }
    std::atomic<int> updates = 0;
};

class CountingObserver : public IObserver {
public:
    // Keeps only the latest position, so after the run it holds the total number of elements
    // visited.
    void Update(const TSubject &subject) override { last = subject.FSubjectInfo.Position; }
    bool UserCanceled() override { return false; }
    std::atomic<int> last = 0;
};

TEST_F(ZNXMLValidTest, WorkerThreadReportsProgressAndHonoursCancel)
{
    const QString path = WriteDocument(QByteArrayList(50, "1"));
    {
        TZNXMLValid validator;
        CountingObserver observer;
        validator.AddObserver(&observer);
        // get() blocks until the worker has finished, so the position read next is final.
        EXPECT_TRUE(validator.StartValidFromFileXML(path, schema, true).get());
        EXPECT_EQ(observer.last, 1 + 50 * 3);  // pedido, then item, codigo and quantidade per item
    }
    TZNXMLValid validator;
    CancellingObserver observer;
    validator.AddObserver(&observer);
    // A cancelled run returns false just like an invalid document. Canceled() and the empty error
    // list are what tell them apart.
    EXPECT_FALSE(validator.StartValidFromFileXML(path, schema, true).get());
    EXPECT_TRUE(validator.Canceled());
    // The answer to the first notification must be honoured before a second one is sent, although
    // 151 elements were there to report.
    EXPECT_EQ(observer.updates, 1);
    EXPECT_TRUE(validator.Erros().isEmpty());
}

}  // namespace
}  // namespace vela
