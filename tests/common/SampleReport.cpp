/*
 * Builds a report whose figures can be worked out by hand, and reads back as text what the
 * renderers write from it. SampleReport joins a band layout to the rows of SampleTable by column
 * name, so a column renamed in one must be renamed in the other. ExportAll saves a report in four
 * formats and reads the files through PdfText, FileBytes and ZipEntry. RowsForPages repeats the
 * page and band heights of SampleReport as plain numbers, so both must change together.
 */
#include "common/SampleReport.h"

#include "common/TestSupport.h"
#include "reports/ZNReportLib.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <zip.h>

namespace vela::test {

TReportTable SampleTable(int rows, int perType)
{
    TReportTable table(
        {QStringLiteral("descricao"), QStringLiteral("quantidade"), QStringLiteral("valor"), QStringLiteral("tipo")});
    // Types count from T1: with perType 2, rows 1 and 2 get T1 and row 3 gets (3 - 1) / 2 + 1 =
    // T2; perType must not be 0. The qint64 casts matter, since i * 100001 would overflow an int
    // from row 21475 on.
    for (int i = 1; i <= rows; ++i)
        table.AppendRow({QStringLiteral("Item %1").arg(i), qint64(i) * 1000, qint64(i) * 100001,
                         QStringLiteral("T%1").arg((i - 1) / perType + 1)});
    return table;
}

TReport SampleReport(int rows, TReportOrientation orientation)
{
    TReportDefinition definition;
    definition.orientation = orientation;
    // The orientation is set before the page size is asked for. What stands on the right is placed
    // from this width, so one layout serves both orientations.
    const double width = definition.PageSize().width() - 2 * definition.margin;

    TReportBand &header = definition.pageHeader;
    header.height = 30.0;
    header.Add(BoxElement(QRectF(0, 0, width, 22)));
    header.Add(TextElement(QRectF(2, 1, 80, 5), QStringLiteral("Páginas [Page] de [TotalPages#]")));
    header.Add(TextElement(QRectF(width - 52, 1, 50, 5), QStringLiteral("[Date] [Time]"), Qt::AlignRight));
    header.Add(TextElement(QRectF(0, 6, width, 5), QStringLiteral("[varOperadora]"), Qt::AlignHCenter));
    header.Add(
        TextElement(QRectF(0, 11, width, 6), QStringLiteral("[varTituloRelatorio]"), Qt::AlignHCenter, true, 10.0));
    header.Add(
        TextElement(QRectF(2, 16, 100, 5), QStringLiteral("[varNomeAplicativo] - Versâo: [varVersaoAplicativo]")));
    // The headings use the same left edges and widths as the detail and summary fields below:
    // quantity from width - 82, value from width - 42, both 40 wide. Move a column in all three
    // bands or the figures no longer stand under their heading.
    header.Add(TextElement(QRectF(2, 23, 80, 6), QStringLiteral("Descrição"), Qt::AlignLeft, true));
    header.Add(TextElement(QRectF(width - 82, 23, 40, 6), QStringLiteral("Quantidade"), Qt::AlignRight, true));
    header.Add(TextElement(QRectF(width - 42, 23, 40, 6), QStringLiteral("Valor"), Qt::AlignRight, true));

    TReportBand &detail = definition.detail;
    detail.height = 5.0;
    detail.Add(FieldElement(QRectF(2, 0, 80, 5), QStringLiteral("descricao")));
    detail.Add(FieldElement(QRectF(width - 82, 0, 40, 5), QStringLiteral("quantidade"), TValueFormat::Integer,
                            QStringLiteral("###,###,##0"), Qt::AlignRight));
    detail.Add(FieldElement(QRectF(width - 42, 0, 40, 5), QStringLiteral("valor"), TValueFormat::Cents,
                            QStringLiteral("###,###,###,##0.00"), Qt::AlignRight));

    TReportBand summary;
    summary.height = 7.0;
    summary.Add(LineElement(QRectF(0, 0.5, width, 0)));
    summary.Add(TextElement(QRectF(2, 1, 80, 5), QStringLiteral("Total Geral"), Qt::AlignLeft, true));
    TReportElement quantity = FieldElement(QRectF(width - 82, 1, 40, 5), QStringLiteral("quantidade"),
                                           TValueFormat::Integer, QStringLiteral("###,###,##0"), Qt::AlignRight);
    // The total is the same field as in the detail band with an aggregate added. For 3 rows the
    // sums are 6000 for quantity and 600006 cents for value.
    quantity.aggregate = TAggregate::Sum;
    summary.Add(quantity);
    TReportElement value = FieldElement(QRectF(width - 42, 1, 40, 5), QStringLiteral("valor"), TValueFormat::Cents,
                                        QStringLiteral("###,###,###,##0.00"), Qt::AlignRight);
    value.aggregate = TAggregate::Sum;
    summary.Add(value);
    definition.summaries.push_back(summary);

    // The definition is moved into the report, so `definition`, `header` and `detail` must not be
    // used after this line.
    TReport report(std::move(definition), SampleTable(rows));
    report.SetVariable(QStringLiteral("varTituloRelatorio"), QStringLiteral("Relatório de Teste"));
    report.SetVariable(QStringLiteral("varOperadora"), QStringLiteral("Operadora Exemplo"));
    report.SetVariable(QStringLiteral("varNomeAplicativo"), QStringLiteral("Aplicativo"));
    report.SetVariable(QStringLiteral("varVersaoAplicativo"), QStringLiteral("1.0.0.0"));
    // A fixed print time keeps the [Date] [Time] text the same on every run.
    report.SetPrintTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    return report;
}

int RowsForPages(int pages)
{
    // A4 portrait: 277 mm inside the margins, 30 mm of page header, 5 mm per row.
    const int rowsPerPage = static_cast<int>((297.0 - 20.0 - 30.0) / 5.0);
    // 247 mm of 5 mm rows gives 49 a page (49.4 cut down). The last page is half filled: 3 pages
    // need 49 * 2 + 24 = 122 rows, and the last 24 take 120 mm, which leaves room for the 7 mm
    // summary. Holds for portrait and for pages from 1 up.
    return rowsPerPage * (pages - 1) + rowsPerPage / 2;
}

QStringList AllLines(const TReportDocument &document)
{
    QStringList lines;
    for (int page = 0; page < document.PageCount(); ++page)
        lines << document.PageLines(page);
    return lines;
}

bool HasPdfText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

QString PdfText(const QString &path)
{
    // An empty result can also come from a conversion that wrote nothing; HasPdfText tells a test
    // whether the tool is there at all.
    if (!HasPdfText())
        return QString();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Squeezed(const QString &text)
{
    // Line breaks are not in the set, so the text keeps its lines and can still be split by them.
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return QString(text).replace(blanks, QStringLiteral(" "));
}

// The checks are EXPECT because ASSERT needs a function that returns void. After a failed save the
// rest still runs, and a file that cannot be opened is read back as empty text.
TExportedReport ExportAll(const TReport &report, const QString &folder, const QString &name)
{
    TExportedReport exported;
    const QDir dir(folder);
    exported.pdfPath = dir.filePath(name + QStringLiteral(".PDF"));
    EXPECT_TRUE(TZNReportLib::SaveToFile(report, exported.pdfPath, QStringLiteral("PDF")));
    exported.pdf = PdfText(exported.pdfPath);
    const QString html = dir.filePath(name + QStringLiteral(".HTML"));
    EXPECT_TRUE(TZNReportLib::SaveToFile(report, html, QStringLiteral("HTMLFile")));
    exported.html = QString::fromUtf8(FileBytes(html));
    const QString xlsx = dir.filePath(name + QStringLiteral(".XLS"));
    EXPECT_TRUE(TZNReportLib::SaveToFile(report, xlsx, QStringLiteral("XLSReport")));
    // The files named .XLS and .DOC are opened as zip packages, so their XML parts are read by
    // entry name.
    exported.xlsxStrings = QString::fromUtf8(ZipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")));
    exported.xlsxSheet = QString::fromUtf8(ZipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString docx = dir.filePath(name + QStringLiteral(".DOC"));
    EXPECT_TRUE(TZNReportLib::SaveToFile(report, docx, QStringLiteral("DOC")));
    exported.docx = QString::fromUtf8(ZipEntry(docx, QStringLiteral("word/document.xml")));
    return exported;
}

QStringList ZipEntries(const QString &path)
{
    QStringList names;
    int error = 0;
    zip_t *archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The name returned by libzip belongs to the archive, so it is copied into a QString before
    // zip_close.
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    zip_close(archive);
    return names;
}

QByteArray ZipEntry(const QString &path, const QString &name)
{
    int error = 0;
    zip_t *archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return QByteArray();
    QByteArray data;
    zip_stat_t stat;
    if (zip_stat(archive, name.toUtf8().constData(), 0, &stat) == 0) {
        zip_file_t *file = zip_fopen(archive, name.toUtf8().constData(), 0);
        if (file) {
            // The buffer takes the unpacked size first and is then cut to the bytes really read; a
            // read error (-1) leaves it empty. The entry is closed before its archive.
            data.resize(static_cast<qsizetype>(stat.size));
            const zip_int64_t read = zip_fread(file, data.data(), stat.size);
            data.resize(read < 0 ? 0 : static_cast<qsizetype>(read));
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return data;
}

}  // namespace vela::test
