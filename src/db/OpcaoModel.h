#pragma once
// The options row of a data file (table OPCAO, one row with OPCAOID 1). Properties are
// named after the columns so that the row copies by name; flags are booleans ("S"/"N").
// Ports are empty until set. Passwords are held here in clear text only in memory: the store protects them.
#include "db/ZNEntityModel.h"

#include <QMap>
#include <optional>

namespace vela {

class TOpcaoModel : public TZNEntityModel {
    Q_GADGET
    Q_PROPERTY(QString Id_Trimestre MEMBER Id_Trimestre)
    Q_PROPERTY(QString Id_Operadora MEMBER Id_Operadora)
    Q_PROPERTY(QString SMTPServidor MEMBER SMTPServidor)
    Q_PROPERTY(std::optional<int> SMTPPorta MEMBER SMTPPorta)
    Q_PROPERTY(QString SMTPUsuario MEMBER SMTPUsuario)
    Q_PROPERTY(QString SMTPSenha MEMBER SMTPSenha)
    Q_PROPERTY(bool UtilizarProxy MEMBER UtilizarProxy)
    Q_PROPERTY(QString ProxyServidor MEMBER ProxyServidor)
    Q_PROPERTY(std::optional<int> ProxyPorta MEMBER ProxyPorta)
    Q_PROPERTY(QString ProxyUsuario MEMBER ProxyUsuario)
    Q_PROPERTY(QString ProxySenha MEMBER ProxySenha)
    Q_PROPERTY(QString Pasta_Xml MEMBER Pasta_Xml)
    Q_PROPERTY(QString Senha_ANS MEMBER Senha_ANS)
    Q_PROPERTY(std::optional<int> Cabecalho_Arquivo_Importacao MEMBER Cabecalho_Arquivo_Importacao)
    Q_PROPERTY(bool Enviar_XML_Sem_Validar MEMBER Enviar_XML_Sem_Validar)
    Q_PROPERTY(QString Pasta_DIOPS_Confronto_Dados MEMBER Pasta_DIOPS_Confronto_Dados)
    Q_PROPERTY(QString Tema MEMBER Tema)
    Q_PROPERTY(bool HabilitarSMTP MEMBER HabilitarSMTP)
    Q_PROPERTY(QString SMTPTipoConexao MEMBER SMTPTipoConexao)
    Q_PROPERTY(QString SMTPNome MEMBER SMTPNome)
    Q_PROPERTY(QString SMTPEmail MEMBER SMTPEmail)
    Q_PROPERTY(bool SubtrairTotal MEMBER SubtrairTotal)
    Q_PROPERTY(bool GerarExpostos MEMBER GerarExpostos)
    Q_PROPERTY(bool ValidaXMLGeracao MEMBER ValidaXMLGeracao)
    Q_PROPERTY(int Limite_Variacao_Resumo MEMBER Limite_Variacao_Resumo)
    Q_PROPERTY(int OpcaoID MEMBER OpcaoID)

public:
    QString Id_Trimestre;
    QString Id_Operadora;
    QString SMTPServidor;
    std::optional<int> SMTPPorta;
    QString SMTPUsuario;
    QString SMTPSenha;
    bool UtilizarProxy = false;
    QString ProxyServidor;
    std::optional<int> ProxyPorta;
    QString ProxyUsuario;
    QString ProxySenha;
    QString Pasta_Xml;
    QString Senha_ANS;
    std::optional<int> Cabecalho_Arquivo_Importacao;
    bool Enviar_XML_Sem_Validar = false;
    QString Pasta_DIOPS_Confronto_Dados;
    QString Tema;
    bool HabilitarSMTP = false;
    QString SMTPTipoConexao;
    QString SMTPNome;
    QString SMTPEmail;
    bool SubtrairTotal = false;
    bool GerarExpostos = false;
    bool ValidaXMLGeracao = false;
    // The overview marks an item group whose change against the previous quarter exceeds this
    // percentage (1 to 1000).
    int Limite_Variacao_Resumo = kLimiteVariacaoPadrao;
    int OpcaoID = 1;

    static constexpr int kLimiteVariacaoPadrao = 50;
    static constexpr int kLimiteVariacaoMaximo = 1000;

    const QMetaObject &EntityMetaObject() const override { return staticMetaObject; }
    QString TableName() const override { return QStringLiteral("Opcao"); }
    QStringList KeyProperties() const override { return {QStringLiteral("OpcaoID")}; }
    const void *Gadget() const override { return this; }
    void *Gadget() override { return this; }

    // Passwords stored by another OS user or on another computer, which this installation's
    // key cannot open: their property is empty, and the stored value, kept here by property
    // name, is written back as it was until a new password is given.
    QMap<QString, QString> SenhasIlegiveis;
    // Whether the password property has a stored value kept that way.
    bool SenhaIlegivel(const QString &property) const { return SenhasIlegiveis.contains(property); }

    // The three password properties.
    static QStringList PasswordProperties();

protected:
    void BuildFieldList(TZNFieldList &list) const override;
};

}  // namespace vela
