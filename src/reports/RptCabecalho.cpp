/*
 * Lays out the page header that the SIP reports share and fills most of its variables. Both public
 * builders go through AddBlock, which only writes bracketed names such as [lblVersao] into the
 * texts; the values come later, when SetHeaderVariables runs on the finished TReport. The operator
 * name, and the quarter line in the taller layout, are left for the caller to set.
 */
#include "reports/RptCabecalho.h"

#include "framework/ZNApplication.h"
#include "sip/CompetenciaBase.h"

namespace vela::RptCabecalho {

namespace {

double AddBlock(TReportDefinition &definition, bool trimestre)
{
    // Returned to the caller so that its columns end at the same right edge as the frame.
    const double width = definition.PageSize().width() - 2 * definition.margin;
    // The quarter layout gains 27 - 22 = 5 mm: the frame grows and the bottom line moves from y =
    // 16 to y = 21, which frees 16 to 21 for the quarter.
    const double extra = trimestre ? kAlturaCabecalhoTrimestre - kAlturaCabecalho : 0.0;
    TReportBand &header = definition.pageHeader;
    header.Add(BoxElement(QRectF(0, 0, width, kAlturaCabecalho + extra)));
    header.Add(TextElement(QRectF(2, 1, 80, 5), QStringLiteral("Páginas [Page] de [TotalPages#]")));
    header.Add(TextElement(QRectF(width - 62, 1, 60, 5), QStringLiteral("[Date] [Time]"), Qt::AlignRight));
    header.Add(TextElement(QRectF(0, 5, width, 5), QStringLiteral("[lblNomeOperadora]"), Qt::AlignHCenter));
    header.Add(
        TextElement(QRectF(0, 10, width, 6), QStringLiteral("[lblTituloRelatorio]"), Qt::AlignHCenter, true, 10.0));
    if (trimestre)
        header.Add(TextElement(QRectF(0, 16, width, 5), QStringLiteral("[lblTrimestre]"), Qt::AlignHCenter, true));
    header.Add(TextElement(QRectF(2, 16 + extra, 140, 5), QStringLiteral("[lblNomeAplicativo]")));
    header.Add(
        TextElement(QRectF(width - 62, 16 + extra, 60, 5), QStringLiteral("Versâo: [lblVersao]"), Qt::AlignRight));
    return width;
}

}  // namespace

double AddPageHeader(TReportDefinition &definition) { return AddBlock(definition, false); }

double AddPageHeaderComTrimestre(TReportDefinition &definition) { return AddBlock(definition, true); }

void SetHeaderVariables(TReport &report, const QString &title)
{
    const TZNApplication &application = TZNApplication::GetInstance();
    report.SetVariable(QStringLiteral("lblTituloRelatorio"), title);
    report.SetVariable(QStringLiteral("lblNomeAplicativo"), application.ProductName());
    report.SetVariable(QStringLiteral("lblVersao"), application.ProductVersion());
}

TReportElement Heading(const QRectF &rect, const QString &text, Qt::Alignment alignment)
{
    // Vertical centring is added here, so callers pass only the horizontal alignment.
    return TextElement(rect, text, alignment | Qt::AlignVCenter, true, 7.0);
}

QString TrimestreFormatado(const TChaveRegistro &chave)
{
    return TKRCompetenciaBase::MostrarFormatado(chave.trimestre);
}

}  // namespace vela::RptCabecalho
