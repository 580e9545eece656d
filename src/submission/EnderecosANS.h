#pragma once
// The agency's addresses used around the submission file: the schema of the message and the
// page where the file is sent. Both are settings of the installation: an application variable
// of that name when set, else the key of the settings file's OPTIONS section, else the
// published address.
#include <QString>

namespace vela {

// The schema sipV1_02.xsd (application variable "endereco_schema_sip", key OPTIONS/SCHEMASIP).
QString EnderecoSchemaSIP();
// The submission page (application variable "endereco_pagina_envio_sip", key OPTIONS/PAGINAENVIOSIP).
QString EnderecoPaginaEnvioSIP();

}  // namespace vela
