/*
 * Sorts a path by its extension alone, without opening the file, and uses that to pull one
 * submission or backup file out of an argument list.
 */
#include "app/ArquivoExterno.h"

#include "db/KRAppInfo.h"
#include "framework/ZNString.h"

#include <QFileInfo>

namespace vela {

TTipoArquivo TipoDoArquivo(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    const TKRAppDBInfo info;
    if (ZNString::Equals(suffix, info.FDBDefaultExtension))
        return TTipoArquivo::Dados;
    if (ZNString::Equals(suffix, info.FBKDefaultExtension))
        return TTipoArquivo::Backup;
    if (ZNString::Equals(suffix, QStringLiteral("xsip")))
        return TTipoArquivo::EnvioSIP;
    return TTipoArquivo::Outro;
}

QString SepararArquivoExterno(QStringList &arguments)
{
    // For "/usuario", "ANA", "x.xsip" the first two are skipped as a pair and index 2 is taken
    // out; a final "/usuario" without a name just ends the loop.
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i).trimmed().toLower().contains(QLatin1String("/usuario"))) {
            ++i;
            continue;
        }
        const TTipoArquivo tipo = TipoDoArquivo(arguments.at(i));
        if (tipo != TTipoArquivo::EnvioSIP && tipo != TTipoArquivo::Backup)
            return QString();
        return arguments.takeAt(i);
    }
    return QString();
}

}  // namespace vela
