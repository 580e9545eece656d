#pragma once
// The overview on one A4 page, through the report engine: the state of the quarter, the
// charts of the page drawn with QPainter, the groups against the previous quarter and the
// movement per contract type and segmentation.
#include "overview/VisaoGeral.h"
#include "reports/Report.h"

#include <memory>

namespace vela::TRptVisaoGeral {

std::shared_ptr<TReport> Imprimir(const TVisaoGeral &visao);
// "Visao_Geral" followed by the report suffix of the registration.
QString NomeArquivo(const TChaveRegistro &chave);

inline const QString kTitulo = QStringLiteral("VISÃO GERAL DO TRIMESTRE");

}  // namespace vela::TRptVisaoGeral
