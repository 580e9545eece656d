/*
 * Shows the item tree of one segmentation in a grid and moves through it by radio button, group
 * button, menu and key. SetTipoContratacao comes first: it stores the contract type, enables what
 * the registration offers, checks the initial radio button and calls Carregar. After that a newly
 * checked radio button calls Carregar, which fills FModel and records the listed segmentation in
 * FCarregada. Group jumps go through SelecionarSegmentacao and then Posicionar, while AbrirEditor
 * edits the current item and ends in Atualizar, which reads the rows again and looks for the same
 * item.
 */
#include "entry/ui/LancamentoListView.h"

#include "db/Sessao.h"
#include "entry/LancamentoLista.h"
#include "entry/ui/LancamentoEditView.h"
#include "entry/ui/LancamentoListModel.h"
#include "db/ui/ZNGrid.h"
#include "framework/ui/TratarErro.h"
#include "ui_LancamentoListView.h"

#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

namespace vela {
namespace {

// The group actions of each segmentation, as the pop-up menu lists them.
const QStringList &TitulosGrupos(int segmentacao)
{
    // Each title must begin with its group letter: CriarAcoes takes the first character as the
    // jump target.
    static const QStringList ambulatorial{QStringLiteral("A. Consultas Médicas"),
                                          QStringLiteral("B. Outros Atendimentos Ambulatoriais"),
                                          QStringLiteral("C. Exames"), QStringLiteral("D. Terapias"),
                                          QStringLiteral("H. Demais Despesas Médico Hospitalares")};
    static const QStringList hospitalar{QStringLiteral("E. Internações"),
                                        QStringLiteral("F. Causas Selecionadas de Internação"),
                                        QStringLiteral("H. Demais Despesas Médico Hospitalares")};
    static const QStringList obstetricia{
        QStringLiteral("E. Internações"), QStringLiteral("F. Causas Selecionadas de Internação"),
        QStringLiteral("G. Nascido Vivo"), QStringLiteral("H. Demais Despesas Médico Hospitalares")};
    static const QStringList odontologica{QStringLiteral("I. Procedimentos Odontológicos")};
    static const QStringList *const all[] = {&ambulatorial, &hospitalar, &obstetricia, &odontologica};
    // Segmentations count from 1 and the array from 0, so 3 gives obstetricia. There is no range
    // check here: the caller must pass 1 to 4.
    return *all[segmentacao - 1];
}

// Middle part of the group buttons' object names in the form, in segmentation order; BotaoGrupo
// builds the full name from it.
const char *const kChaves[] = {"Ambulatorial", "Hospitalar", "HospitalarObstetricia", "Odontologica"};

// Column widths in characters (the expense one fits "999.999.999,99").
constexpr int kLarguras[] = {75, 15, 20, 16, 30};

}  // namespace

// FModel and the button group are children of the view, so Qt deletes them with it; FUi is owned
// by the unique_ptr. The radio buttons exist only after setupUi, which is why the connections
// follow it.
TLancamentoListView::TLancamentoListView(QWidget *parent)
    : TZNfrmForm(parent), FUi(std::make_unique<Ui::LancamentoListView>()), FModel(new TLancamentoListModel(this))
{
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("Lançamentos"));
    auto *group = new QButtonGroup(this);
    for (int segmentacao = 1; segmentacao <= 4; ++segmentacao) {
        group->addButton(Radio(segmentacao), segmentacao);
        connect(Radio(segmentacao), &QRadioButton::toggled, this, [this](bool checked) {
            // toggled also fires for the button that loses its check, which must not load. The
            // comparison with FCarregada skips a second read of the segmentation already listed.
            if (checked && Segmentacao() != FCarregada)
                TratarErro(this, [this] { Carregar(); });
        });
        for (QChar letra : LancamentoLista::LetrasGrupo(segmentacao)) {
            connect(BotaoGrupo(segmentacao, letra), &QAbstractButton::clicked, this,
                    [this, segmentacao, letra] { IrParaGrupo(segmentacao, letra); });
        }
    }
    CriarAcoes();
    ConfigurarGrid();
    QPalette sample = FUi->lblCorLegenda->palette();
    sample.setColor(QPalette::Window, TLancamentoListModel::Prata());
    FUi->lblCorLegenda->setPalette(sample);
    FUi->lblCorLegenda->setFrameShape(QFrame::Box);
}

// Defined here, where the generated Ui class is complete; the unique_ptr could not delete it from
// the header, which only declares it.
TLancamentoListView::~TLancamentoListView() = default;

