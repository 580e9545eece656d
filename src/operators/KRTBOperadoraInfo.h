#pragma once
// Names of the operator table and its columns for an application kind; the selection's
// statements are built from them (our own constants, never outside input).
#include "db/KRAppInfo.h"

#include <QString>

namespace vela {

class TKRTBOperadoraInfo {
public:
    explicit TKRTBOperadoraInfo(TKRAppKey appKey = TKRAppKey::krkSIP) : FKRAppKey(appKey) {}

    TKRAppKey FKRAppKey;
    QString FNomeTabela = QStringLiteral("Operadora");
    QString FCampoOperadoraID = QStringLiteral("id_operadora");
    QString FCampoCompetenciaID = QStringLiteral("id_trimestre");
    QString FCampoCNPJ = QStringLiteral("CNPJ");
    QString FCampoNome = QStringLiteral("Nome");
};

}  // namespace vela
