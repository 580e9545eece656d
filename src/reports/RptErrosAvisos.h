#pragma once
// An alert list printed: the error or warning picture and the type beside each alert's
// text, in the list's order, and the counts of errors and warnings at the end.
#include "db/ChaveRegistro.h"
#include "framework/AlertList.h"
#include "reports/Report.h"

#include <memory>

namespace vela {

class TRptErrosAvisos {
public:
    // `titulo` is the report title given to the alert dialog (printed as varOperadora).
    static std::shared_ptr<TReport> Imprimir(const TZNAlertList &lista, const QString &titulo = QString());
    // "Erros_Avisos", followed by the report suffix of the registration when one is given.
    static QString NomeArquivo(const TChaveRegistro &chave);
    // The 16-pixel pictures of an error and of a warning.
    static QImage FiguraErro();
    static QImage FiguraAviso();

    static inline const QString kTitulo = QStringLiteral("Erros e Avisos");
};

}  // namespace vela
