/*
 * Returns the configured support address, or builds one from the host of the company's URL when
 * none is set.
 */
#include "options/EmailSuporte.h"

#include "framework/ConfiguracaoInstalacao.h"
#include "framework/ZNApplication.h"

#include <QUrl>

namespace vela {

QString EmailSuporte()
{
    const QString configurado = ConfiguracaoInstalacao(QStringLiteral("email_suporte"), QStringLiteral("EMAILSUPORTE"));
    if (!configurado.isEmpty())
        return configurado;
    const TZNApplication &app = TZNApplication::GetInstance();
    QString host = QUrl(app.CompanyURL()).host();
    // QUrl finds no host in a URL without a scheme, so such a value ends up as localhost.
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return QStringLiteral("suporte@") + (host.isEmpty() ? QStringLiteral("localhost") : host);
}

}  // namespace vela
