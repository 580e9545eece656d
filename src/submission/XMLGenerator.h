#pragma once
// The XML writer of the submission file: builds a document element by element around a
// cursor, checks value lengths, hashes the message and writes it in Windows-1252.
#include "framework/Errors.h"

#include <QString>
#include <memory>
#include <vector>

// libxml2's node and document types; their headers stay out of the core's interface.
struct _xmlNode;
struct _xmlDoc;

namespace vela {

using XmlNode = ::_xmlNode *;

// An invalid number given to AddNumber.
class EGenerica : public Error {
public:
    explicit EGenerica(const QString &message) : Error(message, QStringLiteral("EGenerica")) {}
};

// A text value longer than its element allows.
class EMaxLengthError : public Error {
public:
    explicit EMaxLengthError(const QString &message) : Error(message, QStringLiteral("EMaxLengthError")) {}
};

// The built-in table of maximum lengths of the submission file's elements.
class TXSDParseManager {
public:
    // Returns the value unchanged, or raises EMaxLengthError when it is too long for the
    // element `Metadado` (a leading "ans:" is ignored).
    static QString ExecuteParse(const QString &Metadado, const QString &Dado);
};

class TXMLGenerator {
public:
    // A document whose root element is ARoot. `Schema` is the literal root start tag written
    // in its place by SaveToFile; empty writes the root as serialised.
    TXMLGenerator(const QString &ARoot, const QString &docType, const QString &Schema);
    // No document: only the hash helpers can be used.
    TXMLGenerator();
    ~TXMLGenerator();
    TXMLGenerator(const TXMLGenerator &) = delete;
    TXMLGenerator &operator=(const TXMLGenerator &) = delete;

    // Appends an element under the current element, or under the first node FindNode
    // selects for NodeRootName. Unless AddingText, the new element becomes current.
    XmlNode AddNode(const QString &NodeName, bool AddingText = false, const QString &NodeRootName = QString());
    // A leaf with the trimmed, length-checked text, which also enters the hash content.
    XmlNode AddText(const QString &NodeName, const QString &AText, const QString &NodeRootName = QString());
    // The same for a number, written with a point and one or two decimals.
    XmlNode AddNumber(const QString &NodeName, const QString &AText, const QString &NodeRootName = QString());
    // Moves the cursor up to the nearest element named NodeName, starting at the current one.
    // Raises an error, leaving the cursor where it was, when there is none.
    void LevelUpNode(const QString &NodeName);
    // The first node selected by an XPath expression relative to the root; null when none.
    XmlNode FindNode(const QString &NodeName) const;

    void SetCurrentNode(XmlNode node) { FCurrentNode = node; }
    ::_xmlDoc *Document() const { return FDocument.get(); }
    XmlNode Root() const { return FRoot; }
    XmlNode CurrentNode() const { return FCurrentNode; }
    QString RootName() const;
    const QString &ConteudoHash() const { return FConteudoHash; }

    // MD5 of the serialised message without its root tags, in Windows-1252.
    QString CriaHashXMLSIP() const;
    // MD5 of the hash content, or of a given text, encoded the same way.
    QString CriaHashXML() const { return CriaHashXML(FConteudoHash); }
    static QString CriaHashXML(const QString &Value);

    // Writes the declaration, the root start tag and the body through a temporary file.
    void SaveToFile(const QString &FileName) const;

    // The document serialised without declaration, indentation or whitespace.
    QString Serialize() const;
    // Normalises a number as AddNumber writes it.
    static QString NormalizeNumber(const QString &value);
    // Removes blanks and control characters at both ends.
    static QString TrimControl(const QString &text);

private:
    struct DocumentDeleter {
        void operator()(::_xmlDoc *document) const;
    };
    struct NodeDeleter {
        void operator()(XmlNode node) const;
    };
    XmlNode AddLeaf(const QString &NodeName, const QString &value, const QString &NodeRootName);

    std::unique_ptr<::_xmlDoc, DocumentDeleter> FDocument;
    XmlNode FRoot = nullptr;
    XmlNode FCurrentNode = nullptr;
    QString FdocType;
    QString FSchema;
    QString FConteudoHash;
    // Elements whose parent path selected nothing: kept until the writer goes.
    std::vector<std::unique_ptr<::_xmlNode, NodeDeleter>> FDetached;
};

}  // namespace vela
