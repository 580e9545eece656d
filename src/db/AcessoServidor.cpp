#include "db/AcessoServidor.h"

#include "db/DBConnection.h"
#include "db/ErroMotor.h"
#include "framework/Errors.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace vela {

QString NomeUsuarioServidor(const QString &usuario)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    const QString name = usuario.trimmed();
    return plain.match(name).hasMatch() ? name.toUpper() : QString();
}

bool UsuarioTemAcesso(TZNConnection &connection, QString *motivo)
{
    // Every data file has the options table; reading a column of it needs the rights the
    // administrator grants (the engine checks no table for a select that reads no column).
    // The engine may check the rights at the first fetch: read a row too.
    QSqlQuery query(connection.Database_());
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("select first 1 opcaoid from opcao")) &&
        (query.next() || query.lastError().type() == QSqlError::NoError))
        return true;
    const QString texto = query.lastError().databaseText() + QLatin1Char(' ') + query.lastError().driverText();
    if (ClassificarErroMotor(texto) != TTipoErroMotor::SemPermissao)
        return true;
    *motivo = texto;
    return false;
}

void ConcederAcesso(TZNConnection &connection, const QString &usuario, bool revogar)
{
    // Names cannot be bound as parameters: the user's is checked to be a plain name, and the
    // tables' come from the data file's own catalogue.
    const QString nome = NomeUsuarioServidor(usuario);
    if (nome.isEmpty())
        throw Error(QStringLiteral("Nome de usuário inválido: \"") + usuario +
                    QStringLiteral("\". Use letras, dígitos e \"_\", começando por uma letra."));
    QSqlDatabase db = connection.Database_();
    QStringList tabelas;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                       "where coalesce(rdb$system_flag, 0) = 0 order by 1")))
            throw DatabaseError(query.lastError().databaseText());
        while (query.next())
            tabelas << query.value(0).toString();
    }
    TZNTransaction transaction(connection);
    for (const QString &tabela : std::as_const(tabelas)) {
        QSqlQuery grant(db);
        const QString sql = revogar ? QStringLiteral("revoke all on %1 from user %2").arg(tabela, nome)
                                    : QStringLiteral("grant all on %1 to user %2").arg(tabela, nome);
        if (!grant.exec(sql))
            throw DatabaseError(grant.lastError().databaseText());
    }
    transaction.Commit();
}

}  // namespace vela
