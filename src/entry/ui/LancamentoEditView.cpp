/*
 * Drives the dialog that shows one item's rows in a grid, edits one row at a time and saves it
 * through the model. Buttons, menu and shortcut keys lead to Incluir, Salvar, Desfazer, Excluir or
 * Fechar, and the model's signals come back to set the buttons and to ask for saves. Abrir creates
 * the edit object, the model and the delegate, so it comes before the window is shown. FGravando
 * and FSalvarPedido hold the state of saving: a request waits in the event loop, and further
 * requests made while one waits or runs start no second save.
 */
#include "entry/ui/LancamentoEditView.h"

#include "db/Sessao.h"
#include "db/dmdb.h"
#include "entry/LancamentoEdit.h"
#include "entry/LancamentoLista.h"
#include "framework/ui/BandHeader.h"
#include "entry/ui/DataParaTrimestreView.h"
#include "entry/ui/LancamentoEditDelegate.h"
#include "entry/ui/LancamentoEditModel.h"
#include "framework/ZNString.h"
#include "db/ui/FrmPesquisa.h"
#include "db/ui/ZNGrid.h"
#include "framework/ui/TratarErro.h"
#include "ui_LancamentoEditView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <optional>

namespace vela {
namespace {

const QString kContagem = QStringLiteral("###,###,###,##0");
const QString kValor = QStringLiteral("###,###,###,##0.00");

// Column widths in characters.
constexpr int kLarguras[] = {12, 6, 13, 14, 14, 22, 16, 16, 16};

}  // namespace

TLancamentoEditView::TLancamentoEditView(QWidget *parent)
    : TZNfrmDialogWH(parent), FUi(std::make_unique<Ui::LancamentoEditView>())
{
    setObjectName(QStringLiteral("TLancamentoEditView"));
    setWindowTitle(QStringLiteral("Apontamento de Ocorrências"));
    FUi->setupUi(Body());
    Buttons()->hide();
    SetHeaderPicture(StandardPicture(QStyle::SP_FileDialogDetailedView, 32));
    connect(FUi->btnIncluir, &QPushButton::clicked, this, [this] { Incluir(); });
    connect(FUi->btnDesfazer, &QPushButton::clicked, this, [this] { Desfazer(); });
    connect(FUi->btnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(FUi->btnExcluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(FUi->btnFechar, &QPushButton::clicked, this, [this] { Fechar(); });
    FUi->btnIncluir->setToolTip(QStringLiteral("Incluir (Insert)"));
    FUi->btnSalvar->setToolTip(QStringLiteral("Salvar (Ctrl+S)"));
    // Comes after setupUi, because the menu items keep pointers to the form's buttons.
    CriarMenu();
    resize(1000, 560);
}

// Defined here and not in the header, where the form and TLancamentoEdit are only declared:
// unique_ptr needs the full types to delete them.
TLancamentoEditView::~TLancamentoEditView() = default;

void TLancamentoEditView::CriarMenu()
{
    FMenu = new QMenu(this);
    const auto add = [this](const QString &text, QPushButton *button, auto slot) {
        QAction *action = FMenu->addAction(text, this, slot);
        // "Incluir" gives the name mnuIncluir; a mnemonic "&" in a text would be left out of the
        // name.
        action->setObjectName(QStringLiteral("mnu") + QString(text).remove(QLatin1Char('&')));
        // The item follows its button's enabling.
        connect(FMenu, &QMenu::aboutToShow, action, [action, button] { action->setEnabled(button->isEnabled()); });
    };
    add(QStringLiteral("Incluir"), FUi->btnIncluir, [this] { Incluir(); });
    add(QStringLiteral("Excluir"), FUi->btnExcluir, [this] { Excluir(); });
    add(QStringLiteral("Salvar"), FUi->btnSalvar, [this] { Salvar(); });
    add(QStringLiteral("Abandonar"), FUi->btnDesfazer, [this] { Desfazer(); });
}

// The order matters: the model keeps a reference to the edit object, and ConfigurarGrid hands the
// model to the grid and the delegate. The signals are connected before the rows are read, and
// AtualizarTotais at the end also sets the buttons for the first time.
void TLancamentoEditView::Abrir(int tipoContratacao, int segmentacao, const QString &idItem)
{
    FEdit = std::make_unique<TLancamentoEdit>(TSessao::Instance().Chave(), tipoContratacao, segmentacao, idItem);
    FModel = new TLancamentoEditModel(*FEdit, this);
    // The header texts carry HTML tags, so the item's own texts are escaped; a "<" in a
    // description would otherwise be read as markup.
    SetHeader({QStringLiteral("<b>") + FEdit->FDescricao.toHtmlEscaped() + QStringLiteral("</b>"),
               QStringLiteral("Item XML: ") + idItem.toHtmlEscaped(),
               LancamentoLista::DescricaoContratacao(tipoContratacao).toHtmlEscaped() + QStringLiteral(" - ") +
                   LancamentoLista::DescricaoSegmentacao(segmentacao).toHtmlEscaped()});
    ConfigurarGrid();
    connect(FModel, &TLancamentoEditModel::EstadoAlterado, this, [this] { AtualizarBotoes(); });
    connect(FModel, &TLancamentoEditModel::ValorAlterado, this, [this](int column) { ValorAlterado(column); });
    FModel->Carregar();
    AtualizarTotais();
}

void TLancamentoEditView::ConfigurarGrid()
{
    QTableView *grid = Grid();
    // Each band gives its title with its first and last column: 2 to 4 covers Eventos, SiEventos
    // and TtEventos. Together they cover columns 0 to 8 without a gap, so a new column in the
    // model needs a change here and in kLarguras.
    auto *header = new TBandHeader({{QStringLiteral("Trimestre Ocorrência"), 0, 0},
                                    {QStringLiteral("UF"), 1, 1},
                                    {QStringLiteral("II. Eventos Ocorridos (PorUF)"), 2, 4},
                                    {QStringLiteral("III. Beneficiários (agregado-nacional)"), 5, 5},
                                    {QStringLiteral("Total Despesa Líquida (Por UF)"), 6, 8}},
                                   50, grid);
    grid->setHorizontalHeader(header);
    grid->setModel(FModel);
    // The two pickers are passed as callbacks, so the delegate can open them with this window as
    // parent without knowing the view.
    FDelegate = new TLancamentoEditDelegate(
        *FModel, [this] { return TDataParaTrimestreView::Escolher(this); }, [this] { return EscolherUF(); }, grid);
    grid->setItemDelegate(FDelegate);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    const int character = grid->fontMetrics().averageCharWidth();
    // The wider of two measures wins. With an average character of 7 pixels the UF column starts
    // from 6 * 7 = 42 and grows when LarguraNecessaria asks for more.
    for (int column = 0; column < TLancamentoEditModel::Colunas; ++column)
        grid->setColumnWidth(column, std::max(kLarguras[column] * character, LarguraNecessaria(column)));
    header->setStretchLastSection(true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { FMenu->popup(Grid()->viewport()->mapToGlobal(pos)); });
    // The selection model belongs to the model set above; connected before setModel, this would
    // not follow the row changes of the new one.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { LinhaAlterada(current.row()); });
    // Lets TeclaNoGrid see Enter, Down and Ctrl+Delete before the grid handles them itself.
    grid->installEventFilter(this);
}

// As wide as the largest figure the column holds; the quarter and the UF beside the button
// of their cell (the field's own margins included).
int TLancamentoEditView::LarguraNecessaria(int column) const
{
    using M = TLancamentoEditModel;
    switch (column) {
    case M::Ocorrencia:
    case M::UF: {
        // Built only to measure its button; it is never shown.
        const TCampoComBotao amostra(QString(), QString(), nullptr);
        const QString maior = column == M::Ocorrencia ? QStringLiteral("9999/99") : QStringLiteral("WW");
        return ZNGrid::LarguraParaTexto(Grid(), maior) + amostra.Botao()->sizeHint().width() + 8;
    }
    case M::Eventos:
    case M::SiEventos:
    case M::TtEventos:
        return ZNGrid::LarguraParaTexto(Grid(), ZNGrid::MaiorInteiro());
    case M::Beneficiarios:
        return ZNGrid::LarguraParaTexto(Grid(), ZNGrid::MaiorContagemDecimal());
    default:
        return ZNGrid::LarguraParaTexto(Grid(), ZNGrid::MaiorValorDecimal());
    }
}

QTableView *TLancamentoEditView::Grid() const { return FUi->grid; }

// Finds the button by object name at any depth of the window; null when no button has that name.
QPushButton *TLancamentoEditView::Botao(const QString &name) const { return findChild<QPushButton *>(name); }
QLineEdit *TLancamentoEditView::TotalEventos() const { return FUi->edtTotalEventos; }
QLineEdit *TLancamentoEditView::TotalDespesa() const { return FUi->edtTotalDespesa; }
QLabel *TLancamentoEditView::SomaEventos() const { return FUi->lblSomaEventos; }
QLabel *TLancamentoEditView::SomaDespesa() const { return FUi->lblSomaDespesa; }

QString TLancamentoEditView::EscolherUF() { return TfrmPesquisa::Pesquisa(Tdmdb::Pesquisa_uf(), this).trimmed(); }

// A key without a row leaves the current cell where it was.
void TLancamentoEditView::Posicionar(const QString &ocorrencia, const QString &uf)
{
    const int row = FModel->LinhaDaChave(ocorrencia, uf);
    if (row >= 0)
        Grid()->setCurrentIndex(FModel->index(row, 0));
}

// The row is chosen before the window runs, since showEvent keeps a current cell it finds and
// falls back to the first one otherwise. An empty `ocorrencia` skips the choice, whatever `uf`
// holds.
int TLancamentoEditView::Executar(QWidget *parent, int tipoContratacao, int segmentacao, const QString &idItem,
                                  const QString &ocorrencia, const QString &uf)
{
    TLancamentoEditView view(parent);
    view.Abrir(tipoContratacao, segmentacao, idItem);
    if (!ocorrencia.isEmpty())
        view.Posicionar(ocorrencia, uf);
    return ZNWindows::ExecModal(view);
}

void TLancamentoEditView::showEvent(QShowEvent *event)
{
    TZNfrmDialogWH::showEvent(event);
    // The opening steps run once; showing the window again must not start another new row. Without
    // Abrir the flag stays false, so a later show can still do them.
    if (FMostrado || !FEdit)
        return;
    FMostrado = true;
    // An item that takes no entries gets the notice once and the focus on the close button; no
    // cell is opened.
    if (!FEdit->FAceita_Apontamento) {
        ZNWindows::Warning(FEdit->AvisoSomenteConsulta(), QStringLiteral("Atenção"), this);
        FUi->btnFechar->setFocus();
        return;
    }
    Grid()->setFocus();
    // The first cell opens for typing; an item with no rows starts a new one.
    if (FModel->rowCount() == 0) {
        Incluir();
        return;
    }
    if (!Grid()->currentIndex().isValid())
        Grid()->setCurrentIndex(FModel->index(0, 0));
    Grid()->edit(Grid()->currentIndex());
}

// Incluir and Excluir are open only with no edit in progress, Salvar and Desfazer only during one,
// so the two pairs are never enabled together. The menu and several keys read these states, which
// makes this the place where the rule is kept.
void TLancamentoEditView::AtualizarBotoes()
{
    const bool aceita = FEdit && FEdit->FAceita_Apontamento;
    const bool editando = FModel && FModel->Editando();
    FUi->btnIncluir->setEnabled(aceita && !editando);
    FUi->btnExcluir->setEnabled(aceita && !editando && FModel->rowCount() > 0);
    FUi->btnSalvar->setEnabled(aceita && editando);
    FUi->btnDesfazer->setEnabled(aceita && editando);
    // These two sums come from the rows in the model, while the totals set in AtualizarTotais come
    // from the edit object.
    FUi->lblSomaEventos->setText(ZNNumber::FormatInteger(kContagem, FModel ? FModel->SomaEventos() : 0));
    FUi->lblSomaDespesa->setText(ZNNumber::FormatCents(kValor, FModel ? FModel->SomaDespesa() : 0));
}

// Asks the edit object for the totals again, so it is called after opening, after a save and after
// a deletion. Unlike AtualizarBotoes it needs FEdit to exist.
void TLancamentoEditView::AtualizarTotais()
{
    const TTotaisItem totais = FEdit->Totais();
    FUi->edtTotalEventos->setText(ZNNumber::FormatInteger(kContagem, totais.eventos));
    FUi->edtTotalDespesa->setText(ZNNumber::FormatCents(kValor, totais.despesa));
    AtualizarBotoes();
}

void TLancamentoEditView::Incluir()
{
    // The model holds one edited row at a time, so a second request during an edit does nothing.
    if (!FEdit || !FEdit->FAceita_Apontamento || FModel->Editando())
        return;
    const int row = FModel->Incluir();
    const QModelIndex first = FModel->index(row, TLancamentoEditModel::Ocorrencia);
    Grid()->setFocus();
    Grid()->setCurrentIndex(first);
    Grid()->edit(first);
}

// A cell typed in after a save was asked for: where it is, by its row's key, and what has
// been typed in it so far.
struct TLancamentoEditView::TCelulaAberta {
    QString ocorrencia;
    QString uf;
    int coluna = 0;
    QString texto;
    int cursor = 0;
    int inicioSelecao = -1;
    int tamanhoSelecao = 0;
};

// A save the person asks for directly takes the open cell's text with it, even when it is still
// being typed.
bool TLancamentoEditView::Salvar() { return SalvarLinha(false); }

// True means there is nothing left to hold the caller back: the row was saved, no row was being
// edited, or a save is already running. False means an error or a refusal, and the pending row was
// not saved.
bool TLancamentoEditView::SalvarLinha(bool pedido)
{
    if (!FModel || !FModel->Editando() || FGravando)
        return true;
    // An open cell gives its value first (a figure it offers too), unless the save was asked
    // for by an earlier edit and the person has typed in the cell since: that text stays in
    // the cell for its own save.
    std::optional<TCelulaAberta> aberta;
    if (QWidget *editor = EditorAberto()) {
        const QLineEdit *edit = TLancamentoEditDelegate::Edit(editor);
        if (pedido && edit && edit->isModified()) {
            aberta = CelulaAberta(editor);
        } else {
            // The view answers this signal at once by writing the cell into the model, which can
            // itself ask for a save. That is why FSalvarPedido is cleared only after this point.
            emit FDelegate->commitData(editor);
            if (!FModel->Editando())
                return true;
        }
    }
    // From here LinhaAlterada and PedirSalvar do nothing, so the cursor and focus changes caused
    // by the save do not start another.
    FGravando = true;
    // This save covers every request made so far.
    FSalvarPedido = false;
    // Noted now, because the reading of the rows or a message box can take the focus out of the
    // grid.
    QWidget *focus = QApplication::focusWidget();
    const bool noGrid = focus && (focus == Grid() || Grid()->isAncestorOf(focus));
    const QModelIndex atual = Grid()->currentIndex();
    // Without a current cell the column is -1, which becomes 0.
    const int column = qMax(0, atual.column());
    // The cursor may already be on another row, the one the person moved to.
    std::optional<TLancamentoLinha> linhaAtual;
    // Kept as a copy of the row and not as a number, since Gravar reads the rows again and
    // positions may change.
    if (atual.isValid() && atual.row() != FModel->LinhaEditada())
        linhaAtual = FModel->Linha(atual.row());
    int linha = -1;
    std::optional<TRecusa> refusal;
    const bool ok = TratarErro(this, [&] { refusal = FModel->Gravar(&linha); });
    // FGravando has to be dropped on this way out too; left true, each later save would return at
    // the top without saving.
    if (!ok) {
        FGravando = false;
        return false;
    }
    if (refusal) {
        // One alert per refusal: requests made while it is open (the focus leaving the grid
        // for the box, the cursor put back on the row) are the same refused save.
        ZNWindows::Warning(refusal->texto, refusal->titulo, this);
        FSalvarPedido = false;
        FGravando = false;
        // The cursor returns to the refused row in the column it was in. Being the edited row, it
        // raises no new request in LinhaAlterada.
        if (FModel->Editando())
            Grid()->setCurrentIndex(FModel->index(FModel->LinhaEditada(), column));
        if (noGrid)
            Grid()->setFocus();
        return false;
    }
    FGravando = false;
    // Has its own error handling, so trouble in reading the totals does not turn a finished save
    // into a false result.
    TratarErro(this, [this] { AtualizarTotais(); });
    // The row the person moved to wins over the saved one. Someone who edits row 2 and clicks row
    // 5 ends on the row with the key row 5 had, wherever it now stands, in the same column.
    if (linhaAtual)
        linha = FModel->LinhaDaChave(linhaAtual->ocorrencia, linhaAtual->uf);
    if (linha >= 0)
        Grid()->setCurrentIndex(FModel->index(linha, column));
    if (noGrid)
        Grid()->setFocus();
    // Comes last, as the cursor and focus changes above would disturb a cell opened earlier.
    if (aberta)
        Reabrir(*aberta);
    return true;
}

// `editor` is one of the grid's, with its text field.
TLancamentoEditView::TCelulaAberta TLancamentoEditView::CelulaAberta(QWidget *editor) const
{
    // The editor is a child of the viewport, so the centre of its geometry is already in the
    // coordinates indexAt expects.
    const QModelIndex index = Grid()->indexAt(editor->geometry().center());
    TCelulaAberta celula;
    if (index.isValid()) {
        const TLancamentoLinha &linha = FModel->Linha(index.row());
        celula.ocorrencia = linha.ocorrencia;
        celula.uf = linha.uf;
        celula.coluna = index.column();
    }
    const QLineEdit *edit = TLancamentoEditDelegate::Edit(editor);
    celula.texto = edit->text();
    celula.cursor = edit->cursorPosition();
    // Without a selection this is -1, which tells Reabrir to put back the cursor instead.
    celula.inicioSelecao = edit->selectionStart();
    celula.tamanhoSelecao = edit->selectionLength();
    return celula;
}

// Opens the cell again, after the rows were read again, with the text it had.
void TLancamentoEditView::Reabrir(const TCelulaAberta &celula)
{
    // The row numbers may be new after the save, so the cell is found by its row's key; with no
    // such row nothing is opened.
    const int row = FModel->LinhaDaChave(celula.ocorrencia, celula.uf);
    if (row < 0)
        return;
    const QModelIndex index = FModel->index(row, celula.coluna);
    Grid()->setCurrentIndex(index);
    Grid()->setFocus();
    Grid()->edit(index);
    QWidget *editor = EditorAberto();
    QLineEdit *edit = editor ? TLancamentoEditDelegate::Edit(editor) : nullptr;
    if (!edit)
        return;
    edit->setText(celula.texto);
    // setText clears the modified mark. Without setting it again, the next queued save and
    // ConfirmarFechamento would not see the text as typed by the person.
    edit->setModified(true);
    if (celula.inicioSelecao >= 0)
        edit->setSelection(celula.inicioSelecao, celula.tamanhoSelecao);
    else
        edit->setCursorPosition(celula.cursor);
}

void TLancamentoEditView::Desfazer()
{
    if (FModel && FModel->Editando()) {
        // The cell is closed without writing its value before the row is given up, so its text
        // does not reach the model afterwards.
        if (QWidget *editor = EditorAberto())
            emit FDelegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        FModel->Cancelar();
        Grid()->setFocus();
        return;
    }
    Fechar();
}

void TLancamentoEditView::Excluir()
{
    // A pending row has to be saved or given up before a deletion.
    if (!FModel || FModel->Editando())
        return;
    const int row = Grid()->currentIndex().isValid() ? Grid()->currentIndex().row() : -1;
    std::optional<TRecusa> refusal;
    if (!TratarErro(this, [&] { refusal = FModel->Excluir(row); }))
        return;
    if (refusal) {
        ZNWindows::Warning(refusal->texto, refusal->titulo, this);
        return;
    }
    TratarErro(this, [this] { AtualizarTotais(); });
    // The cursor stays at the same position, or goes to the new last row. After deleting row 4 of
    // rows 0 to 4, four remain and qMin(4, 3) gives 3; after deleting row 1 it stays at 1.
    if (FModel->rowCount() > 0)
        Grid()->setCurrentIndex(FModel->index(qMin(row, FModel->rowCount() - 1), 0));
    Grid()->setFocus();
}

void TLancamentoEditView::ValorAlterado(int column)
{
    // Set for the quarter and the UF too, and not cleared by this class, so it stays true even
    // when the edit is given up.
    FIsDataChange = true;
    // A figure saves the row at once, unless the person is on the way to "Desfazer".
    if (column == TLancamentoEditModel::Ocorrencia || column == TLancamentoEditModel::UF ||
        FUi->btnDesfazer->hasFocus())
        return;
    PedirSalvar();
}

void TLancamentoEditView::LinhaAlterada(int row)
{
    // Leaving the row being edited saves it; when refused, the cursor goes back to it.
    if (!FModel->Editando() || row == FModel->LinhaEditada() || FGravando)
        return;
    PedirSalvar();
}

// The request comes from inside a cell's commit or a change of row, where reading the rows again
// would pull them from under the grid. Queued, the save runs once that work is done. Typing a
// figure and moving to another row makes two requests before the queue runs, and so one save.
void TLancamentoEditView::PedirSalvar()
{
    if (FGravando || FSalvarPedido)
        return;
    FSalvarPedido = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Not taken by a save meanwhile.
            if (!FSalvarPedido)
                return;
            // Cleared before the save, so that a request made after it can be queued again.
            FSalvarPedido = false;
            SalvarLinha(true);
        },
        Qt::QueuedConnection);
}

// Finds the editor through the keyboard focus, so an open cell without the focus counts as none.
QWidget *TLancamentoEditView::EditorAberto() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !Grid()->viewport()->isAncestorOf(focus))
        return nullptr;
    // The focus may be on a field inside the editor; the climb ends at the viewport's direct
    // child, which is the editor itself. The ancestor test above guarantees that the loop reaches
    // it.
    while (focus->parentWidget() != Grid()->viewport())
        focus = focus->parentWidget();
    // An editor the view has let go (the rows were read again) is hidden until it is freed.
    return focus->isVisible() ? focus : nullptr;
}

