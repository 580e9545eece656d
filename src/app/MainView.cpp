/*
 * Builds the main window and keeps its commands in step with what is open. One table yields the
 * actions, and the menus, the toolbar and the state changes all reach them by name, so a command
 * has the same state wherever it appears. Most commands run through Executar, which turns an
 * exception into an error window. HabilitarInterface maps two facts, data file open and quarter
 * open, to the commands, the tree and the right-hand panel. The first showing of the window queues
 * its activation, and closing it can be refused.
 */
#include "app/MainView.h"

#include "app/AjudaLocal.h"

#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNViewRouter.h"
#include "framework/ui/ZNWindows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vela {

namespace {

TZNApplication &App() { return TZNApplication::GetInstance(); }

// One row of the command table. The last two fields have defaults, so a command without a shortcut
// ends its row at the icon.
struct TComando {
    // Becomes the action's objectName, the key that Action() searches by; a rename here has to be
    // repeated in the menus, toolbar, connections and HabilitarInterface.
    const char *name;
    // HabilitarInterface compares this text: "Ferramenta", "Relatorio" and "Dados" follow the open
    // quarter, while "Arquivo", "Ajuda" and empty are left alone by that loop.
    const char *category;  // empty: none
    // UTF-8 text in which "&" marks the menu mnemonic and "<Aplicativo>" is replaced by the
    // product name when the action is made.
    const char *caption;
    QStyle::StandardPixmap icon;
    // The desktop's standard key of the command, shown in the menus. None takes a key that a
    // screen uses: Esc, Insert, F4 and Ctrl+S belong to the entry editor.
    QKeySequence::StandardKey key = QKeySequence::UnknownKey;
    // Where the desktop's key scheme has none for it (Quit and Save As in some of them).
    const char *fallback = nullptr;
};

// The command table: name, category, caption, icon, key.
const TComando kComandos[] = {
    {"acNovo", "Arquivo", "&Novo...", QStyle::SP_FileIcon, QKeySequence::New},
    {"acAbrir", "Arquivo", "&Abrir...", QStyle::SP_DialogOpenButton, QKeySequence::Open},
    {"acFechar", "Arquivo", "&Fechar", QStyle::SP_DirClosedIcon, QKeySequence::Close, "Ctrl+W"},
    {"acSalvarComo", "Arquivo", "Salvar Como...", QStyle::SP_DialogSaveButton, QKeySequence::SaveAs, "Ctrl+Shift+S"},
    {"acSair", "Arquivo", "Sai&r", QStyle::SP_DialogCloseButton, QKeySequence::Quit, "Ctrl+Q"},
    {"acSelecionarPeriodo", "Ferramenta", "Selecionar Operadora e Trimestre...", QStyle::SP_FileDialogDetailedView},
    {"acValidaMovimento", "Ferramenta", "Validar o Movimento...", QStyle::SP_DialogApplyButton},
    {"acGeraXML", "Ferramenta", "Gerar o Arquivo XML...", QStyle::SP_ArrowForward},
    // Checks any file, made here or elsewhere: needs no open registration.
    {"acValidaArquivoXML", "", "Validar Arquivo XML...", QStyle::SP_FileDialogContentsView},
    {"acComparaArquivoXML", "Ferramenta", "Comparar com o Arquivo Gerado...", QStyle::SP_FileDialogContentsView},
    {"acOpcao", "Ferramenta", "&Opções...", QStyle::SP_FileDialogListView, QKeySequence::Preferences},
    {"acBackup", "Ferramenta", "Backup", QStyle::SP_DriveHDIcon},
    {"acBackupFazer", "Ferramenta", "Fazer Backup...", QStyle::SP_DriveHDIcon},
    {"acBackupRestaurar", "Ferramenta", "Restaurar Backup...", QStyle::SP_BrowserReload},
    {"acBackupConfigurar", "Ferramenta", "Configurar Backup...", QStyle::SP_FileDialogInfoView},
    {"acManutencaoBanco", "Ferramenta", "Manutenção de Banco de Dados...", QStyle::SP_DriveFDIcon},
    {"acImportaDados", "Dados", "Importar Movimento...", QStyle::SP_ArrowDown},
    {"acExcluiMovimento", "Dados", "Excluir Movimentos...", QStyle::SP_TrashIcon},
    {"acRecalcularTotais", "Dados", "&Recalcular Totais...", QStyle::SP_BrowserReload},
    {"acRelatorioResumoTrimestre", "Relatorio", "&Resumo do Trimestre...", QStyle::SP_FileDialogContentsView},
    {"acRelatorioTotaisItem", "Relatorio", "Totais dos Itens Assistenciais...", QStyle::SP_FileDialogContentsView},
    {"acRelatorioAnalitico", "Relatorio", "Analítico de Movimentos...", QStyle::SP_FileDialogContentsView},
    {"acRelatorioSipvsDiops", "Relatorio", "Conferência SIP x DIOPS...", QStyle::SP_FileDialogContentsView},
    {"acAjuda", "Ajuda", "Aj&uda do <Aplicativo>", QStyle::SP_MessageBoxQuestion, QKeySequence::HelpContents},
    {"acFaleConosco", "Ajuda", "Fa&le conosco", QStyle::SP_MessageBoxInformation},
    {"acSuporteRemoto", "Ajuda", "Suporte &Remoto...", QStyle::SP_ComputerIcon},
    {"acSobre", "Ajuda", "&Sobre o <Aplicativo>", QStyle::SP_MessageBoxInformation},
    {"acCalculadora", "", "Calculadora", QStyle::SP_ComputerIcon},
};

// Remote support and the calculator belong to the maker's online services: kept in the
// table, never shown.
bool Oculto(const QString &name)
{
    // The hidden actions still exist, so the menus and the toolbar can add them by name like the
    // others; being invisible, they show in neither.
    return name == QLatin1String("acSuporteRemoto") || name == QLatin1String("acCalculadora");
}

}  // namespace

