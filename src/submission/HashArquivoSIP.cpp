#include "submission/HashArquivoSIP.h"

namespace vela {
namespace {

constexpr QByteArrayView kRaiz("<mensagemSIP");
constexpr QByteArrayView kEpilogo("<epilogo");

bool Branco(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

THashArquivoSIP::THashArquivoSIP() : FMd5(QCryptographicHash::Md5) {}

void THashArquivoSIP::Adicionar(QByteArrayView bytes)
{
    if (FFase == TFase::Fim || bytes.isEmpty())
        return;
    if (FFase == TFase::Raiz) {
        FPendente.append(bytes);
        const qsizetype raiz = FPendente.indexOf(kRaiz);
        const qsizetype fim = raiz < 0 ? -1 : FPendente.indexOf('>', raiz);
        if (fim < 0) {
            // Keep what may still become the root start tag.
            if (raiz >= 0)
                FPendente.remove(0, raiz);
            else if (FPendente.size() > kRaiz.size())
                FPendente.remove(0, FPendente.size() - kRaiz.size());
            return;
        }
        const QByteArray resto = FPendente.mid(fim + 1);
        FPendente.clear();
        FFase = TFase::Corpo;
        Corpo(resto);
        return;
    }
    Corpo(bytes);
}

void THashArquivoSIP::Corpo(QByteArrayView bytes)
{
    FPendente.append(bytes);
    const qsizetype epilogo = FPendente.indexOf(kEpilogo);
    // Without the epilogue yet, hold back what may begin it and the blanks before it: they are
    // trimmed if the epilogue follows.
    qsizetype fim = epilogo >= 0 ? epilogo : std::max<qsizetype>(0, FPendente.size() - kEpilogo.size() + 1);
    qsizetype corte = fim;
    while (corte > 0 && Branco(FPendente.at(corte - 1)))
        --corte;
    qsizetype inicio = 0;
    if (FInicio) {
        while (inicio < corte && Branco(FPendente.at(inicio)))
            ++inicio;
        if (inicio < corte)
            FInicio = false;
    }
    if (inicio < corte)
        FMd5.addData(QByteArrayView(FPendente).sliced(inicio, corte - inicio));
    if (epilogo >= 0) {
        FFase = TFase::Fim;
        FPendente.clear();
        return;
    }
    // Blanks skipped at the start are dropped; the rest waits for the next piece.
    FPendente.remove(0, FInicio ? fim : corte);
}

QString THashArquivoSIP::Resultado() const
{
    if (FFase != TFase::Fim)
        return QString();
    return QString::fromLatin1(FMd5.resultView().toByteArray().toHex());
}

QString THashArquivoSIP::MensagemDivergente(const QString &declarado, const QString &calculado)
{
    return QStringLiteral("O hash do epílogo (") + declarado +
           QStringLiteral(") não confere com o conteúdo do arquivo, cujo hash é ") + calculado +
           QStringLiteral(": o arquivo foi alterado depois de gerado.");
}

}  // namespace vela
