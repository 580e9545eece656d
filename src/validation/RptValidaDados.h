#pragma once
// The findings of a validation run as the findings view prints them: type and full text of
// each finding, in the order (and under the filter) the view shows.
#include "db/ChaveRegistro.h"
#include "reports/Report.h"
#include "validation/TabelaErros.h"

#include <memory>
#include <vector>

namespace vela {

class TRptValidaDados {
public:
    // The report of the registration `chave`; `nomeOperadora` heads its pages.
    TRptValidaDados(const TChaveRegistro &chave, QString nomeOperadora)
        : FChave(chave), FNomeOperadora(std::move(nomeOperadora))
    {
    }

    // Null with FMSGErro set ("Não existem informações a serem impressas !") for no finding.
    std::shared_ptr<TReport> Imprimir(const std::vector<TErroValidacao> &achados);
    // "Valida_Dados" followed by the report suffix.
    static QString NomeArquivo(const TChaveRegistro &chave);

    QString FMSGErro;
    static inline const QString kTitulo = QStringLiteral("ERROS E/OU AVISOS - VALIDAÇÃO DE DADOS");

private:
    TChaveRegistro FChave;
    QString FNomeOperadora;
};

}  // namespace vela
