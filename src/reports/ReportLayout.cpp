/*
 * Turns a report's definition and data rows into pages of positioned items. BeginPass resets the
 * state and opens the first page, Step prints bands from FCursor downwards, and Finish fills in
 * the page numbers. Before a band prints, EnsureSpace closes the page and opens another if the
 * band would pass FBottom; EmitElement then adds items to the last page. Sums grow between the
 * bands, so the order of calls inside Step decides what a footer shows.
 */
#include "reports/ReportLayout.h"

#include "db/Money.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "reports/Report.h"
#include "reports/RowScriptContext.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace vela {

namespace {

// A point is 1/72 inch, about 0.353 mm; with the spacing below, a 10 point font advances 10 *
// 0.353 * 1.25, about 4.41 mm per line.
constexpr double kMillimetresPerPoint = 25.4 / 72.0;
constexpr double kLineSpacing = 1.25;

// Page numbers are not known while a page is laid out, so ResolveText leaves these tokens in the
// text for NumberPage to replace. The control character tells them from ordinary text, and neither
// token contains the other.
constexpr QChar kTokenMark(0x01);
const QString kPageToken = QStringLiteral("\x01Page\x01");
const QString kTotalPagesToken = QStringLiteral("\x01TotalPages\x01");

// Counts the characters after the first dot: "0.00" gives 4 - 1 - 1 = 2.
int MaskDecimals(const QString &mask)
{
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : static_cast<int>(mask.size() - dot - 1);
}

QString DefaultMask(TValueFormat format)
{
    return format == TValueFormat::Integer ? QStringLiteral("###,###,##0") : QStringLiteral("###,###,###,##0.00");
}

// Field values in the minor units that sums use: whole units for integers, cents otherwise.
qint64 MinorUnits(TValueFormat format, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    switch (format) {
    case TValueFormat::Integer:
        return std::llround(value.toDouble());
    case TValueFormat::Cents:
        return value.toLongLong();
    default:
        return CentsFromVariant(value);
    }
}

bool IsStretching(const TReportElement &element)
{
    return element.stretch && element.visible && element.kind == TElementKind::Text;
}

}  // namespace

TReportLayout::TReportLayout(const TReport &report) : FReport(report) {}

TReportDocument TReportLayout::Run()
{
    Begin();
    while (!Step(std::numeric_limits<int>::max())) {
    }
    return Finish();
}

void TReportLayout::Begin() { BeginPass(TMode::Keep); }

int TReportLayout::Stream(const TPageSink &sink)
{
    // Both passes must break pages at the same places for the total to be right. BeginPass copies
    // the detail band anew and clears the script state, so the row script, which runs in both,
    // starts from the same point.
    BeginPass(TMode::Count);
    while (!Step(std::numeric_limits<int>::max())) {
    }
    FTotalPages = FDocument.PageCount();
    FSink = &sink;
    BeginPass(TMode::Stream);
    while (!Step(std::numeric_limits<int>::max())) {
    }
    FSink = nullptr;
    FDocument = TReportDocument();
    return FTotalPages;
}

// StartPage comes last because it prints the page header, which relies on the date, margin and
// page size set before it.
void TReportLayout::BeginPass(TMode mode)
{
    FMode = mode;
    const TReportDefinition &definition = FReport.Definition();
    FDocument = TReportDocument();
    FPageItems = 0;
    FDocument.orientation = definition.orientation;
    FDocument.pageSize = definition.PageSize();
    FDocument.margin = definition.margin;
    FDetail = definition.detail;
    FScriptState.clear();
    const QDateTime moment = FReport.PrintTime();
    FDate = moment.toString(QStringLiteral("dd/MM/yyyy"));
    FTime = moment.toString(QStringLiteral("HH:mm:ss"));
    for (const TReportGroup &group : definition.groups)
        CollectSumFields(group.footer);
    for (const TReportBand &band : definition.summaries)
        CollectSumFields(band);
    CollectSumFields(definition.pageFooter);
    FGroupSums.assign(definition.groups.size(), TSums());
    FReportSums.clear();
    FRow = 0;
    FDone = false;
    StartPage();
}