// Builds the editor action, shared by the tool button and the context menu, and one submenu of
// group jumps for each segmentation.
void TLancamentoListView::CriarAcoes()
{
    FAcaoApontamento = new QAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                   QStringLiteral("Apontamento de Ocorrências..."), this);
    FAcaoApontamento->setObjectName(QStringLiteral("acApontamento"));
    connect(FAcaoApontamento, &QAction::triggered, this, [this] { AbrirEditor(); });
    FUi->btnApontamento->setDefaultAction(FAcaoApontamento);

    FMenu = new QMenu(this);
    FMenu->addAction(FAcaoApontamento);
    for (int segmentacao = 1; segmentacao <= 4; ++segmentacao) {
        QMenu *sub = FMenu->addMenu(LancamentoLista::NomeSegmentacao(segmentacao));
        QList<QAction *> actions;
        for (const QString &title : TitulosGrupos(segmentacao)) {
            QAction *action = sub->addAction(title);
            const QChar letra = title.at(0);
            connect(action, &QAction::triggered, this, [this, segmentacao, letra] { IrParaGrupo(segmentacao, letra); });
            actions << action;
        }
        // Appended in segmentation order, so the actions of segmentation n stand at index n - 1,
        // where AcoesGrupo reads them.
        FAcoesGrupo << actions;
    }
}

