// The main window's data-file operations: first activation, new, open, close, save as, exit.
#include "app/MainView.h"

#include "app/ArquivoExterno.h"
#include "app/LoginServidorView.h"

#include "db/ArquivosRecentes.h"
#include "db/BancoServidor.h"
#include "db/CredencialServidor.h"
#include "db/ErroMotor.h"
#include "db/DBConnection.h"
#include "framework/AppPaths.h"
#include "framework/Errors.h"
#include "framework/MarcasInicio.h"
#include "db/KRAppInfo.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNThemes.h"
#include "framework/ui/ZNWindows.h"
#include "db/Sessao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

namespace vela {

namespace {

TZNApplication &App() { return TZNApplication::GetInstance(); }

QString NomeBancoDados() { return TSessao::Instance().NomeBancoDados(); }

// The path lives in the session, not in the window. The callers here set it first and then create
// or open whatever file the session names.
void SetNomeBancoDados(const QString &path) { TSessao::Instance().DefinirBancoDados(path); }

QString Aspas(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

}  // namespace

void TMainView::SetArguments(const QStringList &arguments)
{
    FArguments = arguments;
    // An empty list is a valid command line, so a flag of its own tells "set to nothing" from
    // "never set"; without it FormActivate could not know when to fall back to QCoreApplication.
    FArgumentosDados = true;
}

void TMainView::FormActivate()
{
    if (lJaAtiva)
        return;
    HabilitarInterface(false, false);
    FecharArquivo();
    // Set before the work below, whose dialogs run their own event loops: a call that arrives
    // meanwhile returns at the check above. An opening that fails is not tried again by a later
    // activation either.
    lJaAtiva = true;
    try {
        // QCoreApplication's list starts with the program name, which mid(1) drops, so both
        // sources have the same shape.
        QStringList arguments = FArgumentosDados ? FArguments : QCoreApplication::arguments().mid(1);
        FArquivoExterno = SepararArquivoExterno(arguments);
        FKRMain.LerINI(arguments);
        // The window keeps the answers of this first reading. LerINI may run again below, and
        // neither flag is copied a second time.
        FPrimeiroAcesso = FKRMain.FPrimeiroAcesso;
        FBancoValido = !FKRMain.FHasError;
        QString path = NomeBancoDados();
        // A data file on a server is not looked for here: the server says whether it opens.
        const bool server = EhCaminhoServidor(path);
        // Creates a file only when all three hold: first access, a local path and nothing there
        // yet. The settings are saved and read again afterwards, and the path is taken anew
        // because that reading may have set it. If no file results, the last branch below warns
        // and offers the open dialog.
        if (FPrimeiroAcesso && !server && !QFileInfo::exists(path)) {
            CriarBancoDados(path);
            FKRMain.SalvarINI();
            FKRMain.LerINI(arguments);
            path = NomeBancoDados();
        }
        if (!FBancoValido) {
            ZNWindows::Warning(FKRMain.FErro, QStringLiteral("Banco de Dados inválido"), this);
        } else if (server || QFileInfo::exists(path)) {
            AbrirBancoDados();
            MarcasInicio::Pronto();
            if (MarcasInicio::SairAoFicarPronto()) {
                // A quit asked before the main loop runs is lost: ask until it ends.
                auto *sair = new QTimer(qApp);
                connect(sair, &QTimer::timeout, qApp, &QCoreApplication::quit);
                sair->start(10);
            }
        } else {
            ZNWindows::Warning(QStringLiteral("O último Banco de Dados utilizado do ") + App().ProductName() +
                                   Aspas(path) + QStringLiteral(" não foi encontrado.") + kLineBreak + kLineBreak +
                                   QStringLiteral("O formulário para informar a localização será aberto "
                                                  "automaticamente."),
                               QStringLiteral("Atenção"), this);
            AbrirArquivo();
        }
    } catch (const std::exception &error) {
        MostrarErro(error);
    }
    if (!FArquivoExterno.isEmpty())
        Executar([this] { AbrirArquivoExterno(std::exchange(FArquivoExterno, QString())); });
}

bool TMainView::CriarBancoDados(const QString &path) { return FKRMain.CriarBancoDados(path); }

void TMainView::FecharArquivo()
{
    // Closes first and disables the interface second, so an exception from the closing leaves the
    // interface state as it was.
    FKRMain.FecharArquivo();
    HabilitarInterface(false, false);
}

bool TMainView::PedirLoginServidor()
{
    // Propose the stored user; never the superuser by default.
    const QString usuario = CredencialServidor().usuario;
    TLoginServidorView view(NomeBancoDados(), usuario == kUsuarioLocal ? QString() : usuario, this);
    if (ZNWindows::ExecModal(view) != QDialog::Accepted)
        return false;
    DefinirCredencialSessao(view.Credencial());
    if (view.Guardar())
        FKRMain.GravarCredencialServidor(view.Credencial().usuario, view.Credencial().senha);
    return true;
}

// Opens the file the session names. There are three outcomes: an exception from the engine goes on
// to the caller, a refusal is explained here and gives false, and an accepted file goes through
// FinalizarAbertura. The previous file is closed before anything else, so cancelling the server
// login leaves no file open.
bool TMainView::AbrirBancoDados()
{
    FecharArquivo();
    // Remembers that the login was typed in during this call. Only such a login is forgotten when
    // the server refuses it; a password already known beforehand stays as it is.
    const bool perguntou = EhCaminhoServidor(NomeBancoDados()) && !SenhaServidorConhecida();
    if (perguntou && !PedirLoginServidor())
        return false;
    bool aceito = false;
    try {
        aceito = FKRMain.AbrirBancoDados();
    } catch (const std::exception &error) {
        // A login the server refused is asked for again on the next opening.
        if (perguntou && ClassificarErroMotor(ErrorMessage(error)) == TTipoErroMotor::LoginRecusado)
            EsquecerCredencialSessao();
        throw;
    }
    // A file can be connected and still be refused, so the status bar names it before the answer
    // is looked at.
    if (FKRMain.Conectado())
        SetStatusPath(NomeBancoDados().toLower());
    if (!aceito) {
        ZNWindows::Warning(FKRMain.RefusalText, FKRMain.RefusalTitle, this);
        return false;
    }
    return FinalizarAbertura();
}

bool TMainView::FinalizarAbertura()
{
    SetStatusPath(NomeBancoDados().toLower());
    // The file opened here is the one the program opens next time.
    FKRMain.SalvarINI();
    // Adicionar has to come before AtualizarRecentes, which builds the menu from the stored list
    // and would otherwise lack this file.
    TArquivosRecentes(FKRMain.GetNomeArquivoIni()).Adicionar(NomeBancoDados());
    AtualizarRecentes();
    ZNThemes::Apply(FKRMain.FTema);
    // The result is left aside on purpose of the return value: when the user cancels the quarter
    // selection, the data file is still open and the opening counts as done.
    AbrirTrimestre();
    return true;
}

bool TMainView::NovoArquivo()
{
    const QString extension = TKRAppDBInfo().FDBDefaultExtension;
    QString path = ZNWindows::GetSaveFileName(
        QStringLiteral("Novo Banco de dados ") + App().ProductName(),
        QDir(AppPaths::DataFolder()).filePath(App().ProductKey() + QLatin1Char('.') + extension),
        App().ProductName() + QStringLiteral("|*.") + extension, this);
    if (path.isEmpty())
        return false;
    // A name typed without a suffix gets the default one, while any other suffix is kept. It
    // happens before the existence check, because the completed name may match a file that the
    // typed one did not.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + extension;
    try {
        if (QFileInfo::exists(path)) {
            if (!ZNWindows::Confirm(QStringLiteral("O arquivo ") + Aspas(path) +
                                        QStringLiteral(" já existe. Substitui ?"),
                                    QStringLiteral("Arquivo já existe"), QMessageBox::No, this))
                return false;
            // The file to be replaced may be the one now open, so it is closed before the removal.
            // Answering No returns earlier and keeps the current file open.
            FecharArquivo();
            if (!QFile::remove(path)) {
                ZNWindows::Error(QStringLiteral("Não foi possível excluir o arquivo ") + path + kLineBreak +
                                     QStringLiteral(" , verifique se o mesmo não está em uso."),
                                 QStringLiteral("Erro"), this);
                return false;
            }
        }
        SetNomeBancoDados(QFileInfo(path).absoluteFilePath());
    } catch (const std::exception &error) {
        ZNWindows::Warning(ErrorMessage(error), QStringLiteral("Erro"), this);
        return false;
    }
    if (CriarBancoDados(NomeBancoDados()) && AbrirBancoDados()) {
        FKRMain.SalvarINI();
        return true;
    }
    return false;
}

bool TMainView::AbrirArquivo()
{
    const QString path = ZNWindows::GetOpenFileName(QStringLiteral("Abrir"), AppPaths::DataFolder(),
                                                    TKRAppInfo().GetFilterDBDialog(), this);
    if (path.isEmpty())
        return false;
    return AbrirCaminho(path);
}

bool TMainView::AbrirCaminho(const QString &path)
{
    // A server path is passed on untouched, since QFileInfo would take it for a local name and put
    // the working folder in front of it.
    SetNomeBancoDados(EhCaminhoServidor(path) ? path : QFileInfo(path).absoluteFilePath());
    return AbrirBancoDados();
}

void TMainView::SalvarComo()
{
    const QFileInfo atual(NomeBancoDados());
    const QString path = ZNWindows::GetSaveFileName(
        QStringLiteral("Salvar Como"), atual.absolutePath(),
        App().ProductName() + QStringLiteral("|*.") + atual.suffix() + QStringLiteral("|Todos Arquivos|*.*"), this);
    if (path.isEmpty())
        return;
    FKRMain.SalvarComo(path);
    FinalizarAbertura();
}

bool TMainView::Sair()
{
    // The reminder runs only with a connection, and its false means that the user stays. Without a
    // connection the check is skipped and the closing goes straight on.
    if (FKRMain.Conectado() && !FControllerMain->VerificarBackupAutomatico()) {
        // A backup tried from the reminder closed the session: staying, the user gets it back.
        if (!TSessao::Instance().Aberto())
            ReabrirBancoDados();
        return false;
    }
    FecharArquivo();
    return true;
}

void TMainView::acSairExecute()
{
    try {
        if (!Sair())
            return;
    } catch (const std::exception &error) {
        MostrarErro(error);
        return;
    }
    // Set before close(), which calls closeEvent at once, so the flag is already true there. A
    // cancelled or failed Sair() returns earlier and leaves it unset.
    FSaindo = true;
    close();
}

void TMainView::ReabrirBancoDados()
{
    QString no;
    // The node's text is noted before the reopening, because AbrirEscolhido moves the tree to its
    // first item. SelecionarNo then looks the text up and brings the former screen back.
    if (FTreeView->currentItem())
        no = FTreeView->currentItem()->text(0);
    if (AbrirBancoDados() && !no.isEmpty())
        SelecionarNo(no);
}

}  // namespace vela