bool TReportLayout::Step(int rows)
{
    if (FDone)
        return true;
    const TReportDefinition &definition = FReport.Definition();
    const int total = FReport.Data().RowCount();
    // Compares the rows left with the limit, since FRow + rows could overflow with the largest
    // int. With 100 rows, 40 done and a limit of 50, end is 90; with a limit of 70 it is 100.
    const int end = total - FRow <= rows ? total : FRow + rows;
    for (; FRow < end; ++FRow) {
        // Comes before Accumulate: footers of the groups that ended must show sums without this
        // row, and the sums of new groups are cleared before it is added.
        PrintGroupChanges(FRow, FRow - 1);
        if (definition.beforeDetail) {
            TRowScriptContext context(FReport, FDetail, FScriptState, FRow);
            definition.beforeDetail(context);
        }
        Accumulate(FRow);
        PrintBand(FDetail, FRow, nullptr);
    }
    if (FRow < total)
        return false;
    // Closing footers run from the innermost group outwards and read the last row. Without data no
    // group is open and they are skipped, while the summaries still print, with row -1 and empty
    // sums.
    for (size_t level = definition.groups.size(); level-- > 0 && total > 0;)
        PrintBand(definition.groups[level].footer, total - 1, &FGroupSums[level]);
    for (const TReportBand &band : definition.summaries)
        PrintBand(band, total > 0 ? total - 1 : -1, &FReportSums);
    FinishPage();
    // StartPage hands over a page when the next one opens; the last page has no successor and goes
    // out here.
    if (FMode == TMode::Stream)
        HandOver();
    FDone = true;
    return true;
}

TReportDocument TReportLayout::Finish()
{
    NumberPages();
    return std::move(FDocument);
}

// The emptied page keeps its slot in the vector, so PageCount is also the number of the current
// page: it is 3 while the third page is handed over.
void TReportLayout::HandOver()
{
    TReportPage &page = FDocument.pages.back();
    FPageItems = page.items.size();
    NumberPage(page, FDocument.PageCount(), FTotalPages);
    (*FSink)(page);
    page = TReportPage();
}

void TReportLayout::StartPage()
{
    const TReportDefinition &definition = FReport.Definition();
    if (FMode == TMode::Stream && !FDocument.pages.empty())
        HandOver();
    else if (!FDocument.pages.empty())
        FPageItems = FDocument.pages.back().items.size();
    FDocument.pages.emplace_back();
    // Pages of a report are much alike: room for as many items as the page before.
    if (FMode != TMode::Count)
        FDocument.pages.back().items.reserve(FPageItems);
    FCursor = definition.margin;
    // The footer's height is reserved even when the footer is hidden. On a page 297 mm high with a
    // margin of 10 and a footer of 8, bands end at 279.
    FBottom = FDocument.pageSize.height() - definition.margin - definition.pageFooter.height;
    FPageHasBody = false;
    if (BandVisible(definition.pageHeader)) {
        for (const TReportElement &element : definition.pageHeader.elements)
            EmitElement(element, QPointF(definition.margin, FCursor), -1, nullptr);
        FCursor += definition.pageHeader.height;
    }
    FBodyTop = FCursor;
}

void TReportLayout::FinishPage()
{
    const TReportDefinition &definition = FReport.Definition();
    if (!BandVisible(definition.pageFooter))
        return;
    for (const TReportElement &element : definition.pageFooter.elements)
        EmitElement(element, QPointF(definition.margin, FBottom), -1, &FReportSums);
}

