/*
 * Describes the columns of an operator registration for the entity base class, turning a local
 * table of names and sizes into field entries labelled with the column name.
 */
#include "db/OperadoraModel.h"

namespace vela {

void TOperadoraModel::BuildFieldList(TZNFieldList &list) const
{
    // Maximum lengths of the text columns; integers carry no size.
    const std::pair<const char *, int> sizes[] = {
        {"Id_Operadora", 6},
        {"Id_Trimestre", 6},
        {"Nome", 60},
        {"CNPJ", 14},
        {"Tipo_Plano", 30},
        {"Quantidade_Beneficiarios", 0},
        {"Nao_Comercializa_Plano", 0},
        {"Individual_Familiar", 0},
        {"Coletivo_Empresarial", 0},
        {"Coletivo_Por_Adesao", 0},
        {"Tipo_Apontamento", 20},
        {"Individual_Familiar_Segmentacao", 4},
        {"Coletivo_Empresarial_Segmentaca", 4},
        {"Coletivo_Por_Adesao_Segmentacao", 4},
    };
    for (const auto &[name, size] : sizes) {
        TZNField field;
        field.FieldName = QString::fromLatin1(name);
        // The size also decides the type: "Nome" with 60 becomes a string,
        // "Quantidade_Beneficiarios" with 0 an integer. A text column entered with size 0 would
        // therefore be described as an integer.
        field.DataType = size > 0 ? QMetaType::QString : QMetaType::Int;
        field.Size = size;
        field.DisplayLabel = field.FieldName;
        list.push_back(field);
    }
}

}  // namespace vela
