#pragma once
// One schema the file check window offers: where it is, its namespace, the file extension it
// applies to (with the dot) and the text added to the names of files of that extension.
#include <QString>
#include <vector>

namespace vela {

struct TKRValidaXMLModel {
    QString FXSD;
    QString FSchema;
    QString FExtension;
    QString FComplement;
};

// The schema for a file: the last model whose extension is the file's (ignoring case), else
// the first one; null when there is none.
const TKRValidaXMLModel *EscolherSchema(const std::vector<TKRValidaXMLModel> &modelos, const QString &arquivo);

}  // namespace vela
