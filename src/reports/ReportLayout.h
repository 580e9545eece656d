#pragma once
// One layout pass: walks the data rows, prints the page header on every page, group
// headers and footers on key changes (a new page when the group asks for it), the detail
// band after its row script, the summaries and page footers, then fills in the page numbers.
#include "reports/ReportDocument.h"
#include "reports/ReportTextFit.h"

#include <QVariantMap>
#include <functional>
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

    // The whole pass without holding every page: a first pass that builds no page counts
    // them (the header prints the total), then each page, numbered, is handed to `sink` as
    // soon as it is complete and freed. Returns the number of pages.
    using TPageSink = std::function<void(const TReportPage &page)>;
    int Stream(const TPageSink &sink);

private:
    using TSums = std::map<QString, qint64>;  // field (lower case) -> sum in minor units
    // Keep: every page is kept; Count: pages are counted, none is built; Stream: each page
    // goes to the sink when complete.
    enum class TMode { Keep, Count, Stream };

    void BeginPass(TMode mode);
    void HandOver();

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
    TMode FMode = TMode::Keep;
    const TPageSink *FSink = nullptr;
    int FTotalPages = 0;    // known before a streaming pass
    size_t FPageItems = 0;  // items of the last page, to reserve room on the next
    TReportTextFit FFit;
    TReportDocument FDocument;
    TReportBand FDetail;  // the row script changes this copy
    int FRow = 0;
    bool FDone = false;
    QVariantMap FScriptState;
    double FCursor = 0.0;
    double FBodyTop = 0.0;  // where the body of a page starts, under the page header
    double FBottom = 0.0;
    bool FPageHasBody = false;
    QString FDate;
    QString FTime;
    std::map<QString, TValueFormat> FSumFields;
    std::vector<TSums> FGroupSums;
    TSums FReportSums;
};

}  // namespace vela
