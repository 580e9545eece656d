/*
 * Gives the text of the confirmation question and, once called to go ahead, has
 * TVELALib::CriarTrimestre do the whole deletion and rebuild before the result text is put
 * together. An error raised there passes through, so no success text is returned.
 */
#include "import/ExcluiMovimento.h"

#include "db/PausaDeTeste.h"
#include "framework/Errors.h"
#include "sip/CriarTrimestre.h"

namespace vela::TExcluiMovimento {

QString Pergunta()
{
    return QStringLiteral("Esta opção irá excluir todos os Movimentos do trimestre corrente.") + kLineBreak +
           kLineBreak + QStringLiteral("É aconselhável que você faça um backup antes de realizar este processo.");
}

QString Excluir(const QString &operadora, const QString &trimestre, IObserver *observer)
{
    TVELALib::CriarTrimestre(operadora, trimestre, observer);
    PausaDeTeste("excluir-movimento-excluido");
    // The year and the next two characters are split for display: "202403" is shown as "2024/03".
    return QStringLiteral("Todos os apontamentos para o trimestre ") + trimestre.left(4) + QLatin1Char('/') +
           trimestre.mid(4, 2) + QStringLiteral(" foram excluídos.");
}

}  // namespace vela::TExcluiMovimento
