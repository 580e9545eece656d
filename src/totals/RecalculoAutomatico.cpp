/*
 * Recalculates a quarter in automatic mode unless a row of envio already lists it. The row's
 * conteudo_xml holds the finished quarters separated by blanks; it is read first and extended
 * after the engine succeeds, so a failed run is tried again on the next call.
 */
#include "totals/RecalculoAutomatico.h"

#include "db/DBConnection.h"
#include "db/ZNData.h"
#include "framework/Errors.h"
#include "totals/RecalculaTotais.h"

namespace vela {

QString MensagemErroRecalculo(const std::exception &error)
{
    return QStringLiteral("Ocorreu um erro no processo de Recálculo.") + kLineBreak + kLineBreak +
           QStringLiteral("Exception class name = ") + ErrorClassName(error) + kLineBreak +
           QStringLiteral("Exception message = ") + ErrorMessage(error);
}

bool recalcularTotais(const TChaveRegistro &chave, IObserver *observer)
{
    QVariantMap key = chave.Parametros();
    key.insert(QStringLiteral("psequencial"), kSequencialRecalculo);
    const QString &trimestre = chave.trimestre;
    const QString where = QStringLiteral(
        " where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre and sequencial = :psequencial");

    try {
        // The engine finds this transaction open and joins it, so the totals and the record of the
        // run are committed together.
        TZNTransaction transaction(*TZNDBConnection::GetInstance().GetConnection());
        const QVariant stored =
            ZNData::Scalar(QStringLiteral("select coalesce(conteudo_xml, \"\") from envio") + where, key);
        // The row is created first because the closing update can only change an existing one.
        if (!stored.isValid())
            ZNData::Execute(QStringLiteral("insert into envio (id_operadora, id_trimestre, sequencial) values "
                                           "(:pid_operadora, :pid_trimestre, :psequencial)"),
                            key);
        const QString content = QString::fromUtf8(stored.toByteArray());
        // Compares whole entries: "12" is not found in "312 45".
        if (content.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(trimestre)) {
            transaction.Commit();
            return false;
        }
        TRecalculaTotais engine(chave);
        engine.FAutomatico = true;
        engine.AddObserver(observer);
        // The result needs no test, as an automatic run cannot be cancelled.
        engine.Recalcular(true);
        QVariantMap params = key;
        params.insert(QStringLiteral("pconteudo"), (trimestre + QLatin1Char(' ') + content).toUtf8());
        ZNData::Execute(QStringLiteral("update envio set conteudo_xml = :pconteudo") + where, params);
        transaction.Commit();
        return true;
    } catch (const std::exception &error) {
        throw Error(MensagemErroRecalculo(error));
    }
}

}  // namespace vela
