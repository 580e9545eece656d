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

    // The same pass in slices, so that a window can show the first pages while the rest
    // are laid out: Begin, then Step until it returns true, then Finish.
    void Begin();
    // Lays out up to `rows` more data rows (the closing bands after the last one); true when done.
    bool Step(int rows);
    TReportDocument Finish();
    // The pages laid out so far (the last one may still grow; numbers are filled by Finish).
    const TReportDocument &Partial() const { return FDocument; }
    int RowsDone() const { return FRow; }

    // A page with its "[Page]" and "[TotalPages#]" filled in.
    static void NumberPage(TReportPage &page, int number, int total);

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
    int FRow = 0;
    bool FDone = false;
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