// Shared by Fechar and the window's close button; true lets the window go. A pending row that is
// unchanged, or has no own figure above 0, is given up without a question. On "Yes" the result is
// that of the save, so a refusal keeps the window open.
bool TLancamentoEditView::ConfirmarFechamento()
{
    // What was typed in the open cell counts, as when the focus leaves the cell for "Fechar".
    if (QWidget *editor = EditorAberto()) {
        const QLineEdit *edit = TLancamentoEditDelegate::Edit(editor);
        // An untouched cell with no edit in progress writes nothing, so merely opening a cell does
        // not begin an edit on closing.
        if ((edit && edit->isModified()) || (FModel && FModel->Editando()))
            emit FDelegate->commitData(editor);
    }
    if (!FModel || !FModel->Editando())
        return true;
    // The answer decides about the change: the save a figure asked for does not run behind
    // the question while it is open.
    FSalvarPedido = false;
    if (FModel->Modificado() && FModel->TemValor()) {
        if (ZNWindows::Question(QStringLiteral("Deseja salvar as alterações em andamento ?"), QStringLiteral("Salvar"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this) == QMessageBox::Yes)
            return Salvar();
    }
    FModel->Cancelar();
    return true;
}

bool TLancamentoEditView::Fechar()
{
    if (!ConfirmarFechamento())
        return false;
    // Calls the base version on purpose: the override below would spend the call on reverting an
    // open cell and leave the window standing.
    TZNfrmDialogWH::reject();
    return true;
}

void TLancamentoEditView::reject()
{
    if (QWidget *editor = EditorAberto()) {
        // Only the text of the open cell is dropped; values already written to the pending row
        // stay until the next Esc.
        emit FDelegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        Grid()->setFocus();
        return;
    }
    if (FModel && FModel->Editando()) {
        Desfazer();
        return;
    }
    TZNfrmDialogWH::reject();
}

void TLancamentoEditView::closeEvent(QCloseEvent *event)
{
    if (!ConfirmarFechamento()) {
        event->ignore();
        return;
    }
    // The window's close button closes the window; an open cell does not hold it back as it
    // holds back the first Esc.
    if (QWidget *editor = EditorAberto())
        emit FDelegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    // QDialog answers a close event by calling reject(). With the cell closed and no row pending,
    // that call goes straight through to closing.
    TZNfrmDialogWH::closeEvent(event);
}

// True means the key was used and the grid must not see it.
bool TLancamentoEditView::TeclaNoGrid(int key, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = Grid()->currentIndex();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        // Enter moves on like Tab.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // This key passes through eventFilter again, but Tab matches no case here, so it reaches
        // the grid and does not loop.
        QApplication::sendEvent(Grid(), &tab);
        return true;
    }
    // Down past the end adds a row: with rows 0 to 4 it does so on row 4 and just moves on row 3.
    // An empty grid has no current cell and adds one as well.
    if (key == Qt::Key_Down && modifiers == Qt::NoModifier && !FModel->Editando() &&
        (!current.isValid() || current.row() == FModel->rowCount() - 1) && FUi->btnIncluir->isEnabled()) {
        Incluir();
        return true;
    }
    // Needs Ctrl, so a plain Delete is left to the grid.
    if (key == Qt::Key_Delete && modifiers == Qt::ControlModifier && FUi->btnExcluir->isEnabled()) {
        Excluir();
        return true;
    }
    return false;
}

void TLancamentoEditView::keyPressEvent(QKeyEvent *event)
{
    // Keys no control took, wherever the keyboard is in the window (an open cell too).
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && FUi->btnIncluir->isEnabled()) {
        Incluir();
        return;
    }
    // Needs no look at the button, since the save returns at once when no row is being edited.
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        Salvar();
        return;
    }
    TZNfrmDialogWH::keyPressEvent(event);
}

bool TLancamentoEditView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (TeclaNoGrid(key->key(), key->modifiers()))
            return true;
    }
    return TZNfrmDialogWH::eventFilter(watched, event);
}

}  // namespace vela