// With the cursor at 275 and the bottom at 279, a height of 4 stays and 5 moves to a new page. On
// a page without a body the band prints whatever its height, since another page would offer no
// more room.
void TReportLayout::EnsureSpace(double height)
{
    if (FCursor + height > FBottom + 1e-6 && FPageHasBody) {
        FinishPage();
        StartPage();
    }
}

// Footers of the groups that end (innermost first), then headers of the groups that start.
void TReportLayout::PrintGroupChanges(int row, int previous)
{
    const std::vector<TReportGroup> &groups = FReport.Definition().groups;
    const TReportTable &data = FReport.Data();
    // Finds the outermost group whose key changed. Groups inside it restart too, even with an
    // equal key: with groups by region and city, a new region also closes and reopens the city.
    // For the first row previous is -1, so level stays 0 and no footer prints.
    size_t level = 0;
    if (previous >= 0) {
        while (level < groups.size() && data.Cell(row, groups[level].field) == data.Cell(previous, groups[level].field))
            ++level;
        if (level == groups.size())
            return;
        for (size_t inner = groups.size(); inner-- > level;)
            PrintBand(groups[inner].footer, previous, &FGroupSums[inner]);
    }
    for (size_t g = level; g < groups.size(); ++g) {
        FGroupSums[g].clear();
        // A page without a body is still fresh; breaking there would leave a page with no bands.
        if (groups[g].startNewPage && FPageHasBody) {
            FinishPage();
            StartPage();
        }
        PrintBand(groups[g].header, row, nullptr);
    }
}

bool TReportLayout::BandVisible(const TReportBand &band) const
{
    if (band.IsEmpty())
        return false;
    return band.visibleVariable.isEmpty() || FReport.Variable(band.visibleVariable).toBool();
}

void TReportLayout::PrintBand(const TReportBand &band, int row, const TSums *sums)
{
    if (!BandVisible(band))
        return;
    for (const TReportElement &element : band.elements) {
        if (IsStretching(element)) {
            PrintStretchBand(band, row, sums);
            return;
        }
    }
    EnsureSpace(band.height);
    for (const TReportElement &element : band.elements)
        EmitElement(element, QPointF(FReport.Definition().margin, FCursor), row, sums);
    FCursor += band.height;
    FPageHasBody = true;
}

