#pragma once
// The open operator and quarter of a command: --operadora/--trimestre, or those kept in
// the options row. Shared by the commands that work on one quarter.
#include "cli/Cli.h"
#include "db/ZNData.h"
#include "framework/ZNApplication.h"

namespace vela::cli {

// Checks that the registration exists and makes it the open one (application variables
// "id_operadora" and "id_trimestre"); prints why not and returns false otherwise.
inline bool AbrirOperadoraTrimestre(const Context &context)
{
    // "12345-6" and "2014/02" are accepted as they are shown.
    QString operadora = QString(context.operadora).remove(QLatin1Char('-')).trimmed();
    QString trimestre = QString(context.trimestre).remove(QLatin1Char('/')).trimmed();
    if (operadora.isEmpty() || trimestre.isEmpty()) {
        auto options = ZNData::CreateQuery(QStringLiteral("select id_operadora, id_trimestre from opcao where "
                                                          "opcaoid = 1"),
                                           nullptr, true);
        if (options->Next()) {
            operadora = operadora.isEmpty() ? options->Value(0).toString().trimmed() : operadora;
            trimestre = trimestre.isEmpty() ? options->Value(1).toString().trimmed() : trimestre;
        }
    }
    const QVariant found = ZNData::Scalar(
        QStringLiteral("select count(*) from operadora where id_operadora = :pop and id_trimestre = :ptri"),
        {{QStringLiteral("pop"), operadora}, {QStringLiteral("ptri"), trimestre}});
    if (operadora.isEmpty() || trimestre.isEmpty() || found.toInt() == 0) {
        context.Error(QStringLiteral("Operadora/trimestre não encontrado: ") + operadora + QLatin1Char(' ') + trimestre +
                      QStringLiteral(" (use --operadora e --trimestre)"));
        return false;
    }
    TZNApplication::GetInstance().SetVar(QStringLiteral("id_operadora"), operadora);
    TZNApplication::GetInstance().SetVar(QStringLiteral("id_trimestre"), trimestre);
    return true;
}

}  // namespace vela::cli
