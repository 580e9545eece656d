// The main window's operator and quarter: opening it, the selection, the navigation tree
// and the screens it docks in the content panel.
#include "app/MainView.h"

#include "totals/ui/RecalculaTotaisProcessaView.h"
#include "backup/KRBackupLib.h"
#include "db/Sessao.h"
#include "db/TipoContratacao.h"
#include "framework/Errors.h"
#include "framework/MarcasInicio.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"
#include "framework/ui/ZNViewRouter.h"
#include "framework/ui/ZNWindows.h"
#include "operators/ui/CompetenciaListView.h"
#include "operators/ui/KRFrmSelOperadoraCompetencia.h"
#include "overview/ui/VisaoGeralView.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vela {

namespace {

TZNApplication &App() { return TZNApplication::GetInstance(); }

QString Shown(QString text) { return text.replace(kLineBreak, QStringLiteral("\n")); }

// A replacement of the selection dialog (tests); empty: the dialog itself.
TMainView::SelecaoHandler &Handler()
{
    // Built on the first call and kept until the program ends; being static, one handler serves
    // all main windows.
    static TMainView::SelecaoHandler handler;
    return handler;
}

// A page of text in the content panel (notices and the home page).
QWidget *Pagina(const QString &objectName, const QString &text, const QPixmap &picture)
{
    // Created without a parent; the callers hand the page to MostrarView, which docks it in the
    // content panel.
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    if (!picture.isNull()) {
        auto *icon = new QLabel(page);
        icon->setPixmap(picture);
        icon->setAlignment(Qt::AlignHCenter);
        layout->addWidget(icon);
    }
    auto *label = new QLabel(Shown(text), page);
    label->setObjectName(QStringLiteral("lblTexto"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    layout->addStretch(1);
    return page;
}

}  // namespace

// An empty handler tests as false in SelecionarTrimestre, which is how the real dialog comes back.
void TMainView::SetSelecaoHandler(SelecaoHandler handler) { Handler() = std::move(handler); }

bool TMainView::SelecionarTrimestre()
{
    TResultadoSelecao result;
    if (Handler()) {
        result = Handler()(this);
    } else {
        const TSelecaoOperadora selecao = TKRFrmSelOperadoraCompetencia::Executar(this);
        result = {selecao.resultado == QDialog::Accepted, selecao.excluiuAtual};
    }
    // The open registration is gone and no other was chosen, so the quarter's commands go off
    // while the data file stays open. With a choice made, the caller sets the state when it opens
    // the new registration.
    if (result.excluiuAtual && !result.ok)
        HabilitarInterface(true, false);
    return result.ok;
}

bool TMainView::AbrirTrimestre()
{
    // Starts from "file open, no quarter". Only AbrirEscolhido switches the quarter on, so each
    // early return below leaves this state in place.
    HabilitarInterface(true, false);
    // The session opens the registration remembered in the options row, or says why not.
    const QString aviso = TSessao::Instance().AbrirLembrado();
    if (!aviso.isEmpty()) {
        ZNWindows::Warning(aviso, App().ProductName(), this);
        if (!SelecionarTrimestre())
            return false;
    }
    return AbrirEscolhido();
}

bool TMainView::AbrirEscolhido()
{
    TSessao &sessao = TSessao::Instance();
    // After AbrirLembrado has succeeded the session is already open and the key is not opened
    // twice. When it is closed, the key is opened here, and a failure returns before the
    // information bar or the tree changes.
    if (!sessao.Aberto() && !sessao.Abrir(sessao.Chave()))
        return false;
    MarcasInicio::Marcar("trimestre");
    PreencherBarraInformacao();
    // Comes before the tree selection below, because MostrarPaginaInicial chooses its page by
    // FTrimestreAberto.
    HabilitarInterface(true, true);
    // The totals are recalculated before the first page is built, so that page reads the new
    // values.
    TRecalculaTotaisProcessaView::Executar(this);
    MarcasInicio::Marcar("recalculo");
    if (FTreeView->topLevelItemCount() > 0) {
        // Selecting the item that is already current emits no change signal, so its page would
        // keep the former quarter's data. In that case the page is built by a direct call.
        if (FTreeView->currentItem() == FTreeView->topLevelItem(0))
            ControlarTreeview();
        else
            FTreeView->setCurrentItem(FTreeView->topLevelItem(0));
    }
    // The backup settings have a try block of their own: an error here is shown, but the quarter
    // is already open and the method still returns true.
    try {
        TKRBackupLib backup(sessao.Chave().operadora);
        if (!backup.ExisteConfiguracao())
            backup.CriarConfiguracao();
    } catch (const std::exception &error) {
        MostrarErro(error);
    }
    return true;
}

void TMainView::PreencherBarraInformacao()
{
    const TSessao &sessao = TSessao::Instance();
    FlblRegistroANS->setText(ZNString::FormatMaskText(sessao.Chave().operadora, QStringLiteral("#####-#;0; ")));
    FlblTrimestre->setText(ZNString::FormatMask(sessao.Chave().trimestre, TFormatMask::fmTrimestre));
    FlblCNPJ->setText(ZNString::FormatMask(sessao.Dados().cnpj, TFormatMask::fmCNPJ));
    FlblApontamento->setText(sessao.Dados().tipoApontamento);
    FlblNomeOperadora->setText(sessao.Dados().nome);
    // setText leaves the cursor at the end, which would scroll a long name to its last letters;
    // position 0 shows its beginning.
    FlblNomeOperadora->setCursorPosition(0);
}

void TMainView::acSelecionarPeriodoExecute()
{
    // The dialog has made its choice the session's key: open it, without re-reading it.
    if (SelecionarTrimestre()) {
        // Drops to "no quarter" first, so if AbrirEscolhido cannot open the choice, the interface
        // does not go on offering the former quarter.
        HabilitarInterface(true, false);
        AbrirEscolhido();
    }
}

bool TMainView::MarcouContratacao(const QString &contratacao)
{
    return FControllerMain->MarcouContratacao(contratacao);
}

bool TMainView::SelecionarNo(const QString &text)
{
    // MatchFixedString ignores case and MatchRecursive includes the child nodes, so "operadora e
    // trimestre" finds "Operadora e Trimestre" at any depth. With several matches the first one
    // wins.
    const QList<QTreeWidgetItem *> found = FTreeView->findItems(text, Qt::MatchFixedString | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    // As in AbrirEscolhido, the current item gives no signal when selected again, so its screen is
    // rebuilt directly.
    if (FTreeView->currentItem() == found.first())
        ControlarTreeview();
    else
        FTreeView->setCurrentItem(found.first());
    return true;
}

void TMainView::MostrarView(QWidget *view)
{
    // FCurrentView is a QPointer and turns null if the view was destroyed elsewhere. The old view
    // is hidden at once but deleted later, because the call may come from one of its own signals
    // and its code would still be running.
    if (FCurrentView) {
        QWidget *old = FCurrentView;
        old->hide();
        old->deleteLater();
    }
    TZNViewRouter::Dock(view, FPform);
    FCurrentView = view;
}

void TMainView::MostrarPaginaAviso(const QString &text)
{
    MostrarView(Pagina(QStringLiteral("PaginaAviso"), text,
                       style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48)));
}

void TMainView::MostrarPaginaInicial()
{
    const QString overview = QStringLiteral("TVisaoGeralView");
    // Without an open quarter, or without the overview registered, a plain page with the product's
    // name and version takes its place.
    if (!FTrimestreAberto || !TZNViewRouter::IsRegistered(overview)) {
        MostrarView(Pagina(QStringLiteral("PaginaInicial"),
                           App().ProductName() + QStringLiteral("\r\nVersão ") + App().ProductVersion(), QPixmap()));
        return;
    }
    QWidget *view = TZNViewRouter::Create(overview, FPform);
    if (auto *visao = qobject_cast<TVisaoGeralView *>(view)) {
        // The page's next-step link runs the command, which reads the page again when it ends.
        connect(visao, &TVisaoGeralView::ComandoSolicitado, this, [this](const QString &acao) {
            // The link names a command by its action name; an unknown or disabled one is ignored.
            if (QAction *action = Action(acao); action && action->isEnabled())
                action->trigger();
        });
    }
    MostrarView(view);
}

void TMainView::ControlarTreeview()
{
    QTreeWidgetItem *node = FTreeView->currentItem();
    if (!node)
        return;
    // A node without text stands for the home page. Its replacement text fills the header, and the
    // comparisons below use the upper-case form so that the tree's spelling does not matter.
    const QString text = node->text(0).isEmpty() ? QStringLiteral("Página Inicial") : node->text(0);
    const QString upper = text.toUpper();
    FHeaderText->setText(QLatin1Char(' ') + text);
    FHeaderPicture->setPixmap(node->icon(0).pixmap(16, 16));
    try {
        if (upper == QStringLiteral("OPERADORA E TRIMESTRE")) {
            QWidget *view = TZNViewRouter::Create(QStringLiteral("TCompetenciaListView"), FPform);
            // The information bar shows the registration as stored, also after the editor.
            if (auto *lista = qobject_cast<TCompetenciaListView *>(view))
                connect(lista, &TCompetenciaListView::Alterado, this, [this] {
                    // Runs through Executar because the signal arrives after ControlarTreeview has
                    // returned, when its catch no longer applies. Recarregar comes first, as the
                    // bar is filled from the session's data.
                    Executar([this] {
                        TSessao::Instance().Recarregar();
                        PreencherBarraInformacao();
                    });
                });
            MostrarView(view);
        } else if (const int tipo = TipoContratacao::CodigoDoTexto(upper); tipo != 0 && node->parent() != nullptr) {
            // Reached only by a child node whose text gives a code other than 0; the same text on
            // a top-level node leads to the home page. A type not marked for the quarter gets a
            // notice instead of its list.
            if (!MarcouContratacao(upper)) {
                MostrarPaginaAviso(QStringLiteral("O Tipo de Contratação \"") + text +
                                   QStringLiteral("\" não está disponível, pois não foi parametrizado ") + kLineBreak +
                                   kLineBreak +
                                   QStringLiteral("para receber lançamentos neste Trimestre de Reconhecimento.") +
                                   kLineBreak + kLineBreak +
                                   QStringLiteral("Você pode habilitá-la para lançamentos em Cadastral / Operadora e "
                                                  "Trimestre."));
                return;
            }
            MostrarListaLancamentos(tipo, text);
        } else {
            MostrarPaginaInicial();
        }
    } catch (const std::exception &error) {
        MostrarErro(error);
    }
}

void TMainView::MostrarListaLancamentos(int tipo, const QString &text)
{
    const QString name = QStringLiteral("TLancamentoListView");
    if (!TZNViewRouter::IsRegistered(name)) {
        // Until the entry list exists, the contract type's page says so.
        auto *page = Pagina(QStringLiteral("PaginaLancamentos"),
                            QStringLiteral("Lançamentos de \"") + text + QStringLiteral("\"."), QPixmap());
        // Carries the type as the real list does, so it can be read from the current view in both
        // cases.
        page->setProperty("tipoContratacao", tipo);
        MostrarView(page);
        return;
    }
    QWidget *view = TZNViewRouter::Create(name, FPform);
    // The list learns its contract type before it is shown.
    view->setProperty("tipoContratacao", tipo);
    // The method is looked up by its signature at run time, so the window needs no header of the
    // list's class. indexOfMethod gives -1 for a view without it, which then has only the property
    // to go by.
    if (view->metaObject()->indexOfMethod("SetTipoContratacao(int)") >= 0)
        QMetaObject::invokeMethod(view, "SetTipoContratacao", Q_ARG(int, tipo));
    MostrarView(view);
}

void TMainView::RefreshItemGrid()
{
    // Views that declare no invokable Atualizar() are left as they are, and so is an empty panel.
    if (FCurrentView && FCurrentView->metaObject()->indexOfMethod("Atualizar()") >= 0)
        QMetaObject::invokeMethod(FCurrentView, "Atualizar");
}

void TMainView::acAllExecute()
{
    // sender() is set only while a signal is being delivered, so a direct call finds no action and
    // does nothing.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    // A screen may have changed the quarter however it was closed (a validation is recorded
    // before its window's Fechar): the page or list behind it reads the quarter again.
    Executar([&] {
        // The action's object name decides which screen opens, so renaming an action also changes
        // this lookup.
        TZNViewRouter::New()->ShowModal(TZNViewRouter::ViewNameForAction(action->objectName()), this);
        RefreshItemGrid();
    });
}

void TMainView::acRecalcularTotaisExecute()
{
    // The message appears only when the dialog was accepted, but the view is refreshed either way.
    if (TZNViewRouter::New()->ShowModal(QStringLiteral("TRecalculaTotaisView"), this) == QDialog::Accepted)
        ZNWindows::Information(QStringLiteral("O Recálculo dos Totais foi concluído com sucesso."),
                               QStringLiteral("Concluído"), this);
    RefreshItemGrid();
}

void TMainView::acImportaDadosExecute()
{
    TZNViewRouter::New()->ShowModal(QStringLiteral("TImportaMovimentoView"), this);
    RefreshItemGrid();
}

void TMainView::acBackupExecute(bool restaurar, const QString &arquivo)
{
    // Three cases: false makes a backup and ignores the file name; true alone opens the restore
    // without a file; true with a path, as AbrirArquivoExterno calls it, starts the restore with
    // that file.
    const int result = !restaurar          ? FControllerMain->ViewBackupFazer()
                       : arquivo.isEmpty() ? FControllerMain->ViewBackupRestaurar()
                                           : FControllerMain->ViewBackupRestaurar(arquivo);
    // The copy closes the data file and the session; a failed one reopens only the file.
    if (result == QDialog::Accepted || !TSessao::Instance().Aberto())
        ReabrirBancoDados();
}

}  // namespace vela
