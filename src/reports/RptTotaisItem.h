#pragma once
// Item totals: every item of the open quarter's item structure with its total events and
// net expense, one section (new page) per chosen contract type and declared segmentation.
#include "db/ChaveRegistro.h"
#include "reports/Report.h"

#include <memory>

namespace vela {

class TRptTotaisItem {
public:
    // The report of the registration `chave`; `nomeOperadora` heads its pages.
    TRptTotaisItem(const TChaveRegistro &chave, QString nomeOperadora)
        : FChave(chave), FNomeOperadora(std::move(nomeOperadora))
    {
    }

    bool FIndividualouFamiliar = false;
    bool FColetivoEmpresarial = false;
    bool FColetivoporAdesao = false;
    QString FMSGErro;

    // The rows of tbAssistencial for the chosen contract types, in print order.
    TReportTable PreencherAssistencial() const;
    // The report ready for preview, print or export; null with FMSGErro set when there is
    // nothing to print or the data cannot be read.
    std::shared_ptr<TReport> Imprimir();
    // "Total_Item" followed by the report suffix.
    static QString NomeArquivo(const TChaveRegistro &chave);

private:
    TChaveRegistro FChave;
    QString FNomeOperadora;
};

}  // namespace vela
