/*
 * Supplies the options model with its list of password properties and with the field descriptions
 * used for editing. The password list drives the loops in the data access class that open and
 * protect values, and the field list is built from a local table.
 */
#include "db/OpcaoModel.h"

namespace vela {

// Each name must match its Q_PROPERTY exactly: it is used to read and set the property and as the
// key in SenhasIlegiveis, whose lookup is case-sensitive. A password property left out of this
// list would be stored unprotected.
QStringList TOpcaoModel::PasswordProperties()
{
    return {QStringLiteral("SMTPSenha"), QStringLiteral("ProxySenha"), QStringLiteral("Senha_ANS")};
}

void TOpcaoModel::BuildFieldList(TZNFieldList &list) const
{
    struct Descriptor {
        const char *name;
        // Flags are described as one-character strings although their properties are bool,
        // matching the "S"/"N" of the column.
        QMetaType::Type type;
        // Text width in characters; the integer fields carry 0.
        int size;
        const char *label;
    };
    // Edit widths of the options dialog's fields.
    const Descriptor descriptors[] = {
        {"Id_Trimestre", QMetaType::QString, 6, nullptr},
        {"Id_Operadora", QMetaType::QString, 6, nullptr},
        {"SMTPServidor", QMetaType::QString, 60, nullptr},
        {"SMTPPorta", QMetaType::Int, 0, nullptr},
        {"SMTPUsuario", QMetaType::QString, 60, nullptr},
        {"SMTPSenha", QMetaType::QString, 60, nullptr},
        {"UtilizarProxy", QMetaType::QString, 1, "Usar_Proxy"},
        {"ProxyServidor", QMetaType::QString, 60, nullptr},
        {"ProxyPorta", QMetaType::Int, 0, nullptr},
        {"ProxyUsuario", QMetaType::QString, 60, nullptr},
        {"ProxySenha", QMetaType::QString, 60, nullptr},
        {"Pasta_Xml", QMetaType::QString, 255, nullptr},
        {"Senha_ANS", QMetaType::QString, 60, nullptr},
        {"Cabecalho_Arquivo_Importacao", QMetaType::Int, 0, nullptr},
        {"Enviar_XML_Sem_Validar", QMetaType::QString, 1, nullptr},
        {"Pasta_DIOPS_Confronto_Dados", QMetaType::QString, 255, nullptr},
        {"Tema", QMetaType::QString, 20, nullptr},
    };
    for (const Descriptor &descriptor : descriptors) {
        TZNField field;
        field.FieldName = QString::fromLatin1(descriptor.name);
        field.DataType = descriptor.type;
        field.Size = descriptor.size;
        // Without a label of its own a field shows its name: "Tema" stays "Tema", while
        // "UtilizarProxy" is shown as "Usar_Proxy".
        field.DisplayLabel = QString::fromLatin1(descriptor.label ? descriptor.label : descriptor.name);
        list.push_back(field);
    }
}

}  // namespace vela
