#pragma once
// Quarter summary: one line per group letter with the events and net expense of the group's
// top item for each contract type, a grand total and, optionally, additional data about the
// operator and the movement of the open operator and quarter.
#include "db/ChaveRegistro.h"
#include "reports/Report.h"

#include <memory>

namespace vela {

class TRptResumoTrimestre {
public:
    // The summary of the registration `chave`.
    explicit TRptResumoTrimestre(const TChaveRegistro &chave) : FChave(chave) {}

    bool FmostraDadosAdicionais = false;
    QString FDescricao;

    // The columns of tbResumo: grupo, item, then events and expense per contract type.
    static QStringList Campos();
    // One row per group letter of tb_item, in sequence order, with the open quarter's sums.
    static TReportTable PreencherResumo(const TChaveRegistro &chave);
    // The additional data text, built from scratch.
    static QString DadosAdicionais(const TChaveRegistro &chave);
    // The report with its data and variables, ready for preview, print or export.
    std::shared_ptr<TReport> Imprimir() const;
    // "Resumo_Trimestre" followed by the report suffix.
    static QString NomeArquivo(const TChaveRegistro &chave);

private:
    TChaveRegistro FChave;
};

}  // namespace vela
