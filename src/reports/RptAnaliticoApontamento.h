#pragma once
// Analytic movement: every movement row of the open operator and quarter with its own, its
// sub-items' and its total figures. Printed in the order the user chose (then by item
// description), with optional separating lines between items and row shading.
#include "db/ChaveRegistro.h"
#include "reports/Report.h"

#include <memory>
#include <optional>

namespace vela {

class TRptAnaliticoApontamento {
public:
    // The report of the registration `chave`; `nomeOperadora` heads its pages.
    TRptAnaliticoApontamento(const TChaveRegistro &chave, QString nomeOperadora)
        : FChave(chave), FNomeOperadora(std::move(nomeOperadora))
    {
    }

    bool FZebrado = false;
    bool FLinha = false;
    // The field to order by, with " desc" for descending; empty keeps the query's order.
    QString FOrderBy;

    // qrySip: the movement rows of the open quarter with their descriptions, ordered by contract
    // type, segmentation and item sequence.
    static TReportTable ConsultaSip(const TChaveRegistro &chave);
    // Why `ordem` (a field, with " desc" for descending) cannot order the report: it names no
    // field of the ConsultaSip table; nothing when it can, or when it is empty.
    static std::optional<QString> ErroOrdem(const QString &ordem);
    // The report over `dataset` (a ConsultaSip table), sorted by FOrderBy then VDescricao;
    // raises vela::Error with ErroOrdem's text when FOrderBy cannot order it.
    std::shared_ptr<TReport> Imprimir(TReportTable dataset) const;
    // "ApontamentoAnalitico" followed by the report suffix.
    static QString NomeArquivo(const TChaveRegistro &chave);

private:
    TChaveRegistro FChave;
    QString FNomeOperadora;
};

}  // namespace vela
