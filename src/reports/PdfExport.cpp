#include "reports/PdfExport.h"

#include "framework/ZNApplication.h"
#include "reports/ReportFile.h"
#include "reports/ReportPainter.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>

namespace vela {

void TPdfExport::Save(const TReportDocument &document, const QString &path, const QString &title)
{
    // Fonts need the graphical platform; without it Qt would abort the whole program.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        TReportFile::Fail(path, QStringLiteral("A geração de PDF requer a plataforma gráfica."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        TReportFile::Fail(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(TZNApplication::GetInstance().ProductName());
        try {
            TReportPainter::PrintDocument(writer, document);
        } catch (...) {
            file.cancelWriting();
            throw;
        }
    }
    if (!file.commit())
        TReportFile::Fail(path, file.errorString());
}

}  // namespace vela
