#pragma once
// The figures the SIP-versus-DIOPS comparison reads for one operator and quarter: balance
// sheet accounts and assistance-coverage amounts of the DIOPS data file (connection "diops")
// and the net expense of the quarter's own movement. Missing rows read as 0.
#include "db/ChaveRegistro.h"
#include "db/Money.h"

#include <QString>
#include <QStringList>

namespace vela {

class TZNConnection;

class TDiopsDados {
public:
    // `diops` is the connection to the DIOPS data file; the movement is read on the default one.
    TDiopsDados(TZNConnection &diops, TChaveRegistro chave);

    // B(x): saldo_final - saldo_anterior of the balancete row whose account is x.
    Cents Movimento(const QString &conta) const;
    // P(x, d): the same summed over the detailed (eleven-character) accounts of group x
    // whose eleventh character is the contract digit d.
    Cents MovimentoContratacao(const QString &conta, QChar digito) const;
    // C(f, q, L): the sum of the amount column over the Cobert_Assist rows of the quarter
    // whose account is one of the list. The column must be one of Colunas().
    Cents Cobertura(const QString &coluna, const QString &trimestre, const QStringList &contas) const;
    // S(c, letter): the net expense of the group's own line in the movement for the contract type.
    Cents DespesaSip(int contratacao, const QString &letra) const;
    // More than one Cobert_Assist row for the operator and quarter (one row is not enough).
    bool TrimestrePresente(const QString &trimestre) const;

    // The amount columns of Cobert_Assist.
    static const QStringList &Colunas();
    // Contract type 1, 2, 3 to the DIOPS contract digit "1", "3", "4".
    static QChar DigitoContratacao(int contratacao);

private:
    // The same operator in another quarter (the coverage of earlier quarters).
    TChaveRegistro DoTrimestre(const QString &trimestre) const;

    TZNConnection &FDiops;
    TChaveRegistro FChave;
};

}  // namespace vela
