#include "submission/EnderecosANS.h"

#include "framework/ZNApplication.h"

#include <QFileInfo>
#include <QSettings>

namespace vela {
namespace {

QString Configurado(const QString &variavel, const QString &chave, const QString &publicado)
{
    const TZNApplication &app = TZNApplication::GetInstance();
    if (app.HasVar(variavel)) {
        const QString valor = app.GetVar(variavel).toString().trimmed();
        if (!valor.isEmpty())
            return valor;
    }
    const QString ini = QStringLiteral("nome_arquivo_ini");
    if (app.HasVar(ini) && QFileInfo::exists(app.GetVar(ini).toString())) {
        const QSettings settings(app.GetVar(ini).toString(), QSettings::IniFormat);
        const QString valor = settings.value(QStringLiteral("OPTIONS/") + chave).toString().trimmed();
        if (!valor.isEmpty())
            return valor;
    }
    return publicado;
}

}  // namespace

QString EnderecoSchemaSIP()
{
    return Configurado(QStringLiteral("endereco_schema_sip"), QStringLiteral("SCHEMASIP"),
                       QStringLiteral("http://www.ans.gov.br/padroes/sip/schemas/sipV1_02.xsd"));
}

QString EnderecoPaginaEnvioSIP()
{
    return Configurado(QStringLiteral("endereco_pagina_envio_sip"), QStringLiteral("PAGINAENVIOSIP"),
                       QStringLiteral("http://www.ans.gov.br/padroes/sip/envio"));
}

}  // namespace vela
