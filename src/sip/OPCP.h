#pragma once
// An operator paired with a quarter: identity of the open registration in messages.
#include <QString>

namespace vela {

class TOPCP {
public:
    const QString &OperadoraCompetenciaID() const { return FOperadoraCompetenciaID; }
    const QString &OperadoraID() const { return FOperadoraID; }
    const QString &CNPJ() const { return FCNPJ; }
    const QString &RazaoSocial() const { return FRazaoSocial; }
    const QString &Competencia() const { return FCompetencia; }
    const QString &TipoCompetencia() const { return FTipoCompetencia; }
    const QString &Lote() const { return FLote; }

    void SetOperadoraCompetenciaID(const QString &value) { FOperadoraCompetenciaID = value; }
    void SetOperadoraID(const QString &value) { FOperadoraID = value; }
    void SetCNPJ(const QString &value) { FCNPJ = value; }
    void SetRazaoSocial(const QString &value) { FRazaoSocial = value; }
    void SetCompetencia(const QString &value) { FCompetencia = value; }
    void SetTipoCompetencia(const QString &value) { FTipoCompetencia = value; }
    void SetLote(const QString &value) { FLote = value; }

    // Operator + quarter + kind (13 characters when all are full).
    void ConstruirOperadoraCompetenciaID();
    // Stores the identifier and splits it by position: 1-6 operator, 7-12 quarter, 13 kind.
    void LoadFromOperadoraCompetenciaID(const QString &OperadoraCompetenciaID);

private:
    QString FOperadoraCompetenciaID;
    QString FOperadoraID;
    QString FCNPJ;
    QString FRazaoSocial;
    QString FCompetencia;
    QString FTipoCompetencia;
    QString FLote;
};

}  // namespace vela
