/*
 * Builds a Firebird database from scratch as one list of SQL statements: both CREATE TABLEs first,
 * then one INSERT per given row, all run in a single call at the end.
 */
#include "DiopsFile.h"

#include "db/FirebirdAdmin.h"
#include "db/KRAppInfo.h"

namespace vela::test {

void CriarArquivoDiops(const QString &path, const QString &operadora, const QList<TSaldo> &saldos,
                       const QList<TCobertura> &coberturas)
{
    const QString user = QStringLiteral("SYSDBA");
    // The same user and password create the file and later run the statements on it.
    const QString password = TKRAppDBInfo::EnginePassword();
    db::CreateFirebirdDatabase(path, user, password);
    // The tables must lead the list because the inserts below depend on them. With two empty lists
    // only these two statements run, leaving empty tables.
    QStringList statements{
        QStringLiteral("CREATE TABLE BALANCETE (ID_OPERADORA VARCHAR(6) NOT NULL, ID_TRIMESTRE VARCHAR(6) NOT NULL, "
                       "ID_CONTA VARCHAR(11) NOT NULL, SALDO_ANTERIOR DECIMAL(15,2), SALDO_FINAL DECIMAL(15,2))"),
        QStringLiteral("CREATE TABLE COBERT_ASSIST (ID_OPERADORA VARCHAR(6) NOT NULL, ID_TRIMESTRE VARCHAR(6) NOT "
                       "NULL, ID_CONTA VARCHAR(8) NOT NULL, VALORCONSULTATT DECIMAL(15,2), VALORATENDIMENTOTT "
                       "DECIMAL(15,2), VALOREXAMETT DECIMAL(15,2), VALORTERAPIATT DECIMAL(15,2), VALORINTERNTT "
                       "DECIMAL(15,2), VALORDESPESASTT DECIMAL(15,2), VALORODONTOLOGICOTT DECIMAL(15,2))")};
    // Test data only: the values are the test's own literals.
    for (const TSaldo &saldo : saldos)
        statements << QStringLiteral("INSERT INTO BALANCETE VALUES ('%1', '%2', '%3', %4, %5)")
                          .arg(operadora, saldo.trimestre.value, saldo.conta.value, saldo.anterior.value,
                               saldo.final_.value);
    // The INSERT names no columns, so its values follow the CREATE TABLE order: %4 lands in
    // VALORCONSULTATT and the six 1s fill the rest.
    for (const TCobertura &cobertura : coberturas)
        statements << QStringLiteral("INSERT INTO COBERT_ASSIST VALUES ('%1', '%2', '%3', %4, 1, 1, 1, 1, 1, 1)")
                          .arg(operadora, cobertura.trimestre.value, cobertura.conta.value,
                               cobertura.valorConsulta.value);
    db::ExecuteFirebirdStatements(path, user, password, statements);
}

}  // namespace vela::test
