#pragma once
// Kinds of report file: description shown to the user, type code and file extension.
#include <QString>
#include <vector>

namespace vela {

enum class TReportFileType { rftPDF = 0, rftDOC = 1, rftXLS = 2, rftHTML = 3 };

struct TReportFileTypeInfo {
    TReportFileType FReportFileType;
    QString FDescription;
    QString FReportFileTypeSTR;
    QString FFileExtension;
};

// One entry per kind, in the order offered to the user: PDF, Excel, HTML, Word.
const std::vector<TReportFileTypeInfo> &TReportFileTypeList();

}  // namespace vela
