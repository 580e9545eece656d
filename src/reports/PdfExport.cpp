#include "reports/PdfExport.h"

#include "framework/ZNApplication.h"
#include "reports/ReportFile.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPainter.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <functional>

namespace vela {

namespace {

// Writes the PDF that `pages` draws on the printer; the file takes its name only when complete.
void Write(const QString &path, const QString &title, TReportOrientation orientation,
           const std::function<void(TReportPagePrinter &)> &pages)
{
    // Fonts need the graphical platform; without it Qt would abort the whole program.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        TReportFile::Fail(path, QStringLiteral("a geração de PDF requer a plataforma gráfica."));
    TReportFile file(path);
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(TZNApplication::GetInstance().ProductName());
        TReportPagePrinter printer(writer, orientation);
        pages(printer);
        printer.End();
    }
    // The PDF engine does not look at its writes: the file does.
    file.Commit();
}

}  // namespace

void TPdfExport::Save(const TReportDocument &document, const QString &path, const QString &title)
{
    Write(path, title, document.orientation, [&document](TReportPagePrinter &printer) {
        for (const TReportPage &page : document.pages)
            printer.Print(page);
    });
}

void TPdfExport::SaveReport(const TReport &report, const QString &path, const QString &title)
{
    Write(path, title, report.Definition().orientation, [&report](TReportPagePrinter &printer) {
        TReportLayout(report).Stream([&printer](const TReportPage &page) { printer.Print(page); });
    });
}

}  // namespace vela
