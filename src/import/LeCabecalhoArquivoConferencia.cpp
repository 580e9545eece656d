/*
 * Pulls the header values out of a submission file with libxml2's streaming reader, and separately
 * checks that a whole file is well formed. The constructor seeds the value map with the known
 * property names, and reading fills only those. LerCabecalhoXML stops after a given count of ended
 * elements, so it says nothing about the rest of the file; ConferirXMLBemFormado reads to the end
 * but keeps no values. Both raise FileError for a missing file and collect parser errors through
 * KeepFirstError.
 */
#include "import/LeCabecalhoArquivoConferencia.h"

#include "framework/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <libxml/xmlreader.h>

namespace vela {
namespace {

// Copies the text, because the reader owns its strings and may reuse them at the next read. A null
// pointer gives an empty string.
QString XmlText(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// Later errors are often consequences of the first, so only the first is kept; warnings are passed
// over. The string given as data must start empty, or nothing is recorded.
void KeepFirstError(void *data, xmlErrorPtr error)
{
    auto *text = static_cast<QString *>(data);
    if (error && error->level >= XML_ERR_ERROR && text->isEmpty())
        *text = XmlText(reinterpret_cast<const xmlChar *>(error->message)).trimmed() + QStringLiteral(" Linha:") +
                QString::number(error->line);
}

struct ReaderDeleter {
    void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};

}  // namespace

// The keys set here decide which elements are kept, since SetValue does not add new ones.
TLeCabecalhoArquivoConferencia::TLeCabecalhoArquivoConferencia()
{
    xmlInitParser();
    for (const QString &name : PropertyNames())
        FValues[name.toLower()] = QString();
}

QStringList TLeCabecalhoArquivoConferencia::PropertyNames()
{
    return {QStringLiteral("TipoTransacao"),
            QStringLiteral("RegistroANS"),
            QStringLiteral("CNPJ"),
            QStringLiteral("nomeAplicativo"),
            QStringLiteral("versaoAplicativo"),
            QStringLiteral("fabricanteAplicativo"),
            QStringLiteral("versaoPadrao"),
            QStringLiteral("sequencialTransacao"),
            QStringLiteral("dataHoraRegistroTransacao")};
}

QString TLeCabecalhoArquivoConferencia::Value(const QString &name) const
{
    const auto found = FValues.find(name.trimmed().toLower());
    return found == FValues.end() ? QString() : found->second;
}

// Text of an element that is not a known property is dropped. When a property occurs twice, the
// later text wins.
void TLeCabecalhoArquivoConferencia::SetValue(const QString &name, const QString &text)
{
    const auto found = FValues.find(name.trimmed().toLower());
    if (found != FValues.end())
        found->second = text;
}

bool TLeCabecalhoArquivoConferencia::LerCabecalhoXML(const QString &nomeArquivo, int QtdElementos)
{
    FErrorText.clear();
    if (!QFileInfo::exists(nomeArquivo))
        throw FileError(QStringLiteral("O arquivo não existe ") + nomeArquivo, QStringLiteral("Exception"));
    // No network and no entity expansion: the file comes from outside.
    std::unique_ptr<xmlTextReader, ReaderDeleter> reader(
        xmlReaderForFile(QFile::encodeName(nomeArquivo).constData(), nullptr, XML_PARSE_NONET));
    if (!reader) {
        FErrorText = QStringLiteral("Não foi possível abrir o arquivo ") + nomeArquivo;
        return false;
    }
    xmlTextReaderSetStructuredErrorHandler(reader.get(), KeepFirstError, &FErrorText);
    QString current;
    int ended = 0;
    int status = 0;
    // The count is tested before the read, so nothing is read beyond the last wanted element. With
    // a count of 2, one element closed by its end tag and one empty element stop the loop, and
    // damage further on goes unnoticed. A count of 0 reads nothing and succeeds.
    while (ended < QtdElementos && (status = xmlTextReaderRead(reader.get())) == 1) {
        switch (xmlTextReaderNodeType(reader.get())) {
        case XML_READER_TYPE_ELEMENT:
            current = XmlText(xmlTextReaderConstName(reader.get()));
            // An empty element starts and ends at once.
            if (xmlTextReaderIsEmptyElement(reader.get()))
                ++ended;
            break;
        case XML_READER_TYPE_END_ELEMENT:
            current = XmlText(xmlTextReaderConstName(reader.get()));
            ++ended;
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA: {
            const QString text = XmlText(xmlTextReaderConstValue(reader.get()));
            // Text holding a carriage return or tab is skipped, and the value stored before it
            // stays.
            if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\t')))
                SetValue(current, text);
            break;
        }
        // Whitespace between tags has node types of its own and ends here, so indentation does not
        // overwrite the value just read.
        default:
            break;
        }
    }
    if (status < 0 && FErrorText.isEmpty())
        FErrorText = QStringLiteral("O arquivo não é um XML válido: ") + nomeArquivo;
    // Both 1 (stopped by the count) and 0 (end of the document) are success; only a negative
    // status is a parser failure.
    return status >= 0;
}

QString TLeCabecalhoArquivoConferencia::ConferirXMLBemFormado(const QString &nomeArquivo)
{
    if (!QFileInfo::exists(nomeArquivo))
        throw FileError(QStringLiteral("O arquivo não existe ") + nomeArquivo, QStringLiteral("Exception"));
    // Opened once through Qt just to get the system's reason for a failure, then closed before the
    // parser opens it by name.
    QFile file(nomeArquivo);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível abrir o arquivo. Verifique se ele não está aberto.") + kLineBreak +
               kLineBreak + QStringLiteral("Arquivo: ") + nomeArquivo + kLineBreak + file.errorString();
    file.close();
    xmlInitParser();
    std::unique_ptr<xmlTextReader, ReaderDeleter> reader(
        xmlReaderForFile(QFile::encodeName(nomeArquivo).constData(), nullptr, XML_PARSE_NONET));
    QString reason;
    if (reader) {
        xmlTextReaderSetStructuredErrorHandler(reader.get(), KeepFirstError, &reason);
        int status = 0;
        // The empty body is intended: reading each node is the check itself.
        while ((status = xmlTextReaderRead(reader.get())) == 1) {
        }
        // Both conditions are needed, because the parser can reach the end after reporting an
        // error it could recover from.
        if (status == 0 && reason.isEmpty())
            return {};
    }
    if (reason.isEmpty())
        reason = QStringLiteral("Não foi possível ler o arquivo ") + nomeArquivo;
    return QStringLiteral("O arquivo não é um XML bem formado.") + kLineBreak + reason;
}

}  // namespace vela