TMainView::TMainView(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TMainView"));
    FControllerMain = std::make_unique<TControllerMain>(this);
    // Actions come first, because the menus and the toolbar fetch them through Action(), which
    // finds nothing until they are in FActions.
    CriarAcoes();
    CriarMenus();
    CriarToolBar();
    CriarTreeView();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->addWidget(FTreeView);
    FRight = new QStackedWidget(splitter);
    FPVazio = new QWidget(FRight);
    FPVazio->setObjectName(QStringLiteral("PVazio"));
    FPVazio->setAutoFillBackground(true);
    FPVazio->setBackgroundRole(QPalette::Dark);
    FPMain = CriarPainelPrincipal();
    FRight->addWidget(FPVazio);
    FRight->addWidget(FPMain);
    splitter->addWidget(FRight);
    // Extra width goes to the right-hand pane when the window grows; the tree keeps its starting
    // width of about 230 until the user drags the splitter.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 900});
    setCentralWidget(splitter);
    CriarStatusBar();

    setWindowTitle(App().ProductName() + QStringLiteral(" (") + App().ProductVersion() + QStringLiteral(")"));
    resize(1100, 720);
    ZNWindows::SetMainWindow(this);
    setAcceptDrops(true);
    // Starts with nothing open. This call touches the actions, the tree, both panels and the
    // status path, so it has to come after all of them are built.
    HabilitarInterface(false, false);
    AtualizarRecentes();
}

TMainView::~TMainView()
{
    // Clears the registration only while it still points here: a window registered later keeps its
    // place, and no pointer to a destroyed window is left behind.
    if (ZNWindows::MainWindow() == this)
        ZNWindows::SetMainWindow(nullptr);
}

