#pragma once
// Excel workbook (.xlsx) of a prepared report: one sheet, the report's lines as rows and
// its text positions as columns; figures are written as numbers with their decimals.
#include "reports/ReportDocument.h"

namespace vela {

class TXlsxExport {
public:
    static void Save(const TReportDocument &document, const QString &path);
};

}  // namespace vela
