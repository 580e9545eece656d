/*
 * Writes a report as one HTML page in which each item is placed absolutely, in millimetres, inside
 * a block the size of the paper. The three entry points emit the same sequence of head, pages and
 * tail. Build collects it in memory, Save writes a prepared document piece by piece, and
 * SaveReport takes each page from the layout as it is produced. Both file versions call Commit
 * after the tail.
 */
#include "reports/HtmlExport.h"

#include "reports/ReportFile.h"
#include "reports/ReportLayout.h"

#include <QBuffer>

namespace vela {

namespace {

QString Mm(double value) { return QString::number(value, 'f', 2) + QStringLiteral("mm"); }

// The offsets count from the corner of the .page block, which the style sheet makes the reference
// for absolute positions.
QString Place(const QRectF &rect)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(Mm(rect.left()), Mm(rect.top()), Mm(rect.width()), Mm(rect.height()));
}

QString TextAlign(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

QString ItemHtml(const TPageItem &item)
{
    const QString place = Place(item.rect);
    switch (item.kind) {
    case TElementKind::Text:
        // All values go in through one arg call, so a "%1" within the item's text is not replaced.
        return QStringLiteral("<div class=\"t\" style=\"%1text-align:%2;font-size:%3pt;%4%5color:%6\">%7</div>\n")
            .arg(place, TextAlign(item.alignment), QString::number(item.font.pointSize),
                 item.font.bold ? QStringLiteral("font-weight:bold;") : QString(),
                 item.font.italic ? QStringLiteral("font-style:italic;") : QString(), item.color.name(),
                 item.text.toHtmlEscaped());
    case TElementKind::Line:
        // The line is the top border of an otherwise empty block, as thick as the pen.
        return QStringLiteral("<div class=\"l\" style=\"%1border-top:%2 solid %3\"></div>\n")
            .arg(place, Mm(item.penWidth), item.color.name());
    case TElementKind::Box:
        // An invalid QColor still returns a black name, so a box without a fill has to be made
        // transparent explicitly.
        return QStringLiteral("<div class=\"b\" style=\"%1border:%2 solid %3;background:%4\"></div>\n")
            .arg(place, item.penWidth > 0 ? Mm(item.penWidth) : QStringLiteral("0"), item.color.name(),
                 item.fill.isValid() ? item.fill.name() : QStringLiteral("transparent"));
    case TElementKind::Picture: {
        // The picture is encoded as PNG inside the page itself, so the HTML file needs no image
        // files beside it.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        item.picture.save(&buffer, "PNG");
        return QStringLiteral("<img style=\"position:absolute;%1\" src=\"data:image/png;base64,%2\" alt=\"\">\n")
            .arg(place, QString::fromLatin1(png.toBase64()));
    }
    }
    return QString();
}

// The classes here are those used by ItemHtml and PageHtml and must change together with them.
// Whatever passes the paper edge is cut off, blanks in text are kept, text is centred vertically
// in its block, and borders stay within the given width and height.
QString Head(const QString &title, const QSizeF &pageSize)
{
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
               "<style>\nbody{background:#808080;margin:0;padding:8px;font-family:'DejaVu Sans',Arial,"
               "sans-serif}\n.page{position:relative;background:#fff;margin:0 auto 8px auto;width:%2;height:"
               "%3;overflow:hidden}\n.t{position:absolute;white-space:pre;overflow:visible;display:flex;"
               "flex-direction:column;justify-content:center}\n.l,.b{position:absolute;box-sizing:border-box}"
               "\n</style>\n</head>\n<body>\n")
        .arg(title.toHtmlEscaped(), Mm(pageSize.width()), Mm(pageSize.height()));
}

QString PageHtml(const TReportPage &page)
{
    QString html = QStringLiteral("<div class=\"page\">\n");
    for (const TPageItem &item : page.items)
        html += ItemHtml(item);
    return html + QStringLiteral("</div>\n");
}

const QString kTail = QStringLiteral("</body>\n</html>\n");

}  // namespace

QByteArray THtmlExport::Build(const TReportDocument &document, const QString &title)
{
    QString html = Head(title, document.pageSize);
    for (const TReportPage &page : document.pages)
        html += PageHtml(page);
    return (html + kTail).toUtf8();
}

void THtmlExport::Save(const TReportDocument &document, const QString &path, const QString &title)
{
    TReportFile file(path);
    // Each piece is converted and written by itself, so the HTML of the whole report is never held
    // as one string.
    file.WriteAll(Head(title, document.pageSize).toUtf8());
    for (const TReportPage &page : document.pages)
        file.WriteAll(PageHtml(page).toUtf8());
    file.WriteAll(kTail.toUtf8());
    file.Commit();
}

void THtmlExport::SaveReport(const TReport &report, const QString &path, const QString &title)
{
    TReportFile file(path);
    // No prepared document exists yet, so the page size comes from the report definition.
    file.WriteAll(Head(title, report.Definition().PageSize()).toUtf8());
    // Each page is written inside the callback, while the layout is still running, so the head has
    // to be in the file already and the tail must wait until Stream returns.
    TReportLayout(report).Stream([&file](const TReportPage &page) { file.WriteAll(PageHtml(page).toUtf8()); });
    file.WriteAll(kTail.toUtf8());
    file.Commit();
}

}  // namespace vela