void TMainView::CriarAcoes()
{
    for (const TComando &comando : kComandos) {
        auto *action = new QAction(style()->standardIcon(comando.icon), QString::fromUtf8(comando.caption), this);
        const QString name = QString::fromLatin1(comando.name);
        action->setObjectName(name);
        action->setProperty("category", QString::fromLatin1(comando.category));
        action->setText(action->text().replace(QStringLiteral("<Aplicativo>"), App().ProductName()));
        action->setVisible(!Oculto(name));
        // setShortcuts takes the whole list of bindings that the platform has for the standard
        // key, which may be empty.
        if (comando.key != QKeySequence::UnknownKey)
            action->setShortcuts(comando.key);
        // Tests the resulting list, not the key: acSair gets Ctrl+Q just when Quit brought no
        // binding, and acBackup, with neither key nor fallback, stays without a shortcut.
        if (action->shortcuts().isEmpty() && comando.fallback)
            action->setShortcut(QKeySequence(QString::fromLatin1(comando.fallback)));
        FActions.append(action);
    }
    // Takes a lambda or a member function as the slot. The name must be in kComandos: for an
    // unknown one Action() returns null, and Qt refuses the connection with no more than a
    // warning.
    const auto on = [this](const char *name, auto slot) {
        connect(Action(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("acNovo", [this] { Executar([this] { NovoArquivo(); }); });
    on("acAbrir", [this] { Executar([this] { AbrirArquivo(); }); });
    on("acFechar", [this] { Executar([this] { FecharArquivo(); }); });
    on("acSalvarComo", [this] { Executar([this] { SalvarComo(); }); });
    on("acSair", [this] { acSairExecute(); });
    on("acSelecionarPeriodo", [this] { Executar([this] { acSelecionarPeriodoExecute(); }); });
    // These commands share one slot, and the connection passes no command name, so the slot itself
    // has to find out which action fired.
    for (const char *name :
         {"acValidaMovimento", "acGeraXML", "acComparaArquivoXML", "acOpcao", "acExcluiMovimento",
          "acRelatorioResumoTrimestre", "acRelatorioTotaisItem", "acRelatorioAnalitico", "acRelatorioSipvsDiops"})
        on(name, &TMainView::acAllExecute);
    // The flag picks the direction: false makes a backup, true restores one.
    on("acBackupFazer", [this] { Executar([this] { acBackupExecute(false); }); });
    on("acBackupRestaurar", [this] { Executar([this] { acBackupExecute(true); }); });
    on("acBackupConfigurar", [this] { Executar([this] { FControllerMain->ViewBackupConfigurar(); }); });
    on("acManutencaoBanco", [this] {
        // The reopening runs inside the same Executar as the dialog, so a failure to reopen is
        // reported too.
        Executar([this] {
            // A compacted or repaired open data file is a new file: its screens read it again.
            if (FControllerMain->ViewManutencaoDB() == QDialog::Accepted && FKRMain.Conectado())
                ReabrirBancoDados();
        });
    });
    on("acValidaArquivoXML", [this] { Executar([this] { FControllerMain->ViewValidarArquivoXML(); }); });
    on("acImportaDados", [this] { Executar([this] { acImportaDadosExecute(); }); });
    on("acRecalcularTotais", [this] { Executar([this] { acRecalcularTotaisExecute(); }); });
    FAjuda = new TAjudaLocal(this);
    // acAjuda gets no on() line here: its menu entry and its key open different pages, so
    // TAjudaLocal handles the action itself.
    FAjuda->SetComando(Action(QStringLiteral("acAjuda")));
    on("acFaleConosco", [this] { FControllerMain->ViewFaleConosco(); });
    on("acSobre", [this] { FControllerMain->ViewSobre(); });
}

QAction *TMainView::Action(const QString &name) const
{
    // Linear search over a short list, in table order. Callers here use the result without a null
    // test, so the names they pass must exist in kComandos.
    for (QAction *action : FActions)
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void TMainView::CriarMenus()
{
    const auto add = [this](QMenu *menu, const char *name) { menu->addAction(Action(QString::fromLatin1(name))); };
    QMenu *arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    arquivo->setObjectName(QStringLiteral("mnuArquivo"));
    FMenuArquivo = arquivo;
    add(arquivo, "acNovo");
    add(arquivo, "acAbrir");
    add(arquivo, "acFechar");
    arquivo->addSeparator();
    add(arquivo, "acSalvarComo");
    // The recent data files go between these two separators.
    arquivo->addSeparator();
    // Kept in a member because entries inserted before it land between the two separators. With no
    // recent files the two are adjacent, and QMenu by default collapses them into one line.
    FAntesDeSair = arquivo->addSeparator();
    add(arquivo, "acSair");
    // A file removed meanwhile leaves the list before the menu shows it.
    connect(arquivo, &QMenu::aboutToShow, this, &TMainView::AtualizarRecentes);

    QMenu *ferramentas = menuBar()->addMenu(QStringLiteral("Ferra&mentas"));
    add(ferramentas, "acSelecionarPeriodo");
    ferramentas->addSeparator();
    add(ferramentas, "acValidaMovimento");
    add(ferramentas, "acGeraXML");
    add(ferramentas, "acValidaArquivoXML");
    add(ferramentas, "acComparaArquivoXML");
    ferramentas->addSeparator();
    add(ferramentas, "acOpcao");
    // The sub-menu hangs from acBackup, so that the command's state is the sub-menu's.
    auto *backup = new QMenu(QStringLiteral("Backup"), this);
    // The window is the sub-menu's parent and so deletes it; the object name lets it be found
    // apart from the action that opens it.
    backup->setObjectName(QStringLiteral("mnuBackup"));
    Action(QStringLiteral("acBackup"))->setMenu(backup);
    ferramentas->addAction(Action(QStringLiteral("acBackup")));
    add(backup, "acBackupFazer");
    add(backup, "acBackupRestaurar");
    backup->addSeparator();
    add(backup, "acBackupConfigurar");
    add(ferramentas, "acManutencaoBanco");

    QMenu *dados = menuBar()->addMenu(QStringLiteral("&Dados"));
    add(dados, "acImportaDados");
    add(dados, "acExcluiMovimento");
    dados->addSeparator();
    add(dados, "acRecalcularTotais");

    QMenu *relatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    add(relatorios, "acRelatorioResumoTrimestre");
    add(relatorios, "acRelatorioTotaisItem");
    add(relatorios, "acRelatorioAnalitico");
    add(relatorios, "acRelatorioSipvsDiops");

    QMenu *ajuda = menuBar()->addMenu(QStringLiteral("Aj&uda"));
    add(ajuda, "acAjuda");
    add(ajuda, "acFaleConosco");
    add(ajuda, "acSuporteRemoto");
    ajuda->addSeparator();
    add(ajuda, "acSobre");
}

void TMainView::CriarToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Comandos"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    const auto add = [this, bar](const char *name, const QString &text) {
        // This is the same action object as in the menu, so enabling, disabling or hiding it acts
        // on both places.
        QAction *action = Action(QString::fromLatin1(name));
        // Short captions under the icons; the full caption stays the tip.
        action->setIconText(text);
        // Removes the mnemonic mark, which a tip would show literally: "Sai&r" becomes "Sair".
        // acSelecionarPeriodo reads "Selecionar" under its icon but keeps "Selecionar Operadora e
        // Trimestre..." as its tip.
        action->setToolTip(QString(action->text()).remove(QLatin1Char('&')));
        bar->addAction(action);
    };
    add("acNovo", QStringLiteral("Novo"));
    add("acAbrir", QStringLiteral("Abrir"));
    bar->addSeparator();
    add("acSelecionarPeriodo", QStringLiteral("Selecionar"));
    add("acGeraXML", QStringLiteral("Gerar XML"));
    add("acValidaMovimento", QStringLiteral("Validar"));
    bar->addSeparator();
    add("acImportaDados", QStringLiteral("Importar"));
    add("acExcluiMovimento", QStringLiteral("Excluir"));
    add("acRecalcularTotais", QStringLiteral("Recalcular"));
    bar->addSeparator();
    add("acAjuda", QStringLiteral("Ajuda"));
    add("acSuporteRemoto", QStringLiteral("Suporte"));
    add("acCalculadora", QStringLiteral("Calculadora"));
    add("acSair", QStringLiteral("Sair"));
}

void TMainView::CriarTreeView()
{
    FTreeView = new QTreeWidget(this);
    FTreeView->setObjectName(QStringLiteral("TreeView"));
    FTreeView->setAccessibleName(QStringLiteral("Navegação"));
    FTreeView->setHeaderHidden(true);
    FTreeView->setColumnCount(1);
    FTreeView->setIconSize(QSize(16, 16));
    FTreeView->setMinimumWidth(190);
    QFont bold = FTreeView->font();
    bold.setBold(true);
    // A null parent makes a top-level item, otherwise the item goes under the given one. The tree
    // owns the items, so the returned pointers need no deleting.
    const auto node = [&](QTreeWidgetItem *parent, const QString &text, QStyle::StandardPixmap icon) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTreeView);
        item->setText(0, text);
        item->setIcon(0, style()->standardIcon(icon));
        return item;
    };
    node(nullptr, QStringLiteral("Página Inicial"), QStyle::SP_DirHomeIcon);
    QTreeWidgetItem *cadastral = node(nullptr, QStringLiteral("Cadastral"), QStyle::SP_DirIcon);
    node(cadastral, QStringLiteral("Operadora e Trimestre"), QStyle::SP_FileDialogDetailedView);
    QTreeWidgetItem *movimento = node(nullptr, QStringLiteral("Movimento"), QStyle::SP_DirIcon);
    node(movimento, QStringLiteral("Individual ou Familiar"), QStyle::SP_FileIcon);
    node(movimento, QStringLiteral("Coletivo Empresarial"), QStyle::SP_FileIcon);
    node(movimento, QStringLiteral("Coletivo por Adesão"), QStyle::SP_FileIcon);
    // Only the two group nodes are bold; "Página Inicial" is also top-level but has no children
    // and keeps the normal font.
    for (QTreeWidgetItem *parent : {cadastral, movimento})
        parent->setFont(0, bold);
    FTreeView->expandAll();
    // Connected last, so that nothing done to the tree while it is being filled can call
    // ControlarTreeview.
    connect(FTreeView, &QTreeWidget::currentItemChanged, this, [this] { ControlarTreeview(); });
}

