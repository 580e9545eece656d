/*
 * Resolves two addresses through one helper: a value configured for the installation wins, and the
 * published address is used when there is none.
 */
#include "submission/EnderecosANS.h"

#include "framework/ConfiguracaoInstalacao.h"

namespace vela {
namespace {

QString Configurado(const QString &variavel, const QString &chave, const QString &publicado)
{
    const QString valor = ConfiguracaoInstalacao(variavel, chave);
    // An empty setting counts as absent, so blanking it brings back the published address.
    return valor.isEmpty() ? publicado : valor;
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
