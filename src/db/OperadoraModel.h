/*
 * Holds one operator registration as a plain value whose members are exposed as Qt properties. The
 * entity base class reaches them through the meta-object, table name, key names and object address
 * that the overrides supply, so generic code can load and store a row without knowing this type.
 * Operator and quarter together form the key.
 */
#pragma once
// One OPERADORA row: an operator registered for a quarter of recognition.
#include "db/ChaveRegistro.h"
#include "db/ZNEntityModel.h"

namespace vela {

class TOperadoraModel : public TZNEntityModel {
    Q_GADGET
    Q_PROPERTY(QString Id_Operadora MEMBER Id_Operadora)
    Q_PROPERTY(QString Id_Trimestre MEMBER Id_Trimestre)
    Q_PROPERTY(QString Nome MEMBER Nome)
    Q_PROPERTY(QString CNPJ MEMBER CNPJ)
    Q_PROPERTY(QString Tipo_Plano MEMBER Tipo_Plano)
    Q_PROPERTY(int Quantidade_Beneficiarios MEMBER Quantidade_Beneficiarios)
    Q_PROPERTY(int Nao_Comercializa_Plano MEMBER Nao_Comercializa_Plano)
    Q_PROPERTY(int Individual_Familiar MEMBER Individual_Familiar)
    Q_PROPERTY(int Coletivo_Empresarial MEMBER Coletivo_Empresarial)
    Q_PROPERTY(int Coletivo_Por_Adesao MEMBER Coletivo_Por_Adesao)
    Q_PROPERTY(QString Tipo_Apontamento MEMBER Tipo_Apontamento)
    Q_PROPERTY(QString Individual_Familiar_Segmentacao MEMBER Individual_Familiar_Segmentacao)
    Q_PROPERTY(QString Coletivo_Empresarial_Segmentaca MEMBER Coletivo_Empresarial_Segmentaca)
    Q_PROPERTY(QString Coletivo_Por_Adesao_Segmentacao MEMBER Coletivo_Por_Adesao_Segmentacao)

public:
    // Together with Id_Trimestre this identifies the row, so changing either one makes the model
    // refer to another registration.
    QString Id_Operadora;
    QString Id_Trimestre;
    QString Nome;
    QString CNPJ;
    QString Tipo_Plano;
    int Quantidade_Beneficiarios = 0;
    int Nao_Comercializa_Plano = 0;
    int Individual_Familiar = 0;
    int Coletivo_Empresarial = 0;
    int Coletivo_Por_Adesao = 0;
    QString Tipo_Apontamento;
    QString Individual_Familiar_Segmentacao;
    // The name lacks its final "o"; the property and the field list use the same spelling and must
    // change together.
    QString Coletivo_Empresarial_Segmentaca;
    QString Coletivo_Por_Adesao_Segmentacao;

    // The row's key: the registration it holds.
    TChaveRegistro Chave() const { return {Id_Operadora, Id_Trimestre}; }

    const QMetaObject &EntityMetaObject() const override { return staticMetaObject; }
    QString TableName() const override { return QStringLiteral("Operadora"); }
    // Both parts are needed because the same operator can be registered in several quarters.
    QStringList KeyProperties() const override
    {
        return {QStringLiteral("Id_Operadora"), QStringLiteral("Id_Trimestre")};
    }
    // Returns the address of this derived object, which must go with the staticMetaObject above:
    // properties are read and written at that address.
    const void *Gadget() const override { return this; }
    void *Gadget() override { return this; }

protected:
    void BuildFieldList(TZNFieldList &list) const override;
};

}  // namespace vela
