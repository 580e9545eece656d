/*
 * Builds a message as a libxml2 tree, then hashes it or saves it. FCurrentNode is the insertion
 * point: AddNode moves it down to the new element, LevelUpNode moves it up to an enclosing one,
 * and leaves do not move it. Leaf values pass through TXSDParseManager for the length check before
 * they enter the tree. Serialize supplies the text for both CriaHashXMLSIP and SaveToFile, so the
 * two work from the same markup.
 */
#include "submission/XMLGenerator.h"

#include "db/ArquivoComum.h"
#include "framework/ZNTextFile.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QSaveFile>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

namespace vela {
namespace {

// The type name may carry the "ans:" prefix here but has none in TypeLength; ExecuteParse strips
// it before joining the two tables.
struct ElementType {
    const char *element;
    const char *type;
};
struct TypeLength {
    const char *type;
    int maxLength;
};

// Element to type, and type to maximum length. Only registroANS has a limit among the
// elements this program writes.
constexpr ElementType kElementTypes[] = {{"registroANS", "ans:st_registroANS"}};
constexpr TypeLength kTypeLengths[] = {{"st_registroANS", 6}};

// "ans:registroANS" becomes "registroANS"; a name without the prefix comes back unchanged.
QString WithoutAnsPrefix(const QString &name) { return name.startsWith(QStringLiteral("ans:")) ? name.mid(4) : name; }

}  // namespace

// Removes blanks and control characters at both ends and keeps those inside: "\t12 3\r\n" gives
// "12 3". For a text of blanks alone the first loop reaches the end and the result is empty.
QString TXMLGenerator::TrimControl(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) <= QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) <= QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

// The pointer lives only as long as `bytes`. Passing a temporary works because it lasts until the
// call returns and libxml2 copies the names and contents it is given.
const xmlChar *Utf8(const QByteArray &bytes) { return reinterpret_cast<const xmlChar *>(bytes.constData()); }

QString NodeName(XmlNode node) { return QString::fromUtf8(reinterpret_cast<const char *>(node->name)); }

// Replaces libxml2's default handler, which prints to stderr. A bad expression then shows only as
// a missing result in FindNode.
void IgnoreXPathError(void *, xmlErrorPtr) {}

bool ParsesAsNumber(const QString &text)
{
    bool ok = false;
    // In this locale the comma is the decimal sign and the point separates thousands, which is why
    // NormalizeNumber swaps the point before calling.
    QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(text, &ok);
    return ok;
}

EGenerica InvalidNumber(const QString &value)
{
    return EGenerica(QStringLiteral("O valor \"") + value +
                     QStringLiteral("\" não é um número válido, verifique na planilha."));
}

}  // namespace

// Frees the document together with every node linked into it; NodeDeleter is for nodes that are
// not part of that tree.
void TXMLGenerator::DocumentDeleter::operator()(::_xmlDoc *document) const { xmlFreeDoc(document); }

void TXMLGenerator::NodeDeleter::operator()(XmlNode node) const { xmlFreeNode(node); }

// Returns the value unchanged or raises EMaxLengthError; it does not shorten anything. An element
// absent from the table, or whose type has no limit, passes unchecked.
QString TXSDParseManager::ExecuteParse(const QString &Metadado, const QString &Dado)
{
    const QString element = WithoutAnsPrefix(Metadado);
    const ElementType *row = nullptr;
    for (const ElementType &candidate : kElementTypes) {
        if (element == QLatin1String(candidate.element)) {
            row = &candidate;
            break;
        }
    }
    if (!row)
        return Dado;
    const QString type = WithoutAnsPrefix(QLatin1String(row->type));
    for (const TypeLength &length : kTypeLengths) {
        if (type != QLatin1String(length.type))
            continue;
        // For registroANS, "123456" passes and "1234567" raises.
        if (Dado.size() <= length.maxLength)
            return Dado;
        const QChar cr = QLatin1Char('\r');
        throw EMaxLengthError(
            QStringLiteral("O campo \"") + element + QStringLiteral("\" pode ter no máximo ") +
            QString::number(length.maxLength) + QStringLiteral(" caracteres.") + cr +
            QStringLiteral("O valor informado \"") + Dado + QStringLiteral("\" excede o limite.") + cr +
            QStringLiteral("Para mais detalhes verifique os arquivos XSD fornecidos no site da ANS."));
    }
    return Dado;
}

