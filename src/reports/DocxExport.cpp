/*
 * Turns a prepared report into a Word package held in memory. TReportGrid arranges the page items
 * into rows, each row becomes a paragraph whose tab stops reproduce the horizontal positions, and
 * the page size and margins close the document. Build then zips that XML with two fixed parts that
 * tell Word what the package contains and where its main document is. Save hands the bytes to
 * TReportFile only after the whole package exists.
 */
#include "reports/DocxExport.h"

#include "framework/Errors.h"
#include "reports/ReportFile.h"
#include "reports/ReportGrid.h"

#include <algorithm>
#include <cmath>
#include <zip.h>

namespace vela {

namespace {

// Word measures in twips, 1440 to the inch, and the report in millimetres: 10 mm gives 567 twips.
constexpr double kTwipsPerMillimetre = 1440.0 / 25.4;

// The part name in the Override must match the entry name used in Build, or Word does not
// recognise the main document.
const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

const char kPackageRelationships[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Rounds to whole twips and raises negative results to 0, so 25.4 gives "1440" and -3 gives "0".
QString Twips(double millimetres)
{
    return QString::number(std::max<qint64>(0, std::llround(millimetres * kTwipsPerMillimetre)));
}

QString Escape(const QString &text)
{
    QString result = text.toHtmlEscaped();
    // XML 1.0 does not allow most control characters, even escaped. Line breaks are dropped too,
    // so a text with one inside is joined into a single line.
    result.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    return result;
}

struct TTabStop {
    QString kind;
    // Millimetres from the left margin, not from the paper edge, because Word counts tab stops
    // from there.
    double position;
};

// The tab stop that brings a text to its place: its left edge, centre or right edge.
TTabStop TabFor(const TPageItem &item, double margin)
{
    if (item.alignment & Qt::AlignRight)
        return {QStringLiteral("right"), item.rect.right() - margin};
    if (item.alignment & Qt::AlignHCenter)
        return {QStringLiteral("center"), item.rect.center().x() - margin};
    return {QStringLiteral("left"), item.rect.left() - margin};
}

QString Run(const TPageItem &item, bool tabBefore)
{
    // Word gives font sizes in half points: 9.5 pt is written as 19.
    QString properties = QStringLiteral("<w:sz w:val=\"%1\"/>").arg(std::lround(item.font.pointSize * 2));
    // Bold goes in front because the format fixes the order of run properties, with w:b before
    // w:sz.
    if (item.font.bold)
        properties.prepend(QStringLiteral("<w:b/>"));
    // The three texts are filled in by one arg call, so a "%1" inside the report text is left as
    // it is. The space attribute keeps leading and trailing blanks.
    return QStringLiteral("<w:r><w:rPr>%1</w:rPr>%2<w:t xml:space=\"preserve\">%3</w:t></w:r>")
        .arg(properties, tabBefore ? QStringLiteral("<w:tab/>") : QString(), Escape(item.text));
}

// Each tab character moves on to the next stop beyond the text already set, so the runs stay in
// cell order and each tabbed cell contributes one stop.
QString Paragraph(const TReportGridRow &row, double margin)
{
    std::vector<TTabStop> stops;
    QString runs;
    for (const TReportGridCell &cell : row.cells) {
        const TTabStop stop = TabFor(*cell.item, margin);
        // Text within half a millimetre of the margin starts the line directly, without a tab or a
        // stop.
        const bool tab = stop.position > 0.5;
        if (tab)
            stops.push_back(stop);
        runs += Run(*cell.item, tab);
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TTabStop &a, const TTabStop &b) { return a.position < b.position; });
    QString tabs;
    for (const TTabStop &stop : stops)
        tabs += QStringLiteral("<w:tab w:val=\"%1\" w:pos=\"%2\"/>").arg(stop.kind, Twips(stop.position));
    // The w:tabs element is left out when there are no stops, since the format requires at least
    // one entry in it. Zero spacing keeps Word from adding space between report lines.
    return QStringLiteral("<w:p><w:pPr>%1<w:spacing w:before=\"0\" w:after=\"0\"/></w:pPr>%2</w:p>")
        .arg(tabs.isEmpty() ? QString() : QStringLiteral("<w:tabs>") + tabs + QStringLiteral("</w:tabs>"), runs);
}

// A zip package built in memory, so that the file is written in one step.
QByteArray ZipPackage(const std::vector<std::pair<const char *, QByteArray>> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        // A failed open leaves the source with the caller, and freeing a null source does nothing,
        // so this covers both failures.
        zip_source_free(buffer);
        zip_error_fini(&error);
        throw Error(reason);
    }
    // Closing or discarding the archive releases its reference to the buffer. This extra reference
    // keeps the buffer alive to be read afterwards, and each path below has to release it.
    zip_source_keep(buffer);
    for (const auto &[name, data] : parts) {
        // The final 0 means libzip neither copies nor frees the data. It reads the bytes in
        // zip_close, so the parts must live until then.
        zip_source_t *part = zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        if (!part || zip_file_add(archive, name, part, ZIP_FL_ENC_UTF_8) < 0) {
            // A successful add passes the part to the archive; after a failure it still belongs to
            // this function.
            zip_source_free(part);
            zip_discard(archive);
            zip_source_free(buffer);
            throw Error(QStringLiteral("Falha ao montar o documento."));
        }
    }
    if (zip_close(archive) < 0) {
        // The message belongs to the archive, so it is copied before the archive is discarded. A
        // failed zip_close leaves the archive open.
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(buffer);
        throw Error(reason);
    }
    QByteArray result;
    zip_stat_t stat;
    // After the close the buffer holds the finished zip. If it can't be opened, measured or read,
    // the result stays empty and the check below throws.
    if (zip_source_open(buffer) == 0 && zip_source_stat(buffer, &stat) == 0) {
        result.resize(static_cast<qsizetype>(stat.size));
        const zip_int64_t read = zip_source_read(buffer, result.data(), stat.size);
        result.resize(read < 0 ? 0 : static_cast<qsizetype>(read));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (result.isEmpty())
        throw Error(QStringLiteral("Falha ao montar o documento."));
    return result;
}

}  // namespace

QByteArray TDocxExport::BuildDocumentXml(const TReportDocument &document)
{
    const TReportGrid grid(document);
    QString body;
    int page = 0;
    for (const TReportGridRow &row : grid.Rows()) {
        // A break is added when the page number changes, not once per page: rows on pages 0, 0, 1,
        // 3 give two breaks.
        if (row.page != page) {
            page = row.page;
            body += QStringLiteral("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
        }
        body += Paragraph(row, document.margin);
    }
    const bool landscape = document.orientation == TReportOrientation::Landscape;
    const QString margin = Twips(document.margin);
    // The section properties must be the last element of the body. The orientation attribute only
    // marks the page; width and height are written as the document gives them.
    const QString section =
        QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/><w:pgMar w:top=\"%4\" w:right=\"%4\" "
                       "w:bottom=\"%4\" w:left=\"%4\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>")
            .arg(Twips(document.pageSize.width()), Twips(document.pageSize.height()),
                 landscape ? QStringLiteral(" w:orient=\"landscape\"") : QString(), margin);
    // The body is joined with + and not through arg, so percent signs in report text cannot be
    // taken for placeholders.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                                       "2006/main\"><w:body>") +
                        body + section + QStringLiteral("</w:body></w:document>");
    return xml.toUtf8();
}

QByteArray TDocxExport::Build(const TReportDocument &document)
{
    return ZipPackage({{"[Content_Types].xml", QByteArray(kContentTypes)},
                       {"_rels/.rels", QByteArray(kPackageRelationships)},
                       {"word/document.xml", BuildDocumentXml(document)}});
}

void TDocxExport::Save(const TReportDocument &document, const QString &path)
{
    QByteArray data;
    try {
        data = Build(document);
    } catch (const Error &error) {
        // Only the message of the build error is carried over, so that it is reported together
        // with the file path.
        TReportFile::Fail(path, error.message());
    }
    TReportFile::Write(path, data);
}

}  // namespace vela
