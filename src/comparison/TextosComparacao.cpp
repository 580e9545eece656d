/*
 * Turns figures, file descriptions and comparison results into Portuguese text. The small
 * formatters at the top are the base for the sentences below them, and the functions keep no
 * state, so they can be called in any order. Whether `com` holds a second file decides if a
 * sentence speaks of two files or of the quarter's current figures.
 */
#include "comparison/TextosComparacao.h"

#include "entry/LancamentoLista.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNString.h"

namespace vela::TextosComparacao {

QString Inteiro(qint64 valor) { return ZNNumber::FormatInteger(QStringLiteral("###,###,###,##0"), valor); }

// The amount is in whole cents, so 125000 is written "1.250,00".
QString Valor(Cents valor) { return ZNNumber::FormatCents(QStringLiteral("###,###,###,##0.00"), valor); }

// Only the plus has to be added, as a negative figure brings its own sign; zero stays bare.
QString DiferencaInteiro(qint64 valor) { return (valor > 0 ? QStringLiteral("+") : QString()) + Inteiro(valor); }

QString DiferencaValor(Cents valor) { return (valor > 0 ? QStringLiteral("+") : QString()) + Valor(valor); }

QString Quadro(int tipo, int segmentacao)
{
    return LancamentoLista::NomeContratacao(tipo) + QStringLiteral(" / ") +
           LancamentoLista::NomeSegmentacao(segmentacao);
}

// Starts in lower case and without a full stop because Titulo places it inside a sentence. The
// name and the generation time are left out when empty, which can leave just "o arquivo do
// sequencial 3".
QString Arquivo(const TArquivoComparado &arquivo)
{
    QString texto = QStringLiteral("o arquivo do sequencial ") + QString::number(arquivo.sequencial);
    if (!arquivo.nome.isEmpty())
        texto += QStringLiteral(" (") + arquivo.nome + QLatin1Char(')');
    if (!arquivo.geradoEm.isEmpty())
        texto += QStringLiteral(", gerado em ") + RegionalFormats::FormatWrittenDateTime(arquivo.geradoEm);
    return texto;
}

QString Titulo(const TComparacao &comparacao)
{
    if (comparacao.com)
        return QStringLiteral("Comparação entre ") + Arquivo(comparacao.arquivo) + QStringLiteral(" e ") +
               Arquivo(*comparacao.com) + QLatin1Char('.');
    return QStringLiteral("Comparação entre ") + Arquivo(comparacao.arquivo) +
           QStringLiteral(" e os números atuais do trimestre.");
}

// Each entry of `linhas` counts as one differing item, whatever filter is in use. One item takes
// the singular "1 item difere", 1250 give "1.250 itens diferem".
QString Resumo(const TComparacao &comparacao)
{
    const qint64 itens = static_cast<qint64>(comparacao.linhas.size());
    if (itens == 0)
        return comparacao.com ? QStringLiteral("Nenhuma diferença entre os dois arquivos.")
                              : QStringLiteral("Nenhuma diferença: o arquivo tem os números atuais do trimestre.");
    return (itens == 1 ? QStringLiteral("1 item difere") : Inteiro(itens) + QStringLiteral(" itens diferem")) +
           (comparacao.com ? QStringLiteral(" entre os dois arquivos.") : QStringLiteral(" do arquivo."));
}

// Zero has a sentence of its own; otherwise the count closes the text, as in "Alterado desde o
// último arquivo gerado: 2 itens".
QString AlteradoDesdeUltimoArquivo(qint64 itens)
{
    if (itens == 0)
        return QStringLiteral("Sem alterações desde o último arquivo gerado");
    return QStringLiteral("Alterado desde o último arquivo gerado: ") + Inteiro(itens) +
           (itens == 1 ? QStringLiteral(" item") : QStringLiteral(" itens"));
}

}  // namespace vela::TextosComparacao
