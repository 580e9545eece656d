#include "options/EmailSuporte.h"

#include "framework/ZNApplication.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace vela {

QString EmailSuporte()
{
    const TZNApplication &app = TZNApplication::GetInstance();
    const QString variavel = QStringLiteral("email_suporte");
    if (app.HasVar(variavel)) {
        const QString valor = app.GetVar(variavel).toString().trimmed();
        if (!valor.isEmpty())
            return valor;
    }
    const QString ini = QStringLiteral("nome_arquivo_ini");
    if (app.HasVar(ini) && QFileInfo::exists(app.GetVar(ini).toString())) {
        const QSettings settings(app.GetVar(ini).toString(), QSettings::IniFormat);
        const QString valor = settings.value(QStringLiteral("OPTIONS/EMAILSUPORTE")).toString().trimmed();
        if (!valor.isEmpty())
            return valor;
    }
    QString host = QUrl(app.CompanyURL()).host();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return QStringLiteral("suporte@") + (host.isEmpty() ? QStringLiteral("localhost") : host);
}

}  // namespace vela