// The band's other elements print with the first line of its stretching texts, which then
// continue side by side, one line further down per line, on new pages when the page is full;
// each line keeps its element's height and alignment. A text line wider than its element breaks
// between words. A band that fits on a page is kept on one page, and its boxes that reach its
// bottom (the shading of a row) grow with it.
void TReportLayout::PrintStretchBand(const TReportBand &band, int row, const TSums *sums)
{
    const double margin = FReport.Definition().margin;
    std::vector<const TReportElement *> stretches;
    std::vector<QStringList> texts;
    double lineHeight = 0.0;
    double top = band.height;
    double bottom = 0.0;
    for (const TReportElement &element : band.elements) {
        if (!IsStretching(element))
            continue;
        stretches.push_back(&element);
        TPageItem scratch;
        const QString text =
            element.field.isEmpty() ? ResolveText(element.text, row) : FormatField(element, row, sums, scratch);
        texts.push_back(FFit.Wrap(text, element.font, element.rect.width()));
        lineHeight = std::max(lineHeight, element.font.pointSize * kMillimetresPerPoint * kLineSpacing);
        top = std::min(top, element.rect.top());
        bottom = std::max(bottom, element.rect.bottom());
    }
    qsizetype lines = 0;
    for (const QStringList &text : texts)
        lines = std::max(lines, text.size());
    // Example: a band 6 mm high has a 10 point text from 1 to 5 that wraps into 3 lines. Then
    // extent is 4, below is 1, more is 2 * 4.41 = 8.82 and height is 1 + 4 + 8.82 + 1 = 14.82.
    const double extent = bottom - top;  // the stretching elements' own height: their first line
    const double below = std::max(0.0, band.height - bottom);
    const double more = static_cast<double>(std::max<qsizetype>(0, lines - 1)) * lineHeight;
    const double height = std::max(band.height, top + extent + more + below);
    // A band that fits an empty page body asks for its full height and so moves as a whole; a
    // taller one asks for its first line alone and starts on the current page if that fits.
    EnsureSpace(height <= FBottom - FBodyTop + 1e-6 ? height : top + extent);
    const double bandTop = FCursor;
    const double grow = std::max(0.0, std::min(height, FBottom - bandTop) - band.height);
    for (const TReportElement &element : band.elements) {
        if (IsStretching(element))
            continue;
        if (grow > 0.0 && element.kind == TElementKind::Box && element.rect.bottom() >= band.height - 0.01) {
            TReportElement grown = element;
            grown.rect.setHeight(element.rect.height() + grow);
            EmitElement(grown, QPointF(margin, bandTop), row, sums);
        } else {
            EmitElement(element, QPointF(margin, bandTop), row, sums);
        }
    }
    FPageHasBody = true;
    double y = bandTop + top;
    bool pageChanged = false;
    for (qsizetype line = 0; line < lines; ++line) {
        // The first line needs no check, as EnsureSpace has made room for it. On a new page the
        // lines go on directly under the page header.
        if (line > 0 && y + extent > FBottom + 1e-6) {
            FinishPage();
            StartPage();
            FPageHasBody = true;
            pageChanged = true;
            y = FCursor;
        }
        for (size_t i = 0; i < stretches.size(); ++i) {
            if (line >= texts[i].size())
                continue;
            TReportElement piece = *stretches[i];
            piece.stretch = false;
            // With the field cleared, EmitElement takes the wrapped line from the text instead of
            // formatting the whole field again.
            piece.field.clear();
            piece.text = texts[i].at(line);
            // y already includes top, so pieces keep just their offset from the highest stretching
            // element: tops of 1 and 2 become 0 and 1.
            piece.rect.moveTop(piece.rect.top() - top);
            EmitElement(piece, QPointF(margin, y), row, sums);
        }
        y += lineHeight;
    }
    // y is one step past the last line, hence the step back. After a page change bandTop refers to
    // an earlier page, so the band's own height no longer sets a minimum.
    const double end = (lines > 0 ? y - lineHeight : y) + extent + below;
    FCursor = pageChanged ? end : std::max(end, bandTop + band.height);
}

void TReportLayout::EmitElement(const TReportElement &element, QPointF origin, int row, const TSums *sums)
{
    // Counting pages needs the bands' places only.
    if (!element.visible || FMode == TMode::Count)
        return;
    TPageItem item;
    item.kind = element.kind;
    item.rect = element.rect.translated(origin);
    item.font = element.font;
    item.alignment = element.alignment;
    item.color = element.color;
    item.fill = element.fill;
    item.penWidth = element.penWidth;
    item.picture = element.picture;
    if (element.kind == TElementKind::Text) {
        item.text = element.field.isEmpty() ? ResolveText(element.text, row) : FormatField(element, row, sums, item);
        // A text stays inside its element: what does not fit is cut with an ellipsis. Figures
        // are never cut (their columns hold the largest one), nor texts with page numbers
        // still to come.
        if (!item.numeric && !item.text.isEmpty() && !item.text.contains(kTokenMark))
            item.text = FFit.Elide(item.text, item.font, item.rect.width());
    }
    FDocument.pages.back().items.push_back(std::move(item));
}

