/*
 * Reads and writes the options row, keeping passwords in clear text in the model and protected in
 * the table. Get opens each password after loading and Save protects it again on a copy, so the
 * model a caller holds is never altered by saving. The mail and proxy settings are built from Get,
 * while single flags and the threshold are fetched by their own short queries. Those queries
 * address the row by OPCAOID 1, or by the registration it names in the case of SubtrairTotal.
 */
#include "db/OpcaoDAL.h"

#include "db/ZNData.h"
#include "framework/ZNString.h"
#include "db/OpcaoBLL.h"

namespace vela {
namespace {

// Appended directly to a statement, hence the leading space. Its two placeholders are filled from
// TChaveRegistro::Parametros().
const QString kWhereRegistro = QStringLiteral(" where ID_Operadora = :pid_operadora and id_trimestre = :pid_trimestre");

}  // namespace

bool TSMTPConfig::Utilizavel() const
{
    return !Usuario.isEmpty() && !Servidor.isEmpty() && !Senha.isEmpty() && Porta != 0;
}

TOpcaoBaseDAL::TOpcaoBaseDAL(TZNConnection *connection, TPasswordProtector protector)
    : FConnection(connection), FProtector(std::move(protector))
{
}

std::optional<TOpcaoModel> TOpcaoBaseDAL::Get() const
{
    TZNQuery query(FConnection);
    query.SetSQL(QStringLiteral("select * from opcao where opcaoid = 1"));
    query.Open();
    if (!query.Next())
        return std::nullopt;
    TOpcaoModel model;
    model.GetValuesFromDataset(query.Raw().record());
    for (const QString &name : TOpcaoModel::PasswordProperties()) {
        const QString stored = model.PropertyValue(name).toString();
        // An empty optional means the value could not be opened. The raw stored text then goes
        // into SenhasIlegiveis and the property is blanked by value_or, so protected text is never
        // mistaken for a usable password and Save can still put it back.
        const std::optional<QString> password = FProtector.Open(stored);
        if (!password)
            model.SenhasIlegiveis.insert(name, stored);
        model.SetPropertyValue(name, password.value_or(QString()));
    }
    return model;
}

void TOpcaoBaseDAL::Save(const TOpcaoModel &model) const
{
    // Protection is applied to a copy because the caller goes on using the clear-text passwords of
    // its own model.
    TOpcaoModel stored = model;
    // The id is forced to 1 whatever the model carries, since Get reads only that row.
    stored.OpcaoID = 1;
    for (const QString &name : TOpcaoModel::PasswordProperties()) {
        const QString password = model.PropertyValue(name).toString();
        // A password this installation cannot open stays as it was until a new one is given.
        stored.SetPropertyValue(name, password.isEmpty() && model.SenhaIlegivel(name)
                                          ? model.SenhasIlegiveis.value(name)
                                          : FProtector.Protect(password, TOpcaoDAL::ColumnChars(name)));
    }
    if (Count() == 0)
        ZNData::InsertEntity(stored, FConnection);
    else
        ZNData::UpdateEntity(stored, FConnection);
}

int TOpcaoBaseDAL::Count() const
{
    return ZNData::Scalar(QStringLiteral("select count(*) from opcao"), {}, FConnection).toInt();
}

// Save passes this limit to Protect for each password. The name is compared without regard to
// case: "SMTPSenha" gives 50, and any other name, known or not, gives 60.
int TOpcaoDAL::ColumnChars(const QString &passwordProperty)
{
    return passwordProperty.compare(QStringLiteral("SMTPSenha"), Qt::CaseInsensitive) == 0 ? 50 : 60;
}

TOpcaoModel TOpcaoDAL::GetOrCreate(const TChaveRegistro &chave) const
{
    if (auto model = Get())
        return *model;
    TOpcaoModel model;
    // Defaults are filled in before saving, and the model returned is this one rather than a fresh
    // read, so its passwords are still in clear text.
    TOpcaoBLL::GetDefaultValues(model, chave);
    Save(model);
    return model;
}

bool TOpcaoDAL::GetSubtrairTotal(const TChaveRegistro &chave) const
{
    if (chave.Vazia())
        return false;
    const QVariant value = ZNData::Scalar(QStringLiteral("select SubtrairTotal from opcao") + kWhereRegistro,
                                          chave.Parametros(), FConnection);
    // The comparison is exact: a null value or a missing row becomes an empty string and reads as
    // false, and so would a lower-case "s".
    return value.toString() == QLatin1String("S");
}

void TOpcaoDAL::SetSubtrairTotal(const TChaveRegistro &chave, bool value) const
{
    // An empty key leaves the table untouched; a key the row does not name matches nothing in the
    // where clause, so nothing is written then either.
    if (chave.Vazia())
        return;
    QVariantMap params = chave.Parametros();
    params.insert(QStringLiteral("psubtrairtotal"), ZNString::FromBoolean(value));
    ZNData::Execute(QStringLiteral("update opcao set SubtrairTotal = :psubtrairtotal") + kWhereRegistro, params,
                    FConnection);
}

bool TOpcaoDAL::GetGerarExpostos() const
{
    const QVariant value =
        ZNData::Scalar(QStringLiteral("select GerarExpostos from opcao where opcaoid = 1"), {}, FConnection);
    return ZNString::ToBoolean(value.toString());
}

int TOpcaoDAL::GetLimiteVariacaoResumo() const
{
    const QVariant value =
        ZNData::Scalar(QStringLiteral("select limite_variacao_resumo from opcao where opcaoid = 1"), {}, FConnection);
    // Null, which also covers a missing row, becomes 0 and so falls out of range below. With the
    // limits 1 to 1000 and the default 50, a stored 0 or 1001 gives 50, while 1 and 1000 are kept.
    const int limite = value.isNull() ? 0 : value.toInt();
    return limite >= 1 && limite <= TOpcaoModel::kLimiteVariacaoMaximo ? limite : TOpcaoModel::kLimiteVariacaoPadrao;
}

TSMTPConfig TOpcaoDAL::GetConfiguracaoSMTP() const
{
    // With no options row the untouched defaults go back: empty strings and port 0, for which
    // Utilizavel() is false.
    TSMTPConfig config;
    const auto model = Get();
    if (!model)
        return config;
    config.Servidor = model->SMTPServidor;
    config.Porta = model->SMTPPorta.value_or(0);
    config.Usuario = model->SMTPUsuario;
    config.Senha = model->SMTPSenha;
    // Senha is empty in this case, so the configuration is not usable; the flag lets a caller tell
    // an unreadable password from one never entered.
    config.SenhaIlegivel = model->SenhaIlegivel(QStringLiteral("SMTPSenha"));
    // Only the exact text "SSL" turns this on; an empty or different connection type leaves it
    // false.
    config.SSL = model->SMTPTipoConexao == QLatin1String("SSL");
    config.Nome = model->SMTPNome;
    config.Email = model->SMTPEmail;
    return config;
}

TProxyConfig TOpcaoDAL::GetConfiguracaoProxy() const
{
    TProxyConfig config;
    const auto model = Get();
    // When the proxy is switched off, the stored server, port and user are held back too, so the
    // caller gets only defaults with Ativo false.
    if (!model || !model->UtilizarProxy)
        return config;
    config.Ativo = true;
    config.Servidor = model->ProxyServidor;
    config.Porta = model->ProxyPorta.value_or(0);
    config.Usuario = model->ProxyUsuario;
    config.Senha = model->ProxySenha;
    return config;
}

}  // namespace vela
