#pragma once
// The page header the SIP reports share: frame, page numbers, print moment, operator name,
// title, application name and version, read from the variables lblNomeOperadora,
// lblTituloRelatorio, lblNomeAplicativo and lblVersao.
#include "db/ChaveRegistro.h"
#include "reports/Report.h"

namespace vela::RptCabecalho {

// Adds the header block (22 mm high) at the top of the page header and returns the usable width.
double AddPageHeader(TReportDefinition &definition);
// The same block with a centred line for the variable lblTrimestre under the title (27 mm high).
double AddPageHeaderComTrimestre(TReportDefinition &definition);
constexpr double kAlturaCabecalho = 22.0;
constexpr double kAlturaCabecalhoTrimestre = 27.0;

// Sets lblTituloRelatorio, lblNomeAplicativo and lblVersao; the operator name is set by each report.
void SetHeaderVariables(TReport &report, const QString &title);

// A column heading: bold, small, centred by default.
TReportElement Heading(const QRectF &rect, const QString &text, Qt::Alignment alignment = Qt::AlignHCenter);

// The registration's quarter as AAAA/TT.
QString TrimestreFormatado(const TChaveRegistro &chave);

}  // namespace vela::RptCabecalho
