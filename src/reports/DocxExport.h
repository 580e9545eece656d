#pragma once
// Word document in the Office Open XML format of a prepared report: one paragraph per
// report line with tab stops at the report's text positions, a page break between pages.
#include "reports/ReportDocument.h"

namespace vela {

class TDocxExport {
public:
    static QByteArray BuildDocumentXml(const TReportDocument &document);
    static QByteArray Build(const TReportDocument &document);
    static void Save(const TReportDocument &document, const QString &path);
};

}  // namespace vela
