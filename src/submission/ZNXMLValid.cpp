/*
 * Checks one XML document at a time against a schema in a single streaming pass, with libxml2's
 * schema validator plugged in between the parser and the tree builder. Validate clears the
 * previous run's state, loads the schema, then parses; parser and validator callbacks reach the
 * object through a Run on the stack. They feed AddError and ElementChecked, and after each report
 * or start tag ask Stopped whether to halt. Failures to load or open something are thrown, while
 * faults found in the document are collected in FslErros.
 */
#include "submission/ZNXMLValid.h"

#include "db/ArquivoComum.h"
#include "framework/Errors.h"

#include <QFile>
#include <cstdarg>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/schemasInternals.h>
#include <libxml/xmlschemas.h>

namespace vela {
namespace {

const QString kFailurePrefix = QStringLiteral("Erro ao tentar validar a estrutura do xml: ");

// The trim removes the newline that libxml2 puts at the end of its messages; a null error or
// message gives an empty string.
QString Message(const xmlError *error)
{
    return error && error->message ? QString::fromUtf8(error->message).trimmed() : QString();
}

// Collects the messages of a schema being loaded.
void CollectSchemaError(void *data, xmlErrorPtr error)
{
    // Warnings are dropped here, so they do not appear among the reasons given for a schema that
    // failed to load.
    if (error && error->level >= XML_ERR_ERROR)
        static_cast<QStringList *>(data)->append(Message(error));
}

// What libxml2 prints through its generic handler (by default straight to stderr, in English:
// "Unimplemented block at xmlschemas.c..."): taken while the object lives, to join our own
// message where the check fails.
class TSaidaGenerica {
public:
    // libxml2 keeps the address of FTexto, which is why the object cannot be copied. The
    // destructor restores the default handler, not the previous one, so two of these must not
    // overlap: the one in LoadSchema is gone before Validate creates its own.
    TSaidaGenerica() { xmlSetGenericErrorFunc(&FTexto, &TSaidaGenerica::Coletar); }
    ~TSaidaGenerica() { xmlSetGenericErrorFunc(nullptr, nullptr); }
    TSaidaGenerica(const TSaidaGenerica &) = delete;
    TSaidaGenerica &operator=(const TSaidaGenerica &) = delete;
    QString Texto() const { return FTexto.trimmed(); }

private:
    static void Coletar(void *data, const char *format, ...)
    {
        // One message may arrive in several calls, so pieces are appended; a piece longer than
        // 1023 bytes is cut by vsnprintf.
        char buffer[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        static_cast<QString *>(data)->append(QString::fromUtf8(buffer));
    }
    QString FTexto;
};

const QString kSemEndereco =
    QStringLiteral("Verifique a conexão com a internet, ou informe um schema salvo no computador: a chave SCHEMASIP da "
                   "seção OPTIONS do vela.ini, ou vela validar-xml --schema ARQUIVO.");

Error ValidationFailure(const QString &message) { return Error(kFailurePrefix + kLineBreak + kLineBreak + message); }

struct SchemaDeleter {
    void operator()(xmlSchemaPtr schema) const { xmlSchemaFree(schema); }
};
using SchemaPtr = std::unique_ptr<xmlSchema, SchemaDeleter>;

// Returns a parsed schema owned by the caller, or throws. Its target namespace must equal
// nameSpace, so the default empty URLSchemas accepts only a schema that declares no target
// namespace.
SchemaPtr LoadSchema(const QString &location, const QString &nameSpace)
{
    if (location.trimmed().isEmpty())
        throw ValidationFailure(QStringLiteral("O local do schema não foi informado."));
    // A schema given by its path (not by an address) is a file the parser would open.
    if (!location.contains(QStringLiteral("://")))
        ExigirArquivoComum(location);
    QStringList messages;
    const TSaidaGenerica generica;
    // Set before the context is created, so that a failure to create it is collected too.
    xmlSetStructuredErrorFunc(&messages, CollectSchemaError);
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(location.toUtf8().constData());
    SchemaPtr schema;
    if (parser) {
        xmlSchemaSetParserStructuredErrors(parser, CollectSchemaError, &messages);
        schema.reset(xmlSchemaParse(parser));
        xmlSchemaFreeParserCtxt(parser);
    }
    // The handler points at the local messages list, so it must be removed before this function
    // returns or throws.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!schema) {
        // An address needs the network: say how to do without it.
        if (location.contains(QStringLiteral("://")))
            messages.prepend(kSemEndereco);
        // Prepended last so that it comes first. For an address the text reads: this line, the
        // advice on working offline, the collected errors, then the printed output.
        messages.prepend(QStringLiteral("Não foi possível carregar o schema ") + location);
        if (!generica.Texto().isEmpty())
            messages << generica.Texto();
        throw ValidationFailure(messages.join(kLineBreak));
    }
    const QString target = schema->targetNamespace
                               ? QString::fromUtf8(reinterpret_cast<const char *>(schema->targetNamespace))
                               : QString();
    if (target != nameSpace)
        throw ValidationFailure(QStringLiteral("O namespace \"") + nameSpace +
                                QStringLiteral("\" não corresponde ao do schema \"") + target + QStringLiteral("\"."));
    return schema;
}

}  // namespace

// What the parser callbacks need while one document is checked.
struct TZNXMLValid::Run {
    // The validator that receives the errors and element counts.
    TZNXMLValid *self = nullptr;
    xmlParserCtxtPtr parser = nullptr;
    // The parser's original handler, kept so that OnStartElement can pass each element on to it.
    startElementNsSAX2Func startElement = nullptr;

