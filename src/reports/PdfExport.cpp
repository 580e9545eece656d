#include "reports/PdfExport.h"

#include "framework/ZNApplication.h"
#include "reports/ReportFile.h"
#include "reports/ReportPainter.h"

#include <QGuiApplication>
#include <QPdfWriter>

namespace vela {

void TPdfExport::Save(const TReportDocument &document, const QString &path, const QString &title)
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
        TReportPainter::PrintDocument(writer, document);
    }
    // The PDF engine does not look at its writes: the file does.
    file.Commit();
}

}  // namespace vela
