#pragma once
// The lines of a refused movement file as the import's error review prints them: line
// number, the line as it stood in the file and its messages.
#include "import/ImportacaoExecucao.h"
#include "db/ChaveRegistro.h"
#include "reports/Report.h"

#include <memory>
#include <vector>

namespace vela {

class TRptErrosImportacao {
public:
    // The report of the registration `chave`; `nomeOperadora` heads its pages.
    TRptErrosImportacao(const TChaveRegistro &chave, QString nomeOperadora)
        : FChave(chave), FNomeOperadora(std::move(nomeOperadora))
    {
    }

    // The work table's error rows (id_imagem 1) by line, as the review's "Somente Erros".
    static std::vector<TLinhaRevisao> LinhasComErro();
    // Null with FMSGErro set ("Não existem informações a serem impressas !") for no line.
    std::shared_ptr<TReport> Imprimir(const std::vector<TLinhaRevisao> &linhas);
    // "Erros_Importacao" followed by the report suffix.
    static QString NomeArquivo(const TChaveRegistro &chave);

    QString FMSGErro;
    static inline const QString kTitulo = QStringLiteral("ERROS - IMPORTAÇÃO DE OCORRÊNCIAS DO SIP");

private:
    TChaveRegistro FChave;
    QString FNomeOperadora;
};

}  // namespace vela
