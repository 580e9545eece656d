/*
 * Supplies the fixed list of report file kinds, built on the first call and shared by later ones.
 */
#include "reports/ReportFileType.h"

namespace vela {

const std::vector<TReportFileTypeInfo> &TReportFileTypeList()
{
    // An enum value is no index into this list: rftDOC is 1 but sits at index 3.
    static const std::vector<TReportFileTypeInfo> list = {
        {TReportFileType::rftPDF, QStringLiteral("PDF"), QStringLiteral("PDF"), QStringLiteral("PDF")},
        {TReportFileType::rftXLS, QStringLiteral("Excel"), QStringLiteral("XLSReport"), QStringLiteral("XLS")},
        {TReportFileType::rftHTML, QStringLiteral("HTML"), QStringLiteral("HTMLFile"), QStringLiteral("HTML")},
        {TReportFileType::rftDOC, QStringLiteral("Word"), QStringLiteral("DOC"), QStringLiteral("DOC")},
    };
    return list;
}

}  // namespace vela
