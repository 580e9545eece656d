#pragma once
// The comparison printed and saved through the report engine: the rows shown by the window
// (its filter applied) grouped by contract type and segmentation, their total and the totals
// per group.
#include "comparison/Comparacao.h"
#include "reports/Report.h"

#include <memory>

namespace vela::TRptComparacao {

// `filtro` names the filter in the heading ("Todos os itens" when none).
std::shared_ptr<TReport> Imprimir(const TComparacao &comparacao, const std::vector<const TLinhaComparacao *> &linhas,
                                  const QString &nomeOperadora, const QString &filtro);
// "Comparacao_Arquivo" followed by the report suffix of the registration.
QString NomeArquivo(const TChaveRegistro &chave);

inline const QString kTitulo = QStringLiteral("COMPARAÇÃO COM O ARQUIVO GERADO");

}  // namespace vela::TRptComparacao