    void Report(const xmlError *error, int line, int column)
    {
        if (!error || error->level < XML_ERR_ERROR)
            return;
        // The error is recorded before Stopped is asked, so the one that reaches the limit is
        // still in the list.
        self->AddError(Message(error), line, column);
        if (self->Stopped())
            xmlStopParser(parser);
    }

    static void OnParserError(void *data, xmlErrorPtr error)
    {
        // For parser errors libxml2 puts the column in int2.
        if (error)
            static_cast<Run *>(data)->Report(error, error->line, error->int2);
    }

    // Validity errors come while the element is read: the parser's position locates them.
    static void OnValidityError(void *data, xmlErrorPtr error)
    {
        auto *run = static_cast<Run *>(data);
        run->Report(error, xmlSAX2GetLineNumber(run->parser), xmlSAX2GetColumnNumber(run->parser));
    }

    static void OnStartElement(void *context, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri,
                               int nbNamespaces, const xmlChar **namespaces, int nbAttributes, int nbDefaulted,
                               const xmlChar **attributes)
    {
        // The context is the parser itself, because the plug forwards the parser's own user data;
        // _private then leads back to the Run.
        auto *parser = static_cast<xmlParserCtxtPtr>(context);
        auto *run = static_cast<Run *>(parser->_private);
        run->startElement(context, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                          attributes);
        try {
            run->self->ElementChecked();
        } catch (...) {
            // Nothing may be thrown through the parser: a failing observer stops the check.
            run->self->Cancel();
        }
        if (run->self->Stopped())
            xmlStopParser(parser);
    }
};

// Sets up libxml2's global state on the constructing thread, before StartValidFromFileXML can use
// the library from a worker.
TZNXMLValid::TZNXMLValid() { xmlInitParser(); }

bool TZNXMLValid::ValidFromFileXML(const QString &XMLFileName, const QString &XSDFileName, bool ValidAll,
                                   const QString &URLSchemas)
{
    FXSDFileName = XSDFileName;
    FValidAll = ValidAll;
    FURLSchemas = URLSchemas;
    return Validate(XMLFileName, nullptr);
}

bool TZNXMLValid::ValidFromContentXML(const QString &ContentXML, const QString &XSDFileName, bool ValidAll,
                                      const QString &URLSchemas)
{
    FXSDFileName = XSDFileName;
    FValidAll = ValidAll;
    FURLSchemas = URLSchemas;
    // Must live until Validate returns, because only its address is passed; a null address there
    // means a file is to be read.
    const QByteArray content = ContentXML.toUtf8();
    return Validate(QString(), &content);
}

std::future<bool> TZNXMLValid::StartValidFromFileXML(const QString &XMLFileName, const QString &XSDFileName,
                                                     bool ValidAll, const QString &URLSchemas)
{
    // The arguments are copied into the task but the validator is captured by pointer. An Error
    // thrown by the check surfaces from the future's get(), and destroying the future waits for
    // the check to end.
    return std::async(std::launch::async,
                      [=, this] { return ValidFromFileXML(XMLFileName, XSDFileName, ValidAll, URLSchemas); });
}

QString TZNXMLValid::ObterErro() const { return FslErros.join(kLineBreak); }

bool TZNXMLValid::Stopped() const
{
    // With FValidAll true and FErrosMax 0 there is no limit; with FErrosMax 10 the check ends once
    // ten errors are recorded. With FValidAll false one error is enough, whatever the maximum.
    return Canceled() || (!FValidAll && FErrosCount > 0) || (FErrosMax > 0 && FErrosCount >= FErrosMax);
}

void TZNXMLValid::AddError(const QString &reason, int line, int column)
{
    // Only a reason equal to the one recorded just before is skipped: A, A, B, A leaves three
    // errors. Anything reported after the stop is ignored as well.
    if (Stopped() || (FValidAll && reason == FLastReason))
        return;
    FLastReason = reason;
    ++FErrosCount;
    FslErros.append(reason + QStringLiteral(" Linha:") + QString::number(line) + kLineBreak +
                    QStringLiteral("Posição:") + QString::number(column));
}

void TZNXMLValid::ElementChecked()
{
    // Runs on the thread doing the parse, so observers are called there too.
    ++FSubjectInfo.Position;
    NotifyObservers();
}

bool TZNXMLValid::Validate(const QString &XMLFileName, const QByteArray *content)
{
    FTimeIni = QDateTime::currentDateTime();
    FslErros.clear();
    FLastReason.clear();
    FErrosCount = 0;
    FCancel = false;
    FSubjectInfo = TSubjectInfo();
    // Loaded before the document is looked at, and kept until return because the validator refers
    // to it.
    SchemaPtr schema = LoadSchema(FXSDFileName, FURLSchemas);

    if (!content && !QFile::exists(XMLFileName))
        throw ValidationFailure(QStringLiteral("O arquivo não existe ") + XMLFileName);
    if (!content)
        ExigirArquivoComum(XMLFileName);
    xmlParserCtxtPtr parser = content ? xmlCreateMemoryParserCtxt(content->constData(), content->size())
                                      : xmlCreateFileParserCtxt(QFile::encodeName(XMLFileName).constData());
    if (!parser)
        throw ValidationFailure(QStringLiteral("Não foi possível abrir o arquivo ") + XMLFileName);
    // Never fetch from the network while reading the document, and never expand its
    // external entities: only the schema's own location is loaded.
    int options = XML_PARSE_NONET;
    if (FResolveExternals)
        options |= XML_PARSE_DTDLOAD;
    if (content)
        options |= XML_PARSE_IGNORE_ENC;  // the text is already UTF-8, whatever it declares
    xmlCtxtUseOptions(parser, options);

    // The original start handler is saved before it is replaced, and run must outlive the parse
    // since both parser and validator hold its address.
    Run run{this, parser, parser->sax->startElementNs};
    parser->_private = &run;
    parser->sax->startElementNs = Run::OnStartElement;
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema.get());
    xmlSchemaSetValidStructuredErrors(validator, Run::OnValidityError, &run);
    // Plugged in after our handler is installed: the plug replaces the parser's handlers with its
    // own and forwards to those it found.
    xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(validator, &parser->sax, &parser->userData);
    {
        // Its text is added to FslErros without raising FErrosCount, so two errors plus printed
        // output give three entries and a count of two. Printed output alone does not fail the
        // check.
        const TSaidaGenerica generica;
        xmlSetStructuredErrorFunc(&run, Run::OnParserError);
        xmlParseDocument(parser);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        // Where the check found errors, what the validator printed joins them, after our words.
        if (!generica.Texto().isEmpty() && !FslErros.isEmpty())
            FslErros.append(QStringLiteral("Mensagem do validador: ") + generica.Texto());
    }
    // Unplugging puts the parser's own handlers back, so it comes before the validator and the
    // parser are freed.
    xmlSchemaSAXUnplug(plug);
    xmlSchemaFreeValidCtxt(validator);
    // Freeing the parser context does not free the tree it built.
    if (parser->myDoc)
        xmlFreeDoc(parser->myDoc);
    xmlFreeParserCtxt(parser);
    FTimeEnd = QDateTime::currentDateTime();
    return FslErros.isEmpty() && !Canceled();
}

}  // namespace vela
