#pragma once
// Where the texts of prepared pages really print: each text measured with its font, placed
// by its alignment. Finds texts that leave their element and texts that cover each other.
#include "reports/ReportDocument.h"

#include <QStringList>

namespace vela::test {

// One line per fault, naming the page and the texts: a text wider than its element, and two
// texts on the same line whose printed extents meet. Only items whose top is at or below
// `bodyTop` (mm from the page's top) are compared with each other.
QStringList TextFaults(const TReportDocument &document, double bodyTop);

}  // namespace vela::test
