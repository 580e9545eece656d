#pragma once
// The bytes of a generated file for the streaming reader: a file on disk read in blocks, or a
// send kept in ENVIO read in pieces of a few megabytes. The epilogue hash is taken over the
// bytes as they pass.
#include "comparison/Comparacao.h"
#include "submission/HashArquivoSIP.h"

#include <memory>

namespace vela {

class TFonteArquivoSIP {
public:
    virtual ~TFonteArquivoSIP() = default;
    // Opens the file or finds the send; raises vela::Error with the reason when neither exists.
    static std::unique_ptr<TFonteArquivoSIP> Abrir(const TOrigemArquivo &origem, const TChaveRegistro &chave);

    // The size of the pieces of a send read from ENVIO (tests read in small pieces).
    static void TamanhoDoPedaco(qint64 bytes);

    // For the XML reader: up to `tamanho` bytes, 0 at the end, -1 on an error (kept in Erro()).
    static int LerCallback(void *fonte, char *destino, int tamanho);

    // How messages name it: the path, or "do sequencial N".
    virtual QString Rotulo() const = 0;
    // The path given, or the one recorded with the send.
    virtual QString Nome() const = 0;
    virtual qint64 Tamanho() const = 0;
    qint64 Lidos() const { return FLidos; }
    const QString &Erro() const { return FErro; }
    QString Hash() const { return FHash.Resultado(); }

protected:
    virtual qint64 Ler(char *destino, qint64 tamanho) = 0;

private:
    THashArquivoSIP FHash;
    qint64 FLidos = 0;
    QString FErro;
};

}  // namespace vela
