/*
 * Opens the page of the user guide that matches the screen in front, or the guide's first page
 * when chosen from the menu. An event filter catches F1, the window in front is turned into a page
 * name through a table of class names, and the page's path goes to an installed opener or else to
 * the desktop's browser. Either opener reports its result through a callback, which may come after
 * the call has returned, and a failure is shown to the user with the path of the page.
 */
#include "app/AjudaLocal.h"

#include "app/MainView.h"
#include "framework/ArquivosHerdados.h"
#include "framework/GuiaLocal.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNViewRouter.h"
#include "framework/ui/ZNWindows.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace vela {

namespace {

// Empty until SetAbridor fills it, and an empty function means the desktop's browser is used. The
// local static is built on first use, so it does not depend on the order of static initialisation.
TAjudaLocal::Abridor &AbridorInstalado()
{
    static TAjudaLocal::Abridor abridor;
    return abridor;
}

// The desktop's browser through xdg-open, with an argument list (no shell). xdg-open ends
// with a non-zero status when it finds no program for the page.
void AbrirNoNavegador(const QString &path, const std::function<void(bool)> &aberto)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Here the callback runs before this function returns; in the other cases it runs later, from
    // the process's signals.
    if (program.isEmpty()) {
        aberto(false);
        return;
    }
    // The process must outlive this call, so the application owns it until one of the handlers
    // below deletes it.
    auto *process = new QProcess(qApp);
    // Only a failed start is handled here, because finished is not emitted after it. A crash is
    // followed by finished, so handling it here too would report the result twice.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, aberto](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            aberto(false);
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, aberto](int code, QProcess::ExitStatus status) {
        aberto(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    // The browser may outlive the program: it must not keep the data file's lock.
    ArquivosHerdados::NaoHerdar();
    process->start(program, {QUrl::fromLocalFile(path).toString()});
}

const QString kTitulo = QStringLiteral("Ajuda do ");

struct TPaginaTela {
    const char *className;
    const char *pagina;
};

// Names are compared exactly, so a renamed screen class needs its entry changed as well. Otherwise
// its help falls back to the owner's page or to the index.
const TPaginaTela kPaginas[] = {
    {"TMainView", "janela-principal.html"},
    {"TVisaoGeralView", "janela-principal.html"},
    {"TCompetenciaListView", "operadora-trimestre.html"},
    {"TCompetenciaEditView", "operadora-trimestre.html"},
    {"TKRFrmSelOperadoraCompetencia", "operadora-trimestre.html"},
    {"TLancamentoListView", "lancamentos.html"},
    {"TLancamentoEditView", "lancamentos.html"},
    {"TDataParaTrimestreView", "lancamentos.html"},
    {"TImportaMovimentoView", "importacao.html"},
    {"TImportaMovimentoConverteView", "importacao.html"},
    {"TImportaMovimentoErroView", "importacao.html"},
    {"TExcluiMovimentoView", "importacao.html"},
    {"TRecalculaTotaisView", "recalculo.html"},
    {"TRecalculaTotaisProcessaView", "recalculo.html"},
    {"TValidaMovimentoView", "validacao.html"},
    {"TValidaMovimentoProcessaView", "validacao.html"},
    {"TGeraXmlView", "arquivo-xml.html"},
    {"TGeraXmlProcessaView", "arquivo-xml.html"},
    {"TKRFrmValidaXML", "arquivo-xml.html"},
    {"TComparaArquivoXMLView", "arquivo-xml.html"},
    {"TRelatorioResumoTrimestreView", "relatorios.html"},
    {"TRelatorioTotaisItemView", "relatorios.html"},
    {"TRelatorioAnaliticoView", "relatorios.html"},
    {"TRelatorioAnaliticoOpcaoView", "relatorios.html"},
    {"TRelatorioSipvsDiopsView", "relatorios.html"},
    {"TZNfrmFastReport", "relatorios.html"},
    {"TOpcaoView", "opcoes.html"},
    {"TKRFrmBackupFazer", "backup.html"},
    {"TKRFrmBackupRestaurar", "backup.html"},
    {"TKRFrmBackupConfig", "backup.html"},
    {"TKRFrmBackupConfirma", "backup.html"},
    {"TKRFrmManutencaoDB", "backup.html"},
};

}  // namespace

void TAjudaLocal::SetAbridor(Abridor abridor) { AbridorInstalado() = std::move(abridor); }

// The main window owns this object. The filter on the application sees the events of all its
// windows, including dialogs created later.
TAjudaLocal::TAjudaLocal(QWidget *janelaPrincipal) : QObject(janelaPrincipal), FJanelaPrincipal(janelaPrincipal)
{
    qApp->installEventFilter(this);
}

