/*
 * Matches a file to a schema entry by extension and returns a pointer into the caller's vector,
 * valid only while that vector is left unchanged.
 */
#include "submission/KRValidaXMLModel.h"

#include <QFileInfo>

namespace vela {

const TKRValidaXMLModel *EscolherSchema(const std::vector<TKRValidaXMLModel> &modelos, const QString &arquivo)
{
    if (modelos.empty())
        return nullptr;
    // Only the last suffix counts: "a.b.xml" gives ".xml".
    const QString extensao = QLatin1Char('.') + QFileInfo(arquivo).suffix();
    for (auto it = modelos.rbegin(); it != modelos.rend(); ++it)
        if (!it->FExtension.isEmpty() && it->FExtension.compare(extensao, Qt::CaseInsensitive) == 0)
            return &*it;
    return &modelos.front();
}

}  // namespace vela
