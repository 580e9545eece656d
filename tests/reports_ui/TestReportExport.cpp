// Renderers: each file type written from the same prepared pages is a well-formed file
// holding the report's lines; a failed write leaves nothing under the target's name.
#include "common/SampleReport.h"
#include "common/TestSupport.h"
#include "framework/Errors.h"
#include "reports/ZNReportLib.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vela {
namespace {

using test::FileBytes;
using test::RowsForPages;
using test::SampleReport;
using test::ZipEntries;
using test::ZipEntry;

// Gives each test an empty folder of its own and a helper that saves the sample report in it. The
// tests then open the saved file and look for marks of its format and for known lines of the
// report. GoogleTest builds a new fixture for every test, so files of one test are not seen by
// another, and the folder is removed with the fixture.
class ReportExport : public ::testing::Test {
protected:
    // RowsForPages turns the wanted number of pages into a number of rows, so page counts can be
    // checked exactly; the default is three. A failed save is recorded, and the path is returned
    // all the same.
    QString Save(const QString &typeCode, const QString &name, int pages = 3)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TZNReportLib::SaveToFile(SampleReport(RowsForPages(pages)), path, typeCode));
        return path;
    }
    QTemporaryDir dir;
};

int CountPdfPages(const QByteArray &pdf)
{
    // The lookahead leaves out "/Type /Pages", the node of the page tree, which would otherwise be
    // counted as a page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int count = 0;
    // Latin-1 gives one character for each byte, so the binary parts of the file cannot upset the
    // conversion.
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++count;
    return count;
}

TEST_F(ReportExport, PdfHasOnePagePerReportPage)
{
    const QByteArray pdf = FileBytes(Save(QStringLiteral("PDF"), QStringLiteral("lista.PDF")));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(CountPdfPages(pdf), 3);
    // The type code is written in lower case here and must be accepted like the upper-case one.
    EXPECT_EQ(CountPdfPages(FileBytes(Save(QStringLiteral("pdf"), QStringLiteral("curto.PDF"), 1))), 1);
}

TEST_F(ReportExport, PdfTextReadsBackWithPageNumbers)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString path = Save(QStringLiteral("PDF"), QStringLiteral("lista.PDF"));
    QProcess process;
    // The layout option keeps the cells of a row on one line, which the row pattern below relies
    // on; the final dash sends the text to standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Páginas %1 de 3").arg(page))) << page;
    EXPECT_TRUE(text.contains(QStringLiteral("Relatório de Teste")));
    // Item n carries n thousand and, as an amount, n thousand plus n cents: item 7 gives 7.000 and
    // 7.000,07, item 10 gives 10.000,10.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Item 7\\s+7\\.000\\s+7\\.000,07"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Total Geral")));
}

TEST_F(ReportExport, HtmlHoldsEveryRowAndEscapesText)
{
    TReport report = SampleReport(3);
    // The text has characters that HTML reserves, and it replaces the description of a row other
    // than that of Item 1, which is still expected below.
    report.Data().SetValue(1, QStringLiteral("descricao"), QStringLiteral("A & <B>"));
    const QString path = dir.filePath(QStringLiteral("lista.HTML"));
    ASSERT_TRUE(TZNReportLib::SaveToFile(report, path, QStringLiteral("HTMLFile")));
    const QString html = QString::fromUtf8(FileBytes(path));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Relatório de Teste</title>")));
    // The bracket before and the closing tag after the text make the whole content of the element
    // match, not just a part of it.
    EXPECT_TRUE(html.contains(QStringLiteral(">Item 1</div>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">A &amp; &lt;B&gt;</div>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">3.000,03</div>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Páginas 1 de 1</div>")));
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"page\">")), 1);
    const QString longer = QString::fromUtf8(FileBytes(Save(QStringLiteral("HTMLFILE"), QStringLiteral("l.HTML"))));
    EXPECT_EQ(longer.count(QStringLiteral("<div class=\"page\">")), 3);
}