QWidget *TMainView::CriarBarraInformacao()
{
    // Made without a parent: adding it to the layout of PMain in CriarPainelPrincipal gives it
    // one, and with it an owner.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("PInformacao"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 4, 6, 4);
    // The name field has no caption on screen; assistive technology reads it as "Operadora".
    const auto field = [&](const QString &label, const char *name, int chars, const QString &hint) {
        auto *edit = new QLineEdit(bar);
        if (!label.isEmpty()) {
            auto *caption = new QLabel(label, bar);
            caption->setToolTip(hint);
            caption->setBuddy(edit);
            layout->addWidget(caption);
            // Without its colon the caption serves as the accessible name: "CNPJ:" is read as
            // "CNPJ".
            edit->setAccessibleName(QString(label).remove(QLatin1Char(':')));
        } else {
            edit->setAccessibleName(QStringLiteral("Operadora"));
        }
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        // These fields only display values, so Tab passes over them.
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setToolTip(hint);
        // A positive count fixes the width: 8 characters averaging 7 pixels give 7 * 8 + 14 = 70.
        // Zero leaves the width free, and the stretch of 1 below then hands that field the rest of
        // the bar.
        if (chars > 0)
            edit->setFixedWidth(QFontMetrics(edit->font()).averageCharWidth() * chars + 14);
        layout->addWidget(edit, chars > 0 ? 0 : 1);
        return edit;
    };
    // The order of these calls is the order of the fields on screen, since each one appends to the
    // bar's layout.
    FlblRegistroANS = field(QStringLiteral("Registro ANS:"), "lblRegistroANS", 8, QString());
    FlblNomeOperadora = field(QString(), "lblNomeOperadora", 0, QString());
    FlblCNPJ = field(QStringLiteral("CNPJ:"), "lblCNPJ", 19, QString());
    FlblTrimestre =
        field(QStringLiteral("Trimestre:"), "lblTrimestre", 8, QStringLiteral("Trimestre de Reconhecimento"));
    FlblApontamento = field(QStringLiteral("Apontamento:"), "lblApontamento", 20, QString());
    return bar;
}

