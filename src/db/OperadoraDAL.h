#pragma once
// Data access of the OPERADORA table: the table's reads and writes (base) and the
// hand-written checks of a registration.
#include "db/OperadoraModel.h"

#include <optional>
#include <vector>

namespace vela {

class TZNConnection;

class TOperadoraBaseDAL {
public:
    explicit TOperadoraBaseDAL(TZNConnection *connection = nullptr) : FConnection(connection) {}
    virtual ~TOperadoraBaseDAL() = default;

    // The registration of an operator in a quarter, if there is one.
    std::optional<TOperadoraModel> Get(const QString &idOperadora, const QString &idTrimestre) const;
    void Insert(const TOperadoraModel &model) const;
    // Writes the row of the model's key; returns false when there is no such row.
    bool Update(const TOperadoraModel &model) const;
    bool Delete(const QString &idOperadora, const QString &idTrimestre) const;

protected:
    std::vector<TOperadoraModel> Select(const QString &sql, const QVariantMap &params) const;
    TZNConnection *FConnection;
};

class TOperadoraDAL : public TOperadoraBaseDAL {
public:
    using TOperadoraBaseDAL::TOperadoraBaseDAL;

    // Every registration of an operator, oldest quarter first.
    std::vector<TOperadoraModel> ListarPorOperadora(const QString &idOperadora) const;
    // True when the operator is already registered in the quarter.
    bool OperadoraIDeTrimestreJaExistem(const QString &idOperadora, const QString &idTrimestre) const;
    // True when any operator (this one included) already uses the CNPJ in the quarter.
    bool CNPJeTrimestreJaExistem(const QString &cnpj, const QString &idTrimestre) const;
};

}  // namespace vela
