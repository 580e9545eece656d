/*
 * Writes a prepared report to a workbook at a target path. Save lays the report out as a
 * TReportGrid, whose column edges set the sheet's column widths and whose rows WriteRows turns
 * into cells. One TFormats serves the whole workbook, so cells of the same look share a format.
 * Closing the workbook creates the file in a temporary folder; only then is it copied in chunks
 * into a TReportFile and committed. Failures go through TReportFile::Fail with whatever the
 * library printed on stderr appended.
 */
#include "reports/XlsxExport.h"

#include "framework/CapturaStderr.h"
#include "framework/Errors.h"
#include "reports/ReportFile.h"
#include "reports/ReportGrid.h"

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <tuple>
#include <xlsxwriter.h>

namespace vela {

namespace {

// What the library printed, after our own words.
QString Detalhe(const QString &biblioteca) { return biblioteca.isEmpty() ? QString() : kLineBreak + biblioteca; }

// Cell formats shared by every cell of the same look.
class TFormats {
public:
    explicit TFormats(lxw_workbook *workbook) : FWorkbook(workbook) {}

    // The key is bold, decimals and alignment, with -1 decimals for text so that it never shares a
    // format with a figure. A bold, right-aligned figure with 2 decimals gets the pattern
    // "#,##0.00"; with 0 decimals it gets "#,##0".
    lxw_format *For(const TPageItem &item)
    {
        const int decimals = item.numeric ? item.decimals : -1;
        const auto key = std::make_tuple(item.font.bold, decimals, Alignment(item));
        auto found = FFormats.find(key);
        if (found != FFormats.end())
            return found->second;
        lxw_format *format = workbook_add_format(FWorkbook);
        if (item.font.bold)
            format_set_bold(format);
        if (Alignment(item) != LXW_ALIGN_NONE)
            format_set_align(format, Alignment(item));
        if (decimals >= 0) {
            const QByteArray pattern = decimals > 0 ? "#,##0." + QByteArray(decimals, '0') : QByteArray("#,##0");
            format_set_num_format(format, pattern.constData());
        }
        FFormats.emplace(key, format);
        return format;
    }

private:
    // Right is tested first and wins if both flags are set. Anything else, including left, leaves
    // the alignment to the spreadsheet's default.
    static uint8_t Alignment(const TPageItem &item)
    {
        if (item.alignment & Qt::AlignRight)
            return LXW_ALIGN_RIGHT;
        return item.alignment & Qt::AlignHCenter ? LXW_ALIGN_CENTER : LXW_ALIGN_NONE;
    }

    lxw_workbook *FWorkbook;
    // The workbook owns these formats and frees them in workbook_close, so no pointer from here
    // may be used after that call.
    std::map<std::tuple<bool, int, uint8_t>, lxw_format *> FFormats;
};

void SetColumnWidths(lxw_worksheet *sheet, const std::vector<double> &lefts, double pageWidth)
{
    for (size_t column = 0; column < lefts.size(); ++column) {
        // A column reaches to the next left edge, the last one to the page width. With edges 10
        // and 50 on a page 210 wide, the widths are (50 - 10) / 2 = 20 and (210 - 50) / 2 = 80
        // characters; very narrow columns are held at 2.
        const double right = column + 1 < lefts.size() ? lefts[column + 1] : pageWidth;
        // About two millimetres per character of the default font.
        worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                             std::max(2.0, (right - lefts[column]) / 2.0), nullptr);
    }
}

void WriteRows(lxw_worksheet *sheet, TFormats &formats, const TReportGrid &grid)
{
    lxw_row_t sheetRow = 0;
    int page = 0;
    for (const TReportGridRow &row : grid.Rows()) {
        // Counting starts at page 0, so rows of that page get no blank line above them. A jump
        // over several pages still adds just one.
        if (row.page != page) {
            page = row.page;
            ++sheetRow;  // a blank row between pages
        }
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const TPageItem &item = *row.cells[i].item;
            const auto column = static_cast<lxw_col_t>(row.cells[i].column);
            // Texts that start in the same column of one line share the cell.
            if (i + 1 < row.cells.size() && row.cells[i + 1].column == row.cells[i].column)
                continue;
            QString text = item.text;
            // The last cell of a run writes for the whole run, walking back and putting earlier
            // texts in front: "A", "B", "C" in one column become "A B C". The test comes before
            // the decrement, so the unsigned index stops cleanly at 0.
            for (size_t j = i; j-- > 0 && row.cells[j].column == row.cells[i].column;)
                text = row.cells[j].item->text + QLatin1Char(' ') + text;
            // A joined text differs from the item's own, so it goes out as a string even when the
            // last item is numeric; a lone figure stays a real number.
            if (item.numeric && text == item.text)
                worksheet_write_number(sheet, sheetRow, column, item.number, formats.For(item));
            else
                worksheet_write_string(sheet, sheetRow, column, text.toUtf8().constData(), formats.For(item));
        }
        ++sheetRow;
    }
}

}  // namespace

void TXlsxExport::Save(const TReportDocument &document, const QString &path)
{
    const TReportGrid grid(document);
    // The library writes its file by itself and tells no system reason when it fails: the
    // workbook is made in a private temporary folder and then copied to the target through
    // the checked file.
    const QTemporaryDir folder;
    if (!folder.isValid())
        TReportFile::Fail(path, QStringLiteral("não foi possível criar a pasta temporária da planilha."));
    const QString temporary = folder.filePath(QStringLiteral("relatorio.xlsx"));
    // The library prints why it failed on stderr: that goes into our message instead.
    TCapturaStderr saida;
    lxw_workbook *workbook = workbook_new(QFile::encodeName(temporary).constData());
    if (!workbook)
        TReportFile::Fail(path, QStringLiteral("falha ao criar a planilha.") + Detalhe(saida.Terminar()));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Relatorio");
    worksheet_set_paper(sheet, 9);  // A4
    if (document.orientation == TReportOrientation::Landscape)
        worksheet_set_landscape(sheet);
    TFormats formats(workbook);
    SetColumnWidths(sheet, grid.ColumnLefts(), document.pageSize.width());
    WriteRows(sheet, formats, grid);
    const lxw_error result = workbook_close(workbook);
    // Read only after the close, because the library assembles the file there and may print its
    // reason then.
    const QString biblioteca = saida.Terminar();
    if (result != LXW_NO_ERROR)
        TReportFile::Fail(path, QStringLiteral("falha ao montar a planilha na pasta temporária (") +
                                    QString::fromUtf8(lxw_strerror(result)) + QStringLiteral(").") +
                                    Detalhe(biblioteca));
    QFile built(temporary);
    if (!built.open(QIODevice::ReadOnly))
        TReportFile::Fail(path, built.errorString());
    TReportFile file(path);
    constexpr qint64 kChunk = 1 << 20;
    while (!built.atEnd()) {
        const QByteArray chunk = built.read(kChunk);
        // An empty read before the end of the file is a read error; without this test the loop
        // would spin forever.
        if (chunk.isEmpty() && !built.atEnd())
            TReportFile::Fail(path, built.errorString());
        file.WriteAll(chunk);
    }
    // Reached only once every chunk has been written, since each failure above leaves the function
    // first.
    file.Commit();
}

}  // namespace vela