// The doctype and the root start tag are kept as literal text and never enter the tree; SaveToFile
// puts them into the output.
TXMLGenerator::TXMLGenerator(const QString &ARoot, const QString &docType, const QString &Schema)
    : FdocType(docType), FSchema(Schema)
{
    xmlInitParser();
    FDocument.reset(xmlNewDoc(Utf8(QByteArrayLiteral("1.0"))));
    FRoot = xmlNewDocNode(FDocument.get(), nullptr, Utf8(ARoot.toUtf8()), nullptr);
    // From here on the document owns the root, so FRoot and FCurrentNode are plain pointers that
    // must not be freed on their own.
    xmlDocSetRootElement(FDocument.get(), FRoot);
    FCurrentNode = FRoot;
}

// Leaves the object without a document: AddNode raises, FindNode returns null and Serialize
// returns an empty text.
TXMLGenerator::TXMLGenerator() { xmlInitParser(); }

TXMLGenerator::~TXMLGenerator() = default;

QString TXMLGenerator::RootName() const { return FRoot ? NodeName(FRoot) : QString(); }

XmlNode TXMLGenerator::AddNode(const QString &NodeName, bool AddingText, const QString &NodeRootName)
{
    if (!FDocument)
        throw Error(QStringLiteral("O documento XML não foi criado."));
    XmlNode node = xmlNewDocNode(FDocument.get(), nullptr, Utf8(NodeName.toUtf8()), nullptr);
    // A NodeRootName selects the parent through FindNode, whatever the current element is;
    // otherwise the node goes under the current one.
    XmlNode parent = NodeRootName.isEmpty() ? FCurrentNode : FindNode(NodeRootName);
    if (parent)
        xmlAddChild(parent, node);
    else
        FDetached.emplace_back(node);
    // Leaves are added with AddingText true, so the next sibling lands under the same parent.
    if (!AddingText)
        FCurrentNode = node;
    return node;
}

XmlNode TXMLGenerator::AddLeaf(const QString &NodeName, const QString &value, const QString &NodeRootName)
{
    XmlNode node = AddNode(NodeName, true, NodeRootName);
    // Added as raw content: the serialiser escapes it, nothing in it is read as markup.
    xmlNodeAddContent(node, Utf8(value.toUtf8()));
    FConteudoHash += value;
    return node;
}

XmlNode TXMLGenerator::AddText(const QString &NodeName, const QString &AText, const QString &NodeRootName)
{
    // Trimmed first, so that blanks around the value do not count towards the maximum length.
    const QString value = TrimControl(TXSDParseManager::ExecuteParse(NodeName, TrimControl(AText)));
    return AddLeaf(NodeName, value, NodeRootName);
}

XmlNode TXMLGenerator::AddNumber(const QString &NodeName, const QString &AText, const QString &NodeRootName)
{
    // The length check sees the number as given; a ".0" added afterwards does not count.
    const QString checked = TXSDParseManager::ExecuteParse(NodeName, TrimControl(AText));
    return AddLeaf(NodeName, TrimControl(NormalizeNumber(checked)), NodeRootName);
}

// "7" gives "7.0", "12.345" gives "12.34", "12.50" gives "12.5" and a blank text gives "0.0". A
// text that does not parse as a number raises EGenerica.
QString TXMLGenerator::NormalizeNumber(const QString &value)
{
    const QString text = TrimControl(value);
    if (text.isEmpty())
        return QStringLiteral("0.0");
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) {
        if (!ParsesAsNumber(text))
            throw InvalidNumber(text);
        return text + QStringLiteral(".0");
    }
    QString regional = text;
    // The comma serves only the parse; the result is cut from the original text and keeps its
    // point.
    regional[point] = QLatin1Char(',');
    if (!ParsesAsNumber(regional))
        throw InvalidNumber(text);
    // At most two decimals, cut rather than rounded; then one trailing zero goes.
    QString result = text.left(point + 3);
    if (result.endsWith(QLatin1Char('0')))
        result.chop(1);
    return result;
}