QWidget *TMainView::CriarPainelPrincipal()
{
    // Has no parent yet; the stacked widget takes it over when the constructor adds it as a page.
    auto *main = new QWidget;
    main->setObjectName(QStringLiteral("PMain"));
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CriarBarraInformacao());

    auto *header = new QWidget(main);
    header->setObjectName(QStringLiteral("PHeader"));
    // A plain child widget does not paint its background role unless autofill is on; without it
    // the highlighted text colour below would stand on the ordinary window background.
    header->setAutoFillBackground(true);
    // Highlight and HighlightedText are a matching pair of palette roles, so the header stays
    // readable when the desktop's colours change.
    header->setBackgroundRole(QPalette::Highlight);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 3, 8, 3);
    FHeaderText = new QLabel(header);
    FHeaderText->setObjectName(QStringLiteral("lblHeader"));
    FHeaderText->setForegroundRole(QPalette::HighlightedText);
    QFont font = FHeaderText->font();
    font.setPointSize(9);
    font.setBold(true);
    FHeaderText->setFont(font);
    FHeaderPicture = new QLabel(header);
    headerLayout->addWidget(FHeaderText, 1);
    headerLayout->addWidget(FHeaderPicture);
    layout->addWidget(header);

    // Starts as an empty container with a layout of its own; its stretch of 1 gives it all the
    // height left below the information bar and the header.
    FPform = new QWidget(main);
    FPform->setObjectName(QStringLiteral("Pform"));
    auto *formLayout = new QVBoxLayout(FPform);
    formLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPform, 1);
    return main;
}

void TMainView::CriarStatusBar()
{
    FStatusUser = new QLabel(this);
    FStatusUser->setObjectName(QStringLiteral("StatusUsuario"));
    FStatusPath = new QLabel(this);
    FStatusPath->setObjectName(QStringLiteral("StatusBanco"));
    statusBar()->addWidget(FStatusUser);
    // The stretch lets the path take the width that the user label leaves free.
    statusBar()->addWidget(FStatusPath, 1);
}

