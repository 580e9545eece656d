/*
 * Runs the reads and writes of operator registrations, each identified by operator and quarter
 * together. Reads that return models pass through Select, which binds the parameters and turns
 * each record into a model; the existence checks only ask for a scalar value. Writes go through
 * ZNData, and the affected row count becomes the result of Update and Delete.
 */
#include "db/OperadoraDAL.h"

#include "db/ZNData.h"

namespace vela {
namespace {

// The placeholder names must stay the same as the keys TChaveRegistro::Parametros() supplies,
// because values are bound by name.
const QString kKeyWhere = QStringLiteral(" where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre");

bool HasRow(const QString &sql, const QVariantMap &params, TZNConnection *connection)
{
    // An invalid variant is taken to mean that the query found no row, so no model is built just
    // to test existence.
    return ZNData::Scalar(sql, params, connection).isValid();
}

}  // namespace

std::vector<TOperadoraModel> TOperadoraBaseDAL::Select(const QString &sql, const QVariantMap &params) const
{
    TZNQuery query(FConnection);
    query.SetSQL(sql);
    query.Bind(params);
    query.Open();
    std::vector<TOperadoraModel> rows;
    while (query.Next()) {
        // A new model for each record keeps values from the previous row from carrying over.
        TOperadoraModel model;
        model.GetValuesFromDataset(query.Raw().record());
        rows.push_back(model);
    }
    return rows;
}

std::optional<TOperadoraModel> TOperadoraBaseDAL::Get(const QString &idOperadora, const QString &idTrimestre) const
{
    auto rows = Select(QStringLiteral("select * from Operadora") + kKeyWhere,
                       TChaveRegistro{idOperadora, idTrimestre}.Parametros());
    // No match is a normal outcome and gives an empty optional, not an error.
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

void TOperadoraBaseDAL::Insert(const TOperadoraModel &model) const { ZNData::InsertEntity(model, FConnection); }

bool TOperadoraBaseDAL::Update(const TOperadoraModel &model) const
{
    return ZNData::UpdateEntity(model, FConnection) > 0;
}

bool TOperadoraBaseDAL::Delete(const QString &idOperadora, const QString &idTrimestre) const
{
    return ZNData::Execute(QStringLiteral("delete from Operadora") + kKeyWhere,
                           TChaveRegistro{idOperadora, idTrimestre}.Parametros(), FConnection) > 0;
}

std::vector<TOperadoraModel> TOperadoraDAL::ListarPorOperadora(const QString &idOperadora) const
{
    return Select(QStringLiteral("select * from operadora where id_operadora = :pid_operadora order by id_trimestre"),
                  {{QStringLiteral("pid_operadora"), idOperadora}});
}

bool TOperadoraDAL::OperadoraIDeTrimestreJaExistem(const QString &idOperadora, const QString &idTrimestre) const
{
    return HasRow(QStringLiteral("select * from Operadora") + kKeyWhere,
                  TChaveRegistro{idOperadora, idTrimestre}.Parametros(), FConnection);
}

bool TOperadoraDAL::CNPJeTrimestreJaExistem(const QString &cnpj, const QString &idTrimestre) const
{
    // The CNPJ is compared as passed in, without removing punctuation, so callers must use the
    // same form as the stored value.
    return HasRow(QStringLiteral("select * from Operadora where id_trimestre = :pid_trimestre and cnpj = :pcnpj"),
                  {{QStringLiteral("pid_trimestre"), idTrimestre}, {QStringLiteral("pcnpj"), cnpj}}, FConnection);
}

}  // namespace vela
