#pragma once
// Report fixtures: a list report with the usual page header, and readers for the files
// the renderers write.
#include "reports/Report.h"

#include <QByteArray>
#include <QStringList>

namespace vela::test {

// Columns: descricao (text), quantidade (integer), valor (cents), tipo (text).
// Row i: "Item i", quantity i * 1000, value i * 100001 cents, tipo "T" + (i / perType).
TReportTable SampleTable(int rows, int perType = 1000000);

// Page header (frame, "Páginas [Page] de [TotalPages#]", date and time, operator, title,
// application and version, column headings), one detail line per row and a "Total Geral"
// summary with the sums of both figures.
TReport SampleReport(int rows, TReportOrientation orientation = TReportOrientation::Portrait);

// Rows that fill exactly `pages` pages of SampleReport (the summary fits on the last one).
int RowsForPages(int pages);

// All lines of all pages of a prepared document, page after page.
QStringList AllLines(const TReportDocument &document);

// The report written in the four file types into `folder` as `name`, read back: the PDF's
// text (pdftotext -layout; empty without poppler-utils), the HTML, the workbook's shared
// strings and sheet, and the Word document's body.
struct TExportedReport {
    QString pdf;
    QString html;
    QString xlsxStrings;
    QString xlsxSheet;
    QString docx;
    QString pdfPath;
};
TExportedReport ExportAll(const TReport &report, const QString &folder, const QString &name);
// The text of a PDF file by pdftotext -layout; empty when the tool is missing.
QString PdfText(const QString &path);
bool HasPdfText();
// The same text with runs of blanks squeezed to one (columns of -layout vary in width).
QString Squeezed(const QString &text);

// Entry names of a zip package and one entry's bytes (empty when absent).
QStringList ZipEntries(const QString &path);
QByteArray ZipEntry(const QString &path, const QString &name);

}  // namespace vela::test