TAjudaLocal::~TAjudaLocal() { qApp->removeEventFilter(this); }

QString TAjudaLocal::PaginaDaTela(const QString &className)
{
    for (const TPaginaTela &pagina : kPaginas)
        if (className == QLatin1String(pagina.className))
            return QString::fromLatin1(pagina.pagina);
    return QString();
}

QString TAjudaLocal::PaginaDaJanela(QWidget *frente) const
{
    if (!frente || frente == FJanelaPrincipal) {
        auto *main = qobject_cast<TMainView *>(FJanelaPrincipal);
        // The main window stands for the screen it currently shows; with no current screen it is
        // looked up itself.
        frente = main && main->CurrentView() ? main->CurrentView() : FJanelaPrincipal;
    }
    // A window without a page of its own (a message, a progress panel) takes its owner's. A
    // screen is known by its class or, run inside a plain dialog, by the name it gave that dialog.
    for (QWidget *widget = frente; widget; widget = widget->parentWidget()) {
        // Three names are tried for each widget: its class, its object name, and that name with a
        // T before it. A plain dialog named OpcaoView has no entry under the first two but matches
        // TOpcaoView, which gives opcoes.html.
        const QString name = widget->objectName();
        for (const QString &tela : QStringList{TZNViewRouter::ClassNameOf(widget->metaObject()->className()), name,
                                               QLatin1Char('T') + name}) {
            const QString pagina = PaginaDaTela(tela);
            if (!pagina.isEmpty())
                return pagina;
        }
    }
    return QStringLiteral("index.html");
}

void TAjudaLocal::AbrirInicio() { Abrir(QStringLiteral("index.html")); }

void TAjudaLocal::AbrirDaFrente(QWidget *window)
{
    // A modal window comes first, since it is the one that accepts input; then the active window,
    // and last the main window.
    if (!window)
        window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    if (!window)
        window = FJanelaPrincipal;
    Abrir(PaginaDaJanela(window));
}

void TAjudaLocal::Abrir(const QString &pagina)
{
    const QString product = TZNApplication::GetInstance().ProductName();
    const QString path = GuiaLocal::Pagina(pagina);
    if (path.isEmpty()) {
        ZNWindows::Warning(QStringLiteral("O guia do usuário não foi encontrado.") + QStringLiteral("\r\n\r\n") +
                               QStringLiteral("Ele é instalado com o programa em ") + GuiaLocal::PastaInstalada() +
                               QStringLiteral("."),
                           kTitulo + product);
        return;
    }
    // The result may arrive after the dialog has been closed. The guarded pointer is then null and
    // the warning is shown without an owner, instead of using a deleted window.
    QPointer<QWidget> dono = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : FJanelaPrincipal;
    // Everything is captured by value because the callback can run after this function has ended.
    const auto aberto = [path, product, dono](bool ok) {
        if (ok)
            return;
        ZNWindows::Warning(QStringLiteral("Não foi possível abrir um navegador para mostrar o guia do usuário.") +
                               QStringLiteral("\r\n\r\nAbra este arquivo num navegador:\r\n") + path,
                           kTitulo + product, dono.data());
    };
    if (AbridorInstalado())
        AbridorInstalado()(path, aberto);
    else
        AbrirNoNavegador(path, aberto);
}

// The command has two routes: its menu entry triggers AbrirInicio, while its key is caught by the
// filter before the action can trigger.
void TAjudaLocal::SetComando(QAction *ajuda)
{
    FComando = ajuda;
    ajuda->installEventFilter(this);
    connect(ajuda, &QAction::triggered, this, &TAjudaLocal::AbrirInicio);
}

bool TAjudaLocal::eventFilter(QObject *watched, QEvent *event)
{
    // In the main window F1 is the "Ajuda" command's key (shown in its menu): the key, not the
    // menu, asks for the page of the screen in front.
    if (watched == FComando && event->type() == QEvent::Shortcut) {
        // Returning true stops the event, so the action is not triggered and the first page is not
        // opened as well.
        AbrirDaFrente();
        return true;
    }
    // In every other window (dialogs, wizards) F1 reaches the application as a key press.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only F1 alone counts; combinations such as Shift+F1 go on to the widget.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // The focused widget may lie deep inside a dialog, so its top window is used.
            // Consuming the key keeps it from being passed on to the parent widgets, which would
            // ask for the page again.
            AbrirDaFrente(static_cast<QWidget *>(watched)->window());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vela