QString TMainView::StatusUser() const { return FStatusUser->text(); }
QString TMainView::StatusPath() const { return FStatusPath->text(); }
QString TMainView::InfoRegistroANS() const { return FlblRegistroANS->text(); }
QString TMainView::InfoTrimestre() const { return FlblTrimestre->text(); }

void TMainView::SetStatusPath(const QString &path)
{
    FStatusPath->setText(path);
    // The minimum follows the text on each call, so a path 300 pixels wide reserves 335 and a
    // shorter one lowers it again.
    FStatusPath->setMinimumWidth(FStatusPath->fontMetrics().horizontalAdvance(path) + 35);
}

void TMainView::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window is shown again after being hidden; once lJaAtiva
    // is set there is nothing left to prepare.
    if (lJaAtiva)
        return;
    FStatusUser->setText(App().UserLogin());
    FStatusUser->setMinimumWidth(FStatusUser->fontMetrics().horizontalAdvance(App().UserLogin()) + 35);
    FTreeView->expandAll();
    // The first activation runs once the window is on screen.
    QTimer::singleShot(0, this, [this] {
        // Tested again because a second show before the timer fires queues another call, which
        // must not activate the window twice. With the window as context, Qt drops the call if the
        // window is destroyed first.
        if (!lJaAtiva)
            FormActivate();
    });
}

void TMainView::closeEvent(QCloseEvent *event)
{
    // When FSaindo is already set, the short-circuit skips Sair(), so it is not run again for the
    // same exit. If Sair() returns false, the ignored event leaves the window open.
    if (FSaindo || Sair()) {
        event->accept();
        return;
    }
    event->ignore();
}

void TMainView::RaiseFromOtherInstance()
{
    // Clears only the minimized bit, so a window that was maximized before comes back maximized.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    // The three calls do different things: show() brings back a hidden window, raise() puts it
    // above the others, and activateWindow() asks for the keyboard focus.
    show();
    raise();
    activateWindow();
}

void TMainView::MostrarErro(const std::exception &error) { ZNWindows::Error(ErrorMessage(error), QString(), this); }

void TMainView::Executar(const std::function<void()> &operation)
{
    // Qt does not support exceptions passing from a slot through its event loop, so they have to
    // end here. Only std::exception and its descendants are caught, and work done before the throw
    // is not undone.
    try {
        operation();
    } catch (const std::exception &error) {
        MostrarErro(error);
    }
}

void TMainView::HabilitarInterface(bool dbOpen, bool quarterOpen)
{
    FBancoAberto = dbOpen;
    FTrimestreAberto = quarterOpen;
    // The empty panel stands in whenever no quarter is open, even with a data file open.
    FRight->setCurrentWidget(quarterOpen ? FPMain : FPVazio);
    FPMain->setVisible(quarterOpen);
    // as_const keeps the range loop from detaching the Qt list, which would copy it if it were
    // shared.
    for (QAction *action : std::as_const(FActions)) {
        const QString category = action->property("category").toString();
        if (category == QLatin1String("Ferramenta") || category == QLatin1String("Relatorio") ||
            category == QLatin1String("Dados"))
            action->setEnabled(quarterOpen);
    }
    // Has to run after the loop above, since acSelecionarPeriodo and acBackupRestaurar are in
    // "Ferramenta". With a file open but no quarter, the loop disables both and this turns them on
    // again, so a quarter can be chosen; acBackupFazer stays off.
    for (const char *name : {"acFechar", "acSelecionarPeriodo", "acSalvarComo", "acBackupRestaurar"})
        Action(QString::fromLatin1(name))->setEnabled(dbOpen);
    // Also overrides the loop, but asks the connection itself instead of using dbOpen. As the
    // action carries the sub-menu, this decides whether its entries can be reached from the menu.
    Action(QStringLiteral("acBackup"))->setEnabled(FKRMain.Conectado());
    for (const char *name :
         {"acValidaMovimento", "acGeraXML", "acImportaDados", "acExcluiMovimento", "acRecalcularTotais"})
        Action(QString::fromLatin1(name))->setEnabled(quarterOpen);
    FTreeView->setEnabled(quarterOpen);
    // Only the closed state writes the path here; with a file open the text is left as it was, so
    // showing the file's path is up to the code that opens it.
    if (!dbOpen)
        SetStatusPath(QStringLiteral("Não selecionado"));
}

}  // namespace vela