TEST_F(ReportExport, XlsxIsAWorkbookWithTextsAndNumbers)
{
    const QString path = Save(QStringLiteral("XLSReport"), QStringLiteral("lista.XLS"));
    // Written through a private temporary file, but the result is an ordinary shareable file.
    EXPECT_TRUE(QFileInfo(path).permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QStringList entries = ZipEntries(path);
    for (const char *part : {"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                             "xl/sharedStrings.xml", "xl/styles.xml"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(part))) << part;
    const QString strings = QString::fromUtf8(ZipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    // The bracket after "Item 1" marks the end of the text; without it, "Item 10" would satisfy
    // the check too.
    for (const char *text : {"Páginas 1 de 3", "Páginas 3 de 3", "Relatório de Teste", "Item 1<", "Total Geral"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    // Figures are numbers, not texts: 7.000,07 is the value 7000.07, right-aligned like on paper.
    const QString sheet = QString::fromUtf8(ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>7000.07</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>7000</v>")));
    // The printed form must not be among the shared texts, or the amount would have been stored as
    // text as well.
    EXPECT_FALSE(strings.contains(QStringLiteral("7.000,07")));
    EXPECT_TRUE(ZipEntry(path, QStringLiteral("xl/styles.xml")).contains("horizontal=\"right\""));
}

TEST_F(ReportExport, DocxIsAWordPackageWithOneParagraphPerLine)
{
    const QString path = Save(QStringLiteral("DOC"), QStringLiteral("lista.DOC"));
    EXPECT_TRUE(FileBytes(path).startsWith("PK"));
    const QStringList entries = ZipEntries(path);
    for (const char *part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(part))) << part;
    EXPECT_TRUE(ZipEntry(path, QStringLiteral("[Content_Types].xml")).contains("wordprocessingml.document.main+xml"));
    const QString xml = QString::fromUtf8(ZipEntry(path, QStringLiteral("word/document.xml")));
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml")));
    EXPECT_TRUE(xml.contains(QStringLiteral(">Páginas 2 de 3</w:t>")));
    EXPECT_TRUE(xml.contains(QStringLiteral(">Item 10</w:t>")));
    EXPECT_TRUE(xml.contains(QStringLiteral(">10.000,10</w:t>")));
    // Breaks stand between pages, so three pages have two.
    EXPECT_EQ(xml.count(QStringLiteral("<w:br w:type=\"page\"/>")), 2);
    EXPECT_FALSE(xml.contains(QStringLiteral("w:orient=\"landscape\"")));
}

TEST_F(ReportExport, LandscapeReachesEveryFormat)
{
    const TReport report = SampleReport(2, TReportOrientation::Landscape);
    const TReportDocument document = report.Prepare();
    // The prepared pages already have the turned size in millimetres, before a file format is
    // involved.
    EXPECT_EQ(document.pageSize, QSizeF(297.0, 210.0));
    const QString doc = dir.filePath(QStringLiteral("l.DOC"));
    ASSERT_TRUE(TZNReportLib::SaveToFile(report, doc, QStringLiteral("DOC")));
    EXPECT_TRUE(ZipEntry(doc, QStringLiteral("word/document.xml")).contains("w:orient=\"landscape\""));
    const QString pdf = dir.filePath(QStringLiteral("l.PDF"));
    ASSERT_TRUE(TZNReportLib::SaveToFile(report, pdf, QStringLiteral("PDF")));
    // A4 turned: 842 x 595 points.
    EXPECT_TRUE(FileBytes(pdf).contains("/MediaBox [0 0 842"));
    const QString portrait = dir.filePath(QStringLiteral("p.PDF"));
    ASSERT_TRUE(TZNReportLib::SaveToFile(SampleReport(2), portrait, QStringLiteral("PDF")));
    // 210 mm are about 595.3 points, so the width now comes first with the shorter side. The
    // searched text stops there and does not depend on the height.
    EXPECT_TRUE(FileBytes(portrait).contains("/MediaBox [0 0 595"));
}

TEST_F(ReportExport, PicturesReachPdfAndHtml)
{
    TReport report = SampleReport(1);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    TReportElement picture;
    picture.kind = TElementKind::Picture;
    // The area is 20 by 10, the same 2:1 proportion as the 40 by 20 pixels of the picture.
    picture.rect = QRectF(150, 2, 20, 10);
    picture.picture = logo;
    report.Definition().pageHeader.Add(picture);

    const QString html = dir.filePath(QStringLiteral("logo.HTML"));
    ASSERT_TRUE(TZNReportLib::SaveToFile(report, html, QStringLiteral("HTMLFile")));
    const QByteArray page = FileBytes(html);
    const qsizetype start = page.indexOf("data:image/png;base64,");
    ASSERT_GE(start, 0);
    const qsizetype end = page.indexOf('"', start);
    // 22 is the length of the prefix "data:image/png;base64,", so decoding starts right after its
    // comma and ends before the closing quote.
    const QImage decoded = QImage::fromData(QByteArray::fromBase64(page.mid(start + 22, end - start - 22)), "PNG");
    // The picture is embedded with its own pixels, not scaled to its area on the page; PNG is
    // lossless, so the red must come back exactly.
    EXPECT_EQ(decoded.size(), logo.size());
    EXPECT_EQ(decoded.pixelColor(5, 5), QColor(Qt::red));

    const QString pdf = dir.filePath(QStringLiteral("logo.PDF"));
    ASSERT_TRUE(TZNReportLib::SaveToFile(report, pdf, QStringLiteral("PDF")));
    EXPECT_TRUE(FileBytes(pdf).contains("/Subtype /Image"));
}

TEST_F(ReportExport, FailedWriteLeavesNoFileAndKeepsTheOldOne)
{
    // A folder in the target's place cannot be replaced by a file: every writer fails at the end.
    const QString target = dir.filePath(QStringLiteral("ocupado"));
    // The inner folder keeps the target from being empty, so it cannot simply be removed or
    // replaced to make room for the file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("ocupado/dentro")));
    for (const char *code : {"PDF", "XLSReport", "HTMLFile", "DOC"}) {
        try {
            TZNReportLib::SaveToFile(SampleReport(3), target, QString::fromLatin1(code));
            ADD_FAILURE() << code << " did not fail";
        } catch (const Error &error) {
            // The exception is caught by hand because its text matters too: it must open with this
            // sentence whatever the file type.
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Ocorreu um erro ao tentar salvar o arquivo. ")))
                << error.message().toStdString();
        }
        EXPECT_TRUE(QFileInfo(target).isDir()) << code;
        // Hidden entries are listed as well, so a leftover temporary file with a leading dot would
        // be noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("ocupado")})
            << code;
    }
}

TEST_F(ReportExport, MissingFolderFailsAndASaveReplacesTheOlderFileWhole)
{
    const QString missingFolder = dir.filePath(QStringLiteral("nao/existe/lista.PDF"));
    EXPECT_THROW(TZNReportLib::SaveToFile(SampleReport(1), missingFolder, QStringLiteral("PDF")), Error);
    // The save must not create the missing folders or leave anything under that name.
    EXPECT_FALSE(QFileInfo::exists(missingFolder));

    // A successful save replaces an older file completely.
    const QString path = dir.filePath(QStringLiteral("lista.HTML"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A large old content makes it visible if a save only wrote over the beginning: a run of x
    // would remain behind the new page.
    old.write(QByteArray(200000, 'x'));
    old.close();
    ASSERT_TRUE(TZNReportLib::SaveToFile(SampleReport(1), path, QStringLiteral("HTMLFile")));
    EXPECT_FALSE(FileBytes(path).contains("xxxx"));
    // The closing tag has to be the last thing in the file, so nothing of the old content follows
    // it.
    EXPECT_TRUE(FileBytes(path).trimmed().endsWith("</html>"));
}

}  // namespace
}  // namespace vela
