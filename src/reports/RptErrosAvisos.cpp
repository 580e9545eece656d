/*
 * Turns an alert list into a portrait report. Imprimir copies each alert into a table row, Modelo
 * lays out the bands that read those rows, and the two counts travel as variables to the closing
 * summary. Columns, variables and picture elements are tied together by their string names alone,
 * so a name changed in Modelo must also change in Imprimir, and the other way round.
 */
#include "reports/RptErrosAvisos.h"

#include "framework/ZNString.h"
#include "reports/RowScriptContext.h"
#include "sip/ItemCatalogo.h"

#include <QPainter>
#include <QPainterPath>

namespace vela {
namespace {

const QString kMascaraContagem = QStringLiteral("###,###0");

// Portrait page, 190 mm wide: picture, type, text.
constexpr double kFigura = 6.0;
constexpr double kTipo = 14.0;

QImage NovaFigura()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels; without this fill the area around the drawn shape
    // would show garbage instead of the page.
    image.fill(Qt::transparent);
    return image;
}

void Modelo(TReportDefinition &definition, double width)
{
    TReportBand &header = definition.pageHeader;
    header.Add(BoxElement(QRectF(0, 0, width, 22)));
    header.Add(TextElement(QRectF(2, 1, 80, 5), QStringLiteral("Páginas [Page] de [TotalPages#]")));
    header.Add(TextElement(QRectF(width - 62, 1, 60, 5), QStringLiteral("[Date] [Time]"), Qt::AlignRight));
    header.Add(TextElement(QRectF(0, 5, width, 5), QStringLiteral("[varOperadora]"), Qt::AlignHCenter));
    header.Add(
        TextElement(QRectF(0, 10, width, 6), QStringLiteral("[varTituloRelatorio]"), Qt::AlignHCenter, true, 10.0));
    header.Add(TextElement(QRectF(2, 16, 140, 5), QStringLiteral("[varNomeAplicativo]")));
    header.Add(
        TextElement(QRectF(width - 62, 16, 60, 5), QStringLiteral("Versâo: [varVersaoAplicativo]"), Qt::AlignRight));
    header.Add(TextElement(QRectF(kFigura + 1, 23, kTipo, 5), QStringLiteral("Tipo"), Qt::AlignLeft, true, 7.0));
    header.Add(
        TextElement(QRectF(kFigura + kTipo + 1, 23, 60, 5), QStringLiteral("Descrição"), Qt::AlignLeft, true, 7.0));
    header.Add(LineElement(QRectF(0, 28.5, width, 0)));
    // Leaves 1.5 mm between the heading line at 28.5 and the first alert.
    header.height = 30.0;

    TReportBand &detail = definition.detail;
    detail.height = 6.0;
    detail.Add(LineElement(QRectF(0, 0, width, 0), 0.05));
    // Both pictures occupy the same 4 mm square, and the names let the script below find them and
    // show one per row.
    for (const auto &[name, picture] : {std::pair{QStringLiteral("imgErro"), TRptErrosAvisos::FiguraErro()},
                                        std::pair{QStringLiteral("imgAviso"), TRptErrosAvisos::FiguraAviso()}}) {
        TReportElement element;
        element.name = name;
        element.kind = TElementKind::Picture;
        element.rect = QRectF(1, 1, 4, 4);
        element.picture = picture;
        detail.Add(element);
    }
    detail.Add(FieldElement(QRectF(kFigura + 1, 1, kTipo - 1, 4), QStringLiteral("tipo")));
    // The text takes what the picture and type columns leave: 190 - 6 - 14 - 2 = 168 mm, starting
    // at x = 21.
    TReportElement texto =
        TextElement(QRectF(kFigura + kTipo + 1, 1, width - kFigura - kTipo - 2, 4), QStringLiteral("[descricao]"));
    // The alert text has no length limit here, so this is the one cell marked to stretch.
    texto.stretch = true;
    detail.Add(texto);
    definition.beforeDetail = [](TRowScriptContext &context) {
        // Imprimir writes 0 in imagem for an error and 1 otherwise. Both pictures are set on every
        // row, so neither keeps the visibility of the row before.
        const bool erro = context.Value(QStringLiteral("imagem")).toInt() == 0;
        context.Element(QStringLiteral("imgErro")).visible = erro;
        context.Element(QStringLiteral("imgAviso")).visible = !erro;
    };

    TReportBand resumo;
    resumo.height = 12.0;
    resumo.Add(LineElement(QRectF(0, 1, width, 0)));
    resumo.Add(TextElement(QRectF(2, 2, 80, 5), QStringLiteral("Erros: [varQtdErros]"), Qt::AlignLeft, true));
    resumo.Add(TextElement(QRectF(2, 7, 80, 5), QStringLiteral("Avisos: [varQtdAvisos]"), Qt::AlignLeft, true));
    definition.summaries.push_back(resumo);
}

}  // namespace

