/*
 * Looks a setting up in the application variables first and in the settings file second, returning
 * trimmed text.
 */
#include "framework/ConfiguracaoInstalacao.h"

#include "framework/ZNApplication.h"

#include <QFileInfo>
#include <QSettings>

namespace vela {

QString ConfiguracaoInstalacao(const QString &variavel, const QString &chaveOpcoes)
{
    const TZNApplication &app = TZNApplication::GetInstance();
    if (app.HasVar(variavel)) {
        const QString valor = app.GetVar(variavel).toString().trimmed();
        // A variable that is set but blank counts as not set, so the file is still asked.
        if (!valor.isEmpty())
            return valor;
    }
    const QString ini = QStringLiteral("nome_arquivo_ini");
    // The file's path is itself an application variable; without it, or without the file, the
    // result is empty.
    if (app.HasVar(ini) && QFileInfo::exists(app.GetVar(ini).toString())) {
        const QSettings settings(app.GetVar(ini).toString(), QSettings::IniFormat);
        return settings.value(QStringLiteral("OPTIONS/") + chaveOpcoes).toString().trimmed();
    }
    return {};
}

}  // namespace vela
