#pragma once
// One layout pass: walks the data rows, prints the page header on every page, group
// headers and footers on key changes (a new page when the group asks for it), the detail
// band after its row script, the summaries and page footers, then fills in the page numbers.
#include "reports/ReportDocument.h"

#include <QVariantMap>
#include <map>

namespace vela {

class TReport;

class TReportLayout {
public:
    explicit TReportLayout(const TReport &report);
    TReportDocument Run();

private:
    using TSums = std::map<QString, qint64>;  // field (lower case) -> sum in minor units

    void StartPage();
    void FinishPage();
    void EnsureSpace(double height);
    void PrintGroupChanges(int row, int previous);
    void PrintBand(const TReportBand &band, int row, const TSums *sums);
    void PrintStretchBand(const TReportBand &band, int row, const TSums *sums);
    void EmitElement(const TReportElement &element, QPointF origin, int row, const TSums *sums);
    bool BandVisible(const TReportBand &band) const;
    QString ResolveText(const QString &text, int row) const;
    QString FormatField(const TReportElement &element, int row, const TSums *sums, TPageItem &item) const;
    void CollectSumFields(const TReportBand &band);
    void Accumulate(int row);
    void NumberPages();

    const TReport &FReport;
    TReportDocument FDocument;
    TReportBand FDetail;  // the row script changes this copy
    QVariantMap FScriptState;
    double FCursor = 0.0;
    double FBottom = 0.0;
    bool FPageHasBody = false;
    QString FDate;
    QString FTime;
    std::map<QString, TValueFormat> FSumFields;
    std::vector<TSums> FGroupSums;
    TSums FReportSums;
};

}  // namespace vela