QImage TRptErrosAvisos::FiguraErro()
{
    QImage image = NovaFigura();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // No pen for the disc, so it has no outline; the pen comes back below for the white cross,
    // which must be drawn after the disc to stay visible.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD3, 0x2F, 0x2F));
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    painter.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(22, 22), QPointF(42, 42));
    painter.drawLine(QPointF(42, 22), QPointF(22, 42));
    return image;
}

QImage TRptErrosAvisos::FiguraAviso()
{
    QImage image = NovaFigura();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(32, 4);
    triangle.lineTo(61, 58);
    triangle.lineTo(3, 58);
    // Closing the path gives the third side, from the lower left corner back to the top, its
    // outline; the fill alone would not need it.
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(0x8A, 0x6D, 0x00), 3));
    painter.setBrush(QColor(0xF9, 0xC8, 0x0E));
    painter.drawPath(triangle);
    painter.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(32, 22), QPointF(32, 40));
    // With a round cap and a 7-pixel pen, a single point comes out as a round dot, under the
    // stroke that ends at y = 40.
    painter.drawPoint(QPointF(32, 50));
    return image;
}

std::shared_ptr<TReport> TRptErrosAvisos::Imprimir(const TZNAlertList &lista, const QString &titulo)
{
    TReportTable table(
        {QStringLiteral("imagem"), QStringLiteral("tipo"), QStringLiteral("descricao"), QStringLiteral("codigoErro")});
    for (const auto &alert : lista.GetAlertList()) {
        // Every type other than atError prints as a warning. The picture code and the word come
        // from this one test, so they agree on each row.
        const bool erro = alert->FAlertType == TAlertType::atError;
        table.AppendRow(
            {erro ? 0 : 1, erro ? QStringLiteral("Erro") : QStringLiteral("Aviso"), alert->FText, alert->FAlertID});
    }
    TReportDefinition definition;
    definition.orientation = TReportOrientation::Portrait;
    // The width is taken after the orientation is set, because the page size depends on it.
    Modelo(definition, definition.PageSize().width() - 2 * definition.margin);
    auto report = std::make_shared<TReport>(std::move(definition), std::move(table));
    // This is TReport's own method, not the one in RptCabecalho, whose lbl names do not occur in
    // this layout.
    report->SetHeaderVariables(kTitulo, QString());
    report->SetVariable(QStringLiteral("varOperadora"), titulo);
    // The totals are the list's own counters, not a count of the rows appended above.
    report->SetVariable(QStringLiteral("varQtdErros"),
                        ZNNumber::FormatInteger(kMascaraContagem, lista.GetErrorsCount()));
    report->SetVariable(QStringLiteral("varQtdAvisos"),
                        ZNNumber::FormatInteger(kMascaraContagem, lista.GetWarningsCount()));
    return report;
}

QString TRptErrosAvisos::NomeArquivo(const TChaveRegistro &chave)
{
    // The key is tested first, so no suffix is requested for a list printed without a
    // registration.
    return QStringLiteral("Erros_Avisos") + (chave.Vazia() ? QString() : TVELALib::GetSufixoRelatorio(chave));
}

}  // namespace vela
