#pragma once
// The texts of prepared pages arranged as a grid for table-like files (spreadsheet, word
// processor): one row per distinct top on a page, one column per distinct left edge.
#include "reports/ReportDocument.h"

#include <vector>

namespace vela {

struct TReportGridCell {
    int column = 0;
    const TPageItem *item = nullptr;
};

struct TReportGridRow {
    int page = 0;
    double top = 0.0;
    std::vector<TReportGridCell> cells;  // left to right
};

class TReportGrid {
public:
    explicit TReportGrid(const TReportDocument &document);

    const std::vector<double> &ColumnLefts() const { return FColumnLefts; }
    const std::vector<TReportGridRow> &Rows() const { return FRows; }

private:
    int ColumnOf(double left) const;

    std::vector<double> FColumnLefts;
    std::vector<TReportGridRow> FRows;
};

}  // namespace vela
