#pragma once
// Reads the figures of a generated SIP file as a stream (never the whole message in memory):
// a file on disk or a send kept in ENVIO, read in pieces. Its epilogue hash is computed over
// the bytes as they pass, and the file is refused when the hash does not match, when it is
// not a SIP message or when it belongs to another operator or quarter.
#include "comparison/Comparacao.h"
#include "framework/Subject.h"

#include <vector>

namespace vela {

class TCatalogoComparacao;

struct TLinhaArquivo {
    quint64 chave = 0;  // TCatalogoComparacao::Chave
    TFigurasComparadas figuras;
};

class TLeArquivoSIP : public TSubject {
public:
    TLeArquivoSIP(const TCatalogoComparacao &catalogo, const TChaveRegistro &chave);

    // Appends to `linhas` one row per item of every quadro. Raises vela::Error with the reason
    // of a refusal or a failure; the user's cancel raises it with kCancelada.
    TArquivoComparado Ler(const TOrigemArquivo &origem, std::vector<TLinhaArquivo> &linhas);

    static inline const QString kCancelada = QStringLiteral("Comparação cancelada pelo usuário.");

private:
    const TCatalogoComparacao &FCatalogo;
    TChaveRegistro FChave;
};

}  // namespace vela
