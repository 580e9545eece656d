/*
 * Fills a new options row, checks it before saving or before a mail test, and words the warnings
 * about passwords that can't be read here. The checks run to the end and gather their errors in a
 * TZNAlertList instead of stopping at the first, and they leave the model unchanged.
 * GetDefaultValues and DesabilitarSMTP are the two methods that write to the model they are given.
 */
#include "db/OpcaoBLL.h"

#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"

#include <QFileInfo>

namespace vela {
namespace {

// Zero counts as not filled in, the same as no value.
bool PortaVazia(const std::optional<int> &porta) { return !porta || *porta == 0; }

constexpr int kPortaMaxima = 65535;

// An absent port isn't out of range, and neither is 0: -1 and 65536 fail, while 0 and 65535 pass.
// Missing ports are left to PortaVazia, so one port doesn't get both errors.
bool PortaForaDaFaixa(const std::optional<int> &porta) { return porta && (*porta < 0 || *porta > kPortaMaxima); }

void VerificarPorta(TZNAlertList &alerts, const QString &nome, const std::optional<int> &porta)
{
    // Reading *porta below relies on this test being true only when a value is present.
    if (PortaForaDaFaixa(porta))
        alerts.AddError(nome + QStringLiteral(" deve ser um número de 0 a %1.").arg(kPortaMaxima) + kLineBreak +
                        QStringLiteral("Informado: ") + QString::number(*porta));
}

}  // namespace

// Sets just these fields; anything else in `model` keeps the value it came with.
void TOpcaoBLL::GetDefaultValues(TOpcaoModel &model, const TChaveRegistro &chave)
{
    model.Id_Operadora = chave.operadora;
    model.Id_Trimestre = chave.trimestre;
    model.Pasta_Xml = TZNApplication::StartupPath(false);
    model.Enviar_XML_Sem_Validar = false;
    model.UtilizarProxy = false;
    model.HabilitarSMTP = false;
    model.Limite_Variacao_Resumo = TOpcaoModel::kLimiteVariacaoPadrao;
    model.OpcaoID = 1;
}

TZNAlertList TOpcaoBLL::Verificar(const TOpcaoModel &model)
{
    TZNAlertList alerts;
    // The port ranges are checked even with proxy and mail turned off, so a bad number can't be
    // stored unnoticed. With the proxy on, 70000 gives the range error alone and 0 gives the "not
    // informed" error alone.
    VerificarPorta(alerts, QStringLiteral("A porta do servidor Proxy"), model.ProxyPorta);
    VerificarPorta(alerts, QStringLiteral("A Porta SMTP"), model.SMTPPorta);
    if (model.UtilizarProxy) {
        if (ZNString::Empty(model.ProxyServidor))
            alerts.AddError(QStringLiteral("O servidor Proxy não foi informado."));
        if (PortaVazia(model.ProxyPorta))
            alerts.AddError(QStringLiteral("A porta do servidor Proxy não foi informada."));
    }
    if (model.HabilitarSMTP) {
        if (ZNString::Empty(model.SMTPServidor))
            alerts.AddError(QStringLiteral("O servidor SMTP não foi informado."));
        if (PortaVazia(model.SMTPPorta))
            alerts.AddError(QStringLiteral("A Porta SMTP não foi informada."));
        // A password kept from another user or computer is there, only not readable here.
        if (model.SMTPSenha.isEmpty() && !model.SenhaIlegivel(QStringLiteral("SMTPSenha")))
            alerts.AddError(QStringLiteral("A Senha do SMTP não foi informada."));
        if (ZNString::Empty(model.SMTPUsuario))
            alerts.AddError(QStringLiteral("O usuário SMTP não foi informado."));
    }
    // The comparison reads the sibling product's data file, so a file must exist there.
    if (!model.Pasta_DIOPS_Confronto_Dados.isEmpty() && !QFileInfo(model.Pasta_DIOPS_Confronto_Dados).isFile())
        alerts.AddError(QStringLiteral("A pasta informada não existe") + kLineBreak + QStringLiteral("Informado: ") +
                        model.Pasta_DIOPS_Confronto_Dados);
    // An empty folder is accepted; a path that is filled in must be an existing directory.
    if (!model.Pasta_Xml.isEmpty() && !QFileInfo(model.Pasta_Xml).isDir())
        alerts.AddError(QStringLiteral("A pasta informada para o armazenamento do XML gerado não existe") + kLineBreak +
                        QStringLiteral("Informado: ") + model.Pasta_Xml);
    // Both ends are allowed: 1 and kLimiteVariacaoMaximo pass, 0 fails.
    if (model.Limite_Variacao_Resumo < 1 || model.Limite_Variacao_Resumo > TOpcaoModel::kLimiteVariacaoMaximo)
        alerts.AddError(QStringLiteral("O limite de variação da visão geral deve ser de 1 a %1 %.")
                            .arg(TOpcaoModel::kLimiteVariacaoMaximo) +
                        kLineBreak + QStringLiteral("Informado: ") + QString::number(model.Limite_Variacao_Resumo));
    return alerts;
}

// Stricter than Verificar about the password: one marked unreadable is no excuse for an empty
// field here, since a test needs the password itself. It also asks for a connection type and
// ignores the HabilitarSMTP flag.
TZNAlertList TOpcaoBLL::VerificarTesteSMTP(const TOpcaoModel &model)
{
    TZNAlertList alerts;
    if (ZNString::Empty(model.SMTPServidor))
        alerts.AddError(QStringLiteral("Informe o servidor"));
    if (PortaVazia(model.SMTPPorta))
        alerts.AddError(QStringLiteral("Informe a porta"));
    if (ZNString::Empty(model.SMTPUsuario))
        alerts.AddError(QStringLiteral("Informe o usuário"));
    if (model.SMTPSenha.isEmpty())
        alerts.AddError(QStringLiteral("Informe a senha"));
    // "Nenhum" counts as no choice, just like an empty or blank text.
    const QString tipo = model.SMTPTipoConexao.trimmed();
    if (tipo.isEmpty() || ZNString::Equals(tipo, QStringLiteral("Nenhum")))
        alerts.AddError(QStringLiteral("Informe o tipo de conexão"));
    return alerts;
}

void TOpcaoBLL::DesabilitarSMTP(TOpcaoModel &model)
{
    model.HabilitarSMTP = false;
    model.SMTPServidor.clear();
    model.SMTPPorta.reset();
    model.SMTPUsuario.clear();
    model.SMTPSenha.clear();
    // The unreadable mark goes with the password; left behind, it would still describe a password
    // that has been cleared.
    model.SenhasIlegiveis.remove(QStringLiteral("SMTPSenha"));
    model.SMTPTipoConexao.clear();
    model.SMTPNome.clear();
    model.SMTPEmail.clear();
}

// Names are compared without regard to case, and any name other than the SMTP and proxy ones gets
// the ANS wording.
QString TOpcaoBLL::MensagemSenhaIlegivel(const QString &property)
{
    QString qual = QStringLiteral("da ANS");
    if (property.compare(QStringLiteral("SMTPSenha"), Qt::CaseInsensitive) == 0)
        qual = QStringLiteral("do servidor SMTP");
    else if (property.compare(QStringLiteral("ProxySenha"), Qt::CaseInsensitive) == 0)
        qual = QStringLiteral("do servidor Proxy");
    return QStringLiteral("A senha ") + qual +
           QStringLiteral(" foi gravada por outro usuário ou computador; informe-a novamente.");
}

// Messages follow the order of PasswordProperties(); the list is empty when each password could be
// read.
QStringList TOpcaoBLL::AvisosSenhas(const TOpcaoModel &model)
{
    QStringList avisos;
    for (const QString &property : TOpcaoModel::PasswordProperties()) {
        if (model.SenhaIlegivel(property))
            avisos << MensagemSenhaIlegivel(property);
    }
    return avisos;
}

}  // namespace vela