void TXMLGenerator::LevelUpNode(const QString &NodeName)
{
    // The search includes the current element, so naming it changes nothing. The parent of the
    // root is the document node, which is not an element and ends the climb. FCurrentNode is
    // assigned only after a match, so a failed call leaves it where it was.
    XmlNode node = FCurrentNode;
    while (node && node->type == XML_ELEMENT_NODE && vela::NodeName(node) != NodeName)
        node = node->parent;
    if (!node || node->type != XML_ELEMENT_NODE)
        throw Error(QStringLiteral("O elemento \"") + NodeName +
                    QStringLiteral("\" não foi encontrado acima do elemento atual."));
    FCurrentNode = node;
}

XmlNode TXMLGenerator::FindNode(const QString &NodeName) const
{
    if (!FDocument || !FRoot)
        return nullptr;
    xmlXPathContextPtr context = xmlXPathNewContext(FDocument.get());
    if (!context)
        return nullptr;
    // The name is evaluated as an XPath expression relative to the root: a bare name matches only
    // direct children of the root. The first node of the result is used.
    context->node = FRoot;
    context->error = IgnoreXPathError;
    XmlNode found = nullptr;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(Utf8(NodeName.toUtf8()), context);
    if (result && result->type == XPATH_NODESET && result->nodesetval && result->nodesetval->nodeNr > 0)
        found = result->nodesetval->nodeTab[0];
    // Frees the result set, not the nodes it points to, so `found` remains valid as part of the
    // document.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return found;
}

QString TXMLGenerator::Serialize() const
{
    if (!FRoot)
        return {};
    xmlBufferPtr buffer = xmlBufferCreate();
    // No declaration, because SaveToFile writes its own, and no formatting option, so no
    // indentation gets into the hashed text.
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    xmlSaveTree(save, FRoot);
    // Closing flushes the output into the buffer, so the text can be read only after it.
    xmlSaveClose(save);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text;
}

// Hashes the bytes given by ToAnsi, the same conversion SaveToFile applies, because accented
// letters would give another digest in UTF-8.
QString TXMLGenerator::CriaHashXML(const QString &Value)
{
    return QString::fromLatin1(QCryptographicHash::hash(TZNTextFile::ToAnsi(Value), QCryptographicHash::Md5).toHex());
}

// Everything in the tree at the time of the call is hashed, so the element that carries the hash
// has to be added afterwards. The root is serialised without attributes, which is why removing the
// bare tags is enough.
QString TXMLGenerator::CriaHashXMLSIP() const
{
    QString text = Serialize();
    text.remove(QStringLiteral("<mensagemSIP>"));
    text.remove(QStringLiteral("</mensagemSIP>"));
    // A root without children serialises in the short form: it holds nothing to hash.
    text.remove(QStringLiteral("<mensagemSIP/>"));
    return CriaHashXML(TrimControl(text));
}

void TXMLGenerator::SaveToFile(const QString &FileName) const
{
    const QString serialized = Serialize();
    QString content = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + FdocType;
    // Without a literal start tag the tree is written as serialised. With one, FSchema takes the
    // place of the serialised tag: from "<r><a/></r>" only "<a/></r>" is kept, cut after the first
    // ">".
    if (TrimControl(FSchema).isEmpty()) {
        content += serialized;
    } else {
        // A root without children serialises as "<root/>": close it explicitly after the
        // literal start tag so that the file stays well-formed.
        const QString body = FRoot && FRoot->children ? serialized.mid(serialized.indexOf(QLatin1Char('>')) + 1)
                                                      : QStringLiteral("</") + RootName() + QLatin1Char('>');
        content += FSchema + kLineBreak + body + kLineBreak;
    }
    // The bytes go to a temporary file that replaces the target on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(ErroDeArquivo(FileName, file.errorString()));
    const QByteArray bytes = TZNTextFile::ToAnsi(content);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(ErroDeArquivo(FileName, file.errorString()));
}

}  // namespace vela
