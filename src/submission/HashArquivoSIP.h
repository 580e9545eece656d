#pragma once
// The epilogue hash of a SIP file recomputed from its bytes as they are read, in pieces of
// any size: MD5 of what lies between the root start tag and the epilogue, trimmed of blanks
// and control characters at both ends. Only a few bytes are held between two pieces.
#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

namespace vela {

class THashArquivoSIP {
public:
    THashArquivoSIP();
    void Adicionar(QByteArrayView bytes);
    // 32 lower-case hexadecimal digits; empty when the bytes had no root start tag or no epilogue.
    QString Resultado() const;

    // The finding of a file whose declared hash is not the one of its content.
    static QString MensagemDivergente(const QString &declarado, const QString &calculado);

private:
    enum class TFase { Raiz, Corpo, Fim };
    void Corpo(QByteArrayView bytes);

    QCryptographicHash FMd5;
    TFase FFase = TFase::Raiz;
    QByteArray FPendente;
    bool FInicio = true;
};

}  // namespace vela