void TLancamentoListView::ConfigurarGrid()
{
    QTableView *grid = Grid();
    grid->setModel(FModel);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = grid->horizontalHeader();
    QFont small = header->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    header->setFont(small);
    header->setFixedHeight(85);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Turns the widths from characters into pixels: at an average of 7 pixels, a column of 15
    // characters gets 105.
    const int character = grid->fontMetrics().averageCharWidth();
    for (int column = 0; column < TLancamentoListModel::Colunas; ++column)
        grid->setColumnWidth(column, kLarguras[column] * character);
    // The figures are never cut: as wide as the largest one the column holds, in the bold
    // of the group rows.
    for (const auto &[column, maior] : {std::pair{int(TLancamentoListModel::Eventos), ZNGrid::MaiorInteiro()},
                                        std::pair{int(TLancamentoListModel::Despesa), ZNGrid::MaiorValorDecimal()}})
        grid->setColumnWidth(column, std::max(grid->columnWidth(column), ZNGrid::LarguraParaTexto(grid, maior, true)));
    header->setStretchLastSection(true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, below the header, so the viewport and not the
    // grid must map it to the screen.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { FMenu->popup(Grid()->viewport()->mapToGlobal(pos)); });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { AbrirEditor(); });
    // Lets eventFilter see the keys before the grid uses them for its own navigation and search.
    grid->installEventFilter(this);
}

QTableView *TLancamentoListView::Grid() const { return FUi->grid; }

QRadioButton *TLancamentoListView::Radio(int segmentacao) const
{
    QRadioButton *const radios[] = {FUi->rbAmbulatorial, FUi->rbHospitalar, FUi->rbHospitalarObstetricia,
                                    FUi->rbOdontologica};
    // A number outside 1 to 4, such as the 0 of Segmentacao, gives null; callers that may hold one
    // test for it.
    return segmentacao >= 1 && segmentacao <= 4 ? radios[segmentacao - 1] : nullptr;
}

QAbstractButton *TLancamentoListView::BotaoGrupo(int segmentacao, QChar letra) const
{
    if (segmentacao < 1 || segmentacao > 4)
        return nullptr;
    // Finds the button by its object name: segmentation 2 and letter E look for "btnHospitalarE".
    // Renaming a button in the form breaks the lookup, which then returns null.
    return findChild<QAbstractButton *>(QStringLiteral("btn") + QLatin1String(kChaves[segmentacao - 1]) + letra);
}

QList<QAction *> TLancamentoListView::AcoesGrupo(int segmentacao) const
{
    return segmentacao >= 1 && segmentacao <= 4 ? FAcoesGrupo.at(segmentacao - 1) : QList<QAction *>();
}

int TLancamentoListView::Segmentacao() const
{
    for (int segmentacao = 1; segmentacao <= 4; ++segmentacao) {
        if (Radio(segmentacao)->isChecked())
            return segmentacao;
    }
    return 0;
}

void TLancamentoListView::SetTipoContratacao(int tipo)
{
    // Despite its name, this field holds the contract type; the segmentation is read from the
    // radio buttons.
    Fsegmentacao = tipo;
    const TSegmentacoesDisponiveis segmentacoes =
        LancamentoLista::Segmentacoes(LancamentoLista::FlagsSegmentacao(TSessao::Instance().Chave(), tipo));
    // A radio button, its group buttons and its actions are offered together.
    for (int segmentacao = 1; segmentacao <= 4; ++segmentacao) {
        const bool disponivel = segmentacoes.Disponivel(segmentacao);
        Radio(segmentacao)->setEnabled(disponivel);
        for (QChar letra : LancamentoLista::LetrasGrupo(segmentacao))
            BotaoGrupo(segmentacao, letra)->setEnabled(disponivel);
        for (QAction *action : AcoesGrupo(segmentacao))
            action->setEnabled(disponivel);
    }
    QButtonGroup *group = Radio(1)->group();
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // checks are set. This also lets them all end up cleared when the initial segmentation is none
    // of the four.
    group->setExclusive(false);
    for (int segmentacao = 1; segmentacao <= 4; ++segmentacao) {
        // Without the blocker, checking the button would already load the list through toggled,
        // before the call to Carregar below.
        const QSignalBlocker blocker(Radio(segmentacao));
        Radio(segmentacao)->setChecked(segmentacao == segmentacoes.inicial);
    }
    group->setExclusive(true);
    Carregar();
    // Carregar moves to the first row only when no row is current, so a new contract type is sent
    // to the top explicitly.
    Posicionar(0);
    Grid()->setFocus();
}

// Lists the checked segmentation, or empties the grid without reading anything when none is
// checked.
void TLancamentoListView::Carregar()
{
    const int segmentacao = Segmentacao();
    FModel->Carregar(segmentacao == 0 ? std::vector<TItemLista>{}
                                      : LancamentoLista::Itens(TSessao::Instance().Chave(), Fsegmentacao, segmentacao));
    // Set only after the rows are in the model. If reading throws, FCarregada keeps its earlier
    // value, and SelecionarSegmentacao can see that the checked segmentation is still to be
    // listed.
    FCarregada = segmentacao;
    FAcaoApontamento->setEnabled(FModel->rowCount() > 0);
    if (FModel->rowCount() > 0 && !Grid()->currentIndex().isValid())
        Posicionar(0);
}

void TLancamentoListView::Atualizar()
{
    // Item and column are taken before the reload, which may drop the current index. With no
    // current cell the column is -1, and qMax makes it 0.
    const QString item = ItemAtual();
    const int column = qMax(0, Grid()->currentIndex().column());
    TratarErro(this, [this] { Carregar(); });
    const int row = FModel->LinhaDoItem(item);
    // An item that is no longer listed falls back to the first row.
    Posicionar(row < 0 ? 0 : row);
    // Posicionar always goes to column 0, so the earlier column is restored afterwards.
    if (row >= 0)
        Grid()->setCurrentIndex(FModel->index(row, column));
}

QString TLancamentoListView::ItemAtual() const
{
    const QModelIndex current = Grid()->currentIndex();
    return current.isValid() ? FModel->Item(current.row()).idItem : QString();
}

void TLancamentoListView::Posicionar(int row)
{
    // A row outside the list, or any row of an empty list, leaves the position as it is.
    if (row < 0 || row >= FModel->rowCount())
        return;
    const QModelIndex index = FModel->index(row, 0);
    Grid()->setCurrentIndex(index);
    Grid()->selectRow(row);
    // Puts the row at the top of the view where the scroll range allows, so the rows that follow a
    // group's heading show below it.
    Grid()->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void TLancamentoListView::SelecionarSegmentacao(int segmentacao)
{
    if (!Radio(segmentacao) || !Radio(segmentacao)->isEnabled())
        return;
    // Checking the button loads the list through toggled. On a button already checked, setChecked
    // would emit nothing, so a list still to be loaded is read directly.
    if (Segmentacao() != segmentacao)
        Radio(segmentacao)->setChecked(true);
    else if (FCarregada != segmentacao)
        TratarErro(this, [this] { Carregar(); });
}

void TLancamentoListView::IrParaGrupo(int segmentacao, QChar letra)
{
    SelecionarSegmentacao(segmentacao);
    // When the segmentation is not offered its button stays unchecked; stopping here avoids
    // looking for the letter in another segmentation's rows.
    if (Segmentacao() != segmentacao)
        return;
    Posicionar(FModel->LinhaDaSequencia(QString(letra)));
    Grid()->setFocus();
}

void TLancamentoListView::AbrirEditor()
{
    const QString item = ItemAtual();
    if (item.isEmpty())
        return;
    TratarErro(this, [&] { TLancamentoEditView::Executar(this, Fsegmentacao, Segmentacao(), item); });
    // Reads again after the editor, so that its changes show in the rows and totals.
    Atualizar();
    Grid()->setFocus();
}

// Returns true when the key was used, which keeps it from the grid.
bool TLancamentoListView::TeclaNoGrid(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        AbrirEditor();
        return true;
    }
    // A group letter jumps to its group, in the listed segmentation when it holds it,
    // otherwise in the first offered one that does.
    if (modifiers & ~Qt::KeypadModifier & ~Qt::ShiftModifier || key < Qt::Key_A || key > Qt::Key_I)
        return false;
    // The key's distance from Key_A gives the letter: Key_C is 2 away, hence "C".
    const QChar letra = QChar(u'A' + (key - Qt::Key_A));
    // The listed segmentation goes first, so H, which several of them have, stays in the current
    // one. It comes up again in 1 to 4 without effect, having been turned down already; a 0 is
    // skipped because Radio gives null.
    QList<int> ordem{Segmentacao()};
    ordem << 1 << 2 << 3 << 4;
    for (int segmentacao : ordem) {
        if (Radio(segmentacao) && Radio(segmentacao)->isEnabled() &&
            LancamentoLista::LetrasGrupo(segmentacao).contains(letra)) {
            IrParaGrupo(segmentacao, letra);
            return true;
        }
    }
    return false;
}

bool TLancamentoListView::eventFilter(QObject *watched, QEvent *event)
{
    // Other events, and keys TeclaNoGrid does not use, go on to the base class.
    if (watched == Grid() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (TeclaNoGrid(key->key(), key->modifiers()))
            return true;
    }
    return TZNfrmForm::eventFilter(watched, event);
}

}  // namespace vela