// Built-in names win over report variables, and those over columns of the row. A name found
// nowhere keeps its brackets, as does a column name when row is -1.
QString TReportLayout::ResolveText(const QString &text, int row) const
{
    static const QRegularExpression reference(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString result;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1).trimmed();
        QString value = match.captured(0);
        if (name.compare(QStringLiteral("Page"), Qt::CaseInsensitive) == 0 || name == QStringLiteral("Page#"))
            value = kPageToken;
        else if (name.startsWith(QStringLiteral("TotalPages"), Qt::CaseInsensitive))
            value = kTotalPagesToken;
        else if (name.compare(QStringLiteral("Date"), Qt::CaseInsensitive) == 0)
            value = FDate;
        else if (name.compare(QStringLiteral("Time"), Qt::CaseInsensitive) == 0)
            value = FTime;
        else if (FReport.HasVariable(name))
            value = FReport.Variable(name).toString();
        else if (row >= 0 && FReport.Data().HasColumn(name))
            value = FReport.Data().Value(row, name).toString();
        result += text.mid(last, match.capturedStart() - last) + value;
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

QString TReportLayout::FormatField(const TReportElement &element, int row, const TSums *sums, TPageItem &item) const
{
    static const QVariant kNone;
    // A Sum field in a band printed without sums, such as the detail, shows the row's own value.
    const bool summed = element.aggregate == TAggregate::Sum && sums;
    const QVariant &value = !summed && row >= 0 ? FReport.Data().Cell(row, element.field) : kNone;
    if (element.format == TValueFormat::Text)
        return value.toString();
    if (element.format == TValueFormat::Quarter)
        return ZNString::FormatMask(value.toString(), TFormatMask::fmTrimestre);

    const QString mask = element.mask.isEmpty() ? DefaultMask(element.format) : element.mask;
    item.numeric = true;
    item.decimals = MaskDecimals(mask);
    qint64 minor = 0;
    if (summed) {
        const auto found = sums->find(element.field.toLower());
        minor = found == sums->end() ? 0 : found->second;
    } else if (element.format == TValueFormat::Float) {
        item.number = value.toDouble();
        return ZNNumber::FormatFloat(mask, item.number);
    } else {
        minor = MinorUnits(element.format, value);
    }
    if (element.format == TValueFormat::Integer) {
        item.number = static_cast<double>(minor);
        return ZNNumber::FormatInteger(mask, minor);
    }
    // 123456 cents give the number 1234.56 for the item, while the text is formatted from the
    // whole cents.
    item.number = static_cast<double>(minor) / 100.0;
    return ZNNumber::FormatCents(mask, minor);
}

// Runs before the first page opens, so a sum of an unsuitable format raises at once. The map holds
// a field once however many bands sum it, so Accumulate adds a row to it once.
void TReportLayout::CollectSumFields(const TReportBand &band)
{
    for (const TReportElement &element : band.elements) {
        if (element.aggregate != TAggregate::Sum)
            continue;
        if (element.format == TValueFormat::Text || element.format == TValueFormat::Quarter)
            throw Error(QStringLiteral("Soma de um campo não numérico: ") + element.field);
        FSumFields[element.field.toLower()] = element.format;
    }
}

// Whole minor units keep sums free of binary fractions: ten amounts of 0.10 add up to 10 * 10 =
// 100 cents.
void TReportLayout::Accumulate(int row)
{
    for (const auto &[field, format] : FSumFields) {
        const qint64 minor = MinorUnits(format, FReport.Data().Cell(row, field));
        FReportSums[field] += minor;
        for (TSums &sums : FGroupSums)
            sums[field] += minor;
    }
}

void TReportLayout::NumberPages()
{
    const int total = FDocument.PageCount();
    for (size_t page = 0; page < FDocument.pages.size(); ++page)
        NumberPage(FDocument.pages[page], static_cast<int>(page) + 1, total);
}

// On page 3 of 12, the two tokens joined by a slash become "3/12". A second call finds no marks
// and changes nothing.
void TReportLayout::NumberPage(TReportPage &page, int number, int total)
{
    const QString numberText = QString::number(number);
    const QString totalText = QString::number(total);
    for (TPageItem &item : page.items) {
        if (!item.text.contains(kTokenMark))
            continue;
        item.text.replace(kPageToken, numberText);
        item.text.replace(kTotalPagesToken, totalText);
    }
}

}  // namespace vela
