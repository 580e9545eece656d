/*
 * Runs the tool screens as modal dialogs over one owner widget and passes their dialog results
 * back to the caller. Screens that need no preparation go straight to the view router by class
 * name; the restore wizard and the XML check are created here first, so that a file can be put
 * into them before they run. The backup reminder and the contract-type rule both start from the
 * session's key, so they answer for the registration selected there.
 */
#include "app/ControllerMain.h"

#include "backup/KRBackupLib.h"
#include "backup/ui/KRFrmBackupRestaurar.h"
#include "db/DBConnection.h"
#include "db/DatabaseUpdate.h"
#include "db/Sessao.h"
#include "db/ZNData.h"
#include "framework/ZNApplication.h"
#include "framework/ui/AbrirNoSistema.h"
#include "framework/ui/ZNViewRouter.h"
#include "framework/ui/ZNWindows.h"
#include "sip/KRLib.h"
#include "submission/ui/KRFrmValidaXML.h"

#include <QDialog>
#include <memory>

namespace vela {

namespace {

TZNApplication &App() { return TZNApplication::GetInstance(); }

QUrl Endereco(const char *variable, const QString &page)
{
    // A configured address wins and is used whole, without the page appended; a variable that
    // exists but is blank falls through to the company address.
    if (App().HasVar(QString::fromLatin1(variable))) {
        const QString configured = App().GetVar(QString::fromLatin1(variable)).toString().trimmed();
        if (!configured.isEmpty())
            return QUrl(configured);
    }
    QString base = App().CompanyURL();
    if (base.isEmpty())
        return QUrl();
    // Keeps base and page apart: a base ending in "/" is left alone, otherwise one is added before
    // the page name.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + page);
}

}  // namespace

TControllerMain::TControllerMain(QWidget *owner) : FOwner(owner) {}

int TControllerMain::Modal(const QString &className) { return TZNViewRouter::New()->ShowModal(className, FOwner); }

int TControllerMain::ViewExcluirMovimento() { return Modal(QStringLiteral("TExcluiMovimentoView")); }
int TControllerMain::ViewGeraEnviaXML() { return Modal(QStringLiteral("TGeraXmlView")); }
int TControllerMain::ViewValidarDados() { return Modal(QStringLiteral("TValidaMovimentoView")); }
int TControllerMain::ViewManutencaoDB() { return Modal(QStringLiteral("TKRFrmManutencaoDB")); }
int TControllerMain::ViewBackupFazer() { return Modal(QStringLiteral("TKRFrmBackupFazer")); }
int TControllerMain::ViewBackupRestaurar() { return Modal(QStringLiteral("TKRFrmBackupRestaurar")); }
int TControllerMain::ViewBackupRestaurar(const QString &arquivo)
{
    return Modal(QStringLiteral("TKRFrmBackupRestaurar"), [&](QWidget *view) {
        if (auto *wizard = qobject_cast<TKRFrmBackupRestaurar *>(view))
            wizard->SetArquivo(arquivo);
    });
}

int TControllerMain::ViewValidarArquivoXML(const QString &arquivo)
{
    return Modal(QStringLiteral("TKRFrmValidaXML"), [&](QWidget *view) {
        auto *dialog = qobject_cast<TKRFrmValidaXML *>(view);
        if (dialog && !arquivo.isEmpty())
            dialog->AddArquivo(arquivo);
    });
}

int TControllerMain::Modal(const QString &className, const std::function<void(QWidget *)> &preparar)
{
    std::unique_ptr<QWidget> view(TZNViewRouter::Create(className, FOwner));
    // The unique_ptr owns the view; with WA_DeleteOnClose set, Qt would delete it on closing and
    // the pointer would delete it again.
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    preparar(view.get());
    auto *dialog = qobject_cast<QDialog *>(view.get());
    // A class that is not a QDialog cannot be run modally: the view is destroyed on return and the
    // caller sees a cancelled dialog.
    if (!dialog)
        return QDialog::Rejected;
    // Swaps just the window-type bits for Qt::Dialog and keeps the other flags, so a screen made
    // as a child widget still opens as a window of its own.
    dialog->setWindowFlags((dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    return ZNWindows::ExecModal(*dialog);
}

int TControllerMain::ViewBackupConfigurar() { return Modal(QStringLiteral("TKRFrmBackupConfig")); }

bool TControllerMain::VerificarBackupAutomatico()
{
    // Without the reminder window there is nothing to ask: never keep the user from leaving.
    if (!TZNViewRouter::IsRegistered(QStringLiteral("TKRFrmBackupConfirma")))
        return true;
    bool due = false;
    try {
        TKRBackupLib lib(TSessao::Instance().Chave().operadora);
        due = lib.VerificarDTBackupAutomatico();
    } catch (const std::exception &) {
        // A check that fails counts as not due, so the error does not hold up the exit.
        return true;
    }
    if (!due)
        return true;
    return Modal(QStringLiteral("TKRFrmBackupConfirma")) == QDialog::Accepted;
}

void TControllerMain::ViewSobre()
{
    ZNWindows::Information(App().ProductName() + QStringLiteral("\r\n\r\nVersão: ") + App().ProductVersion(),
                           QStringLiteral("Sobre o ") + App().ProductName(), FOwner);
}

QUrl TControllerMain::EnderecoFaleConosco() { return Endereco("ContactURL", QStringLiteral("contato")); }

void TControllerMain::ViewFaleConosco()
{
    const QUrl url = EnderecoFaleConosco();
    if (url.isValid() && !TZNDialogSeam::Installed())
        AbrirNoSistema(url);
}

void TControllerMain::DatabaseUpdate() { TDatabaseUpdate().Execute(*TZNDBConnection::GetInstance().GetConnection()); }

bool TControllerMain::MarcouContratacao(const QString &contratacao, bool individualFamiliar, bool coletivoEmpresarial,
                                        bool coletivoPorAdesao)
{
    const QString texto = contratacao.toUpper();
    // Starts at true, so a text naming no known type passes, and several named types must all be
    // marked: "EMPRESARIAL E ADESÃO" with true and false gives true && false = false.
    bool result = true;
    if (texto.contains(QStringLiteral("FAMILIAR")))
        result = individualFamiliar;
    if (texto.contains(QStringLiteral("EMPRESARIAL")))
        result = result && coletivoEmpresarial;
    if (texto.contains(QStringLiteral("ADESÃO")))
        result = result && coletivoPorAdesao;
    return result;
}

bool TControllerMain::MarcouContratacao(const QString &contratacao) const
{
    auto query = ZNData::CreateQuery(QStringList{
        QStringLiteral("select INDIVIDUAL_FAMILIAR, COLETIVO_EMPRESARIAL, COLETIVO_POR_ADESAO from OPERADORA"),
        QStringLiteral("where id_operadora = :pid_operadora and id_trimestre = :pid_trimestre")});
    TKRLib::AtribuiOperadoraTrimestre(*query, TSessao::Instance().Chave());
    query->Open();
    // Without a row the flags stay false, so a text naming a type yields false, while one naming
    // none still yields true.
    bool individual = false, empresarial = false, adesao = false;
    if (query->Next()) {
        individual = query->Value(0).toInt() != 0;
        empresarial = query->Value(1).toInt() != 0;
        adesao = query->Value(2).toInt() != 0;
    }
    return MarcouContratacao(contratacao, individual, empresarial, adesao);
}

}  // namespace vela
