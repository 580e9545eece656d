/*
 * Reads each figure with a single-value SQL query whose operator and quarter parameters come from
 * a TChaveRegistro, and converts the amounts to Cents. The queries go to the DIOPS connection,
 * except that of DespesaSip, which passes no connection and so uses the default one. FChave fixes
 * the quarter for the balance and expense figures, while Cobertura and TrimestrePresente take
 * theirs as an argument and keep only the operator. The connection is held by reference and must
 * outlive the object.
 */
#include "reports/DiopsDados.h"

#include "db/ZNData.h"
#include "framework/Errors.h"

namespace vela {

TDiopsDados::TDiopsDados(TZNConnection &diops, TChaveRegistro chave) : FDiops(diops), FChave(std::move(chave)) {}

// Cobertura compares against these names exactly, including upper and lower case.
const QStringList &TDiopsDados::Colunas()
{
    static const QStringList colunas{QStringLiteral("valorConsultaTT"),    QStringLiteral("valorAtendimentoTT"),
                                     QStringLiteral("valorExameTT"),       QStringLiteral("valorTerapiaTT"),
                                     QStringLiteral("valorInternTT"),      QStringLiteral("valorDespesasTT"),
                                     QStringLiteral("valorOdontologicoTT")};
    return colunas;
}

// The digit is not the type number: type 2 gives "3" and type 3 gives "4". Another number throws,
// so it cannot turn into a query that quietly finds nothing.
QChar TDiopsDados::DigitoContratacao(int contratacao)
{
    switch (contratacao) {
    case 1:
        return QLatin1Char('1');
    case 2:
        return QLatin1Char('3');
    case 3:
        return QLatin1Char('4');
    default:
        throw Error(QStringLiteral("Forma de contratação inválida: ") + QString::number(contratacao));
    }
}

TChaveRegistro TDiopsDados::DoTrimestre(const QString &trimestre) const { return {FChave.operadora, trimestre}; }

// A null balance counts as 0 on its own side, so a closing balance of 150.00 with no opening
// balance gives 150.00 and not null.
Cents TDiopsDados::Movimento(const QString &conta) const
{
    const QVariant value = ZNData::Scalar(
        QStringLiteral("select first 1 coalesce(saldo_final, 0) - coalesce(saldo_anterior, 0) from balancete where "
                       "id_operadora = :pid_operadora and id_trimestre = :pid_trimestre and id_conta = :pconta "
                       "order by id_conta"),
        FChave.Parametros({{QStringLiteral("pconta"), conta}}), &FDiops);
    return CentsFromVariant(value);
}

// With conta "41111" and digit "3", the account "41111000003" is counted: it has eleven
// characters, starts with the group and ends in the digit. The group must be given as five
// characters, since it is compared with exactly that prefix.
Cents TDiopsDados::MovimentoContratacao(const QString &conta, QChar digito) const
{
    const QVariant value = ZNData::Scalar(
        QStringLiteral("select sum(coalesce(saldo_final, 0) - coalesce(saldo_anterior, 0)) from balancete where "
                       "id_operadora = :pid_operadora and id_trimestre = :pid_trimestre and char_length(id_conta) = 11 "
                       "and substring(id_conta from 1 for 5) = :pconta and substring(id_conta from 11 for 1) = "
                       ":pdigito"),
        FChave.Parametros({{QStringLiteral("pconta"), conta}, {QStringLiteral("pdigito"), QString(digito)}}), &FDiops);
    return CentsFromVariant(value);
}

Cents TDiopsDados::Cobertura(const QString &coluna, const QString &trimestre, const QStringList &contas) const
{
    // The column name goes into the statement, so only the known columns are accepted.
    if (!Colunas().contains(coluna) || contas.isEmpty())
        throw Error(QStringLiteral("Coluna de cobertura assistencial inválida: ") + coluna);
    // Each account gets its own placeholder, so two accounts give ":pconta0, :pconta1". The values
    // themselves are bound and do not enter the statement text.
    QStringList marcadores;
    QVariantMap params = DoTrimestre(trimestre).Parametros();
    for (int i = 0; i < contas.size(); ++i) {
        marcadores << QStringLiteral(":pconta%1").arg(i);
        params.insert(QStringLiteral("pconta%1").arg(i), contas.at(i));
    }
    const QVariant value = ZNData::Scalar(
        QStringLiteral("select sum(%1) from cobert_assist where id_operadora = :pid_operadora and id_trimestre = "
                       ":pid_trimestre and id_conta in (%2)")
            .arg(coluna, marcadores.join(QStringLiteral(", "))),
        params, &FDiops);
    return CentsFromVariant(value);
}

// The sequence must equal the letter exactly, so lines with longer codes under the same group are
// not added on top of the group's own line.
Cents TDiopsDados::DespesaSip(int contratacao, const QString &letra) const
{
    const QVariant value = ZNData::Scalar(
        QStringLiteral("select sum(tttotal_despesa_liquida) from assistencial_uf where id_operadora = :pid_operadora "
                       "and id_trimestre = :pid_trimestre and id_tipo_contratacao = :ptipo and id_sequencia = :pletra"),
        FChave.Parametros({{QStringLiteral("ptipo"), contratacao}, {QStringLiteral("pletra"), letra}}));
    return CentsFromVariant(value);
}

// Counts rows whatever their account or amount, so a quarter filled with zeros is still present.
bool TDiopsDados::TrimestrePresente(const QString &trimestre) const
{
    const QVariant count = ZNData::Scalar(
        QStringLiteral("select count(*) from cobert_assist where id_operadora = :pid_operadora and id_trimestre = "
                       ":pid_trimestre"),
        DoTrimestre(trimestre).Parametros(), &FDiops);
    return count.toInt() > 1;
}

}  // namespace vela
