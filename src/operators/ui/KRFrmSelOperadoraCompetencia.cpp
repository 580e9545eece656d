/*
 * Lets the user pick the operator and quarter to work on, and create or delete one. Preparar loads
 * the whole list into FLista, PreencherCombos derives the filter items from it, and MostrarLinhas
 * filters it into FExibidos and rebuilds the grid. Grid row n is FExibidos[n], which is how Atual
 * turns the current row into a registration. A choice is written to TSessao, and Executar reads it
 * back from there. Novo and Excluir reload the list first and then call MostrarLinhas, because
 * reloading alone leaves the grid as it was.
 */
#include "operators/ui/KRFrmSelOperadoraCompetencia.h"

#include "db/DBConnection.h"
#include "db/Sessao.h"
#include "db/ui/ZNGrid.h"
#include "framework/ui/ZNViewRouter.h"
#include "framework/ui/ZNWindows.h"
#include "framework/ui/LarguraTitulos.h"
#include "framework/ui/TratarErro.h"
#include "ui_KRFrmSelOperadoraCompetencia.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <memory>

namespace vela {

namespace {

// Joins both parts because an operator can appear once per quarter: "A1" with "202401" gives
// "A1/202401". Preparar builds the remembered key in the same form, so the two must change
// together.
QString Chave(const TRegistroOperadora &row) { return row.OperadoraID + QLatin1Char('/') + row.Trimestre; }

}  // namespace

TKRFrmSelOperadoraCompetencia::TKRFrmSelOperadoraCompetencia(QWidget *parent)
    : TZNfrmDialogWH(parent),
      FSel(*TZNDBConnection::GetInstance().GetConnection()),
      FUi(std::make_unique<Ui::KRFrmSelOperadoraCompetencia>())
{
    setObjectName(QStringLiteral("KRFrmSelOperadoraCompetencia"));
    HeaderText()->setText(FSel.Cabecalho().join(QString()));
    SetHeaderPicture(StandardPicture(QStyle::SP_FileDialogDetailedView, 32));
    Header()->setFixedHeight(60);
    setWindowTitle(FSel.Titulo());
    FUi->setupUi(Body());

    FModel = new QStandardItemModel(this);
    FUi->cxGridSelecionarTrimestre->setModel(FModel);
    ZNGrid::SetDefaultGridLayout(FUi->cxGridSelecionarTrimestre);
    // Sorting in the view would break the match between grid rows and FExibidos that Atual and
    // Excluir index by.
    FUi->cxGridSelecionarTrimestre->setSortingEnabled(false);
    FUi->cxGridSelecionarTrimestre->horizontalHeader()->setStretchLastSection(true);
    // The filter sees Enter before the table or the dialog can act on it.
    FUi->cxGridSelecionarTrimestre->installEventFilter(this);

    btnNovo = Buttons()->addButton(FSel.TextoBotaoNovo(), QDialogButtonBox::ActionRole);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnDelete = Buttons()->addButton(QStringLiteral("&Excluir"), QDialogButtonBox::ActionRole);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setToolTip(QStringLiteral("Excluir"));
    // Without this, Enter could press either of these buttons when it has the focus.
    for (QPushButton *button : {btnNovo, btnDelete})
        button->setAutoDefault(false);
    ButtonOK()->setText(QStringLiteral("&Selecionar"));
    Conectar();
    // FExibidos is still empty here, so selecting and deleting start disabled until rows are
    // shown.
    HabilitarAcoes();
    resize(760, 460);
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TKRFrmSelOperadoraCompetencia::~TKRFrmSelOperadoraCompetencia() = default;

void TKRFrmSelOperadoraCompetencia::Conectar()
{
    connect(btnNovo, &QPushButton::clicked, this, &TKRFrmSelOperadoraCompetencia::Novo);
    connect(btnDelete, &QPushButton::clicked, this, &TKRFrmSelOperadoraCompetencia::Excluir);
    connect(FUi->cbxOperadora, &QComboBox::currentIndexChanged, this, &TKRFrmSelOperadoraCompetencia::AplicarFiltro);
    connect(FUi->cbxTrimestre, &QComboBox::currentIndexChanged, this, &TKRFrmSelOperadoraCompetencia::AplicarFiltro);
    // clicked fires for the pressed button alone and not for setChecked, so code that checks a
    // radio itself must also call AplicarFiltro.
    for (QRadioButton *radio : {FUi->rbn4Ultimos, FUi->rbn8Ultimos, FUi->rbnTodos})
        connect(radio, &QRadioButton::clicked, this, &TKRFrmSelOperadoraCompetencia::AplicarFiltro);
    connect(FUi->rbnEspecificar, &QRadioButton::clicked, this, [this] {
        // Back to item 0, which MostrarLinhas reads as no quarter chosen. The blocker keeps the
        // combo's own signal from filtering a first time before the call below.
        const QSignalBlocker blocker(FUi->cbxTrimestre);
        FUi->cbxTrimestre->setCurrentIndex(0);
        AplicarFiltro();
    });
    // A double click records the choice and closes, unlike Enter in the grid, which only records
    // it.
    connect(FUi->cxGridSelecionarTrimestre, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            accept();
    });
}

QComboBox *TKRFrmSelOperadoraCompetencia::ComboOperadora() const { return FUi->cbxOperadora; }
QComboBox *TKRFrmSelOperadoraCompetencia::ComboTrimestre() const { return FUi->cbxTrimestre; }
QRadioButton *TKRFrmSelOperadoraCompetencia::Ultimos4() const { return FUi->rbn4Ultimos; }
QRadioButton *TKRFrmSelOperadoraCompetencia::Ultimos8() const { return FUi->rbn8Ultimos; }
QRadioButton *TKRFrmSelOperadoraCompetencia::Todos() const { return FUi->rbnTodos; }
QRadioButton *TKRFrmSelOperadoraCompetencia::Especificar() const { return FUi->rbnEspecificar; }
QTableView *TKRFrmSelOperadoraCompetencia::Grid() const { return FUi->cxGridSelecionarTrimestre; }

// Loads before showing, so a failed load is reported over the parent and the dialog never opens;
// the result then keeps its defaults, with resultado 0. When the load succeeds, the Preparar call
// in showEvent finds the work done and returns.
TSelecaoOperadora TKRFrmSelOperadoraCompetencia::Executar(QWidget *parent, const QString &frmNovo)
{
    TKRFrmSelOperadoraCompetencia dialog(parent);
    dialog.SetFrmNovo(frmNovo);
    TSelecaoOperadora result;
    if (!TratarErro(parent, [&] { dialog.Preparar(); }))
        return result;
    result.resultado = ZNWindows::ExecModal(dialog);
    // Taken whatever the dialog's result, since a deletion stands even when the user then cancels.
    result.excluiuAtual = dialog.ExcluiuAtual();
    if (result.resultado == QDialog::Accepted) {
        // accept closes only after Selecionar has stored the choice in the session, so the
        // session's key is the chosen one here.
        result.operadora = TSessao::Instance().Chave().operadora;
        result.trimestre = TSessao::Instance().Chave().trimestre;
    }
    return result;
}

// Covers a dialog that is shown without passing through Executar.
void TKRFrmSelOperadoraCompetencia::showEvent(QShowEvent *event)
{
    TZNfrmDialogWH::showEvent(event);
    TratarErro(this, [this] { Preparar(); });
}

void TKRFrmSelOperadoraCompetencia::Preparar()
{
    if (FPreparado)
        return;
    // Set before the load, so a dialog tries it once even when Listar throws.
    FPreparado = true;
    FLista = FSel.Listar();
    PreencherCombos();
    // The remembered registration is the current row when it is shown.
    const QString lembrado =
        TSessao::Instance().Chave().operadora + QLatin1Char('/') + TSessao::Instance().Chave().trimestre;
    MostrarLinhas(lembrado);
    // Enter in the grid records the choice (see eventFilter); the grid takes the keys.
    FUi->cxGridSelecionarTrimestre->setFocus();
}

// Refills both combos from FLista while keeping what the user had chosen. An empty operator combo
// means the first fill, which starts from the session's operator instead.
void TKRFrmSelOperadoraCompetencia::PreencherCombos()
{
    // Read before the clear calls below, which discard the current data.
    const QString operadora = FUi->cbxOperadora->currentData().toString();
    const QString trimestre = FUi->cbxTrimestre->currentData().toString();
    const QString escolhida = FUi->cbxOperadora->count() > 0 ? operadora : TSessao::Instance().Chave().operadora;
    // Clearing and adding items changes the current index; unblocked, each change would run
    // AplicarFiltro on half-filled combos.
    const QSignalBlocker blockOperadora(FUi->cbxOperadora);
    const QSignalBlocker blockTrimestre(FUi->cbxTrimestre);
    FUi->cbxOperadora->clear();
    for (const TItemFiltro &item : TSelOperadoraCompetencia::ItensOperadora(FLista))
        FUi->cbxOperadora->addItem(item.descricao, item.valor);
    const int indice = escolhida.isEmpty() ? -1 : FUi->cbxOperadora->findData(escolhida);
    // An operator that is no longer listed gives -1 from findData and falls back to item 0, which
    // means no operator filter.
    FUi->cbxOperadora->setCurrentIndex(indice > 0 ? indice : 0);
    FUi->cbxTrimestre->clear();
    for (const TItemFiltro &item : TSelOperadoraCompetencia::ItensTrimestre(FLista))
        FUi->cbxTrimestre->addItem(item.descricao, item.valor);
    // No earlier quarter, or one that has gone, leaves the combo at -1; MostrarLinhas treats that
    // like item 0.
    FUi->cbxTrimestre->setCurrentIndex(trimestre.isEmpty() ? -1 : FUi->cbxTrimestre->findData(trimestre));
}

TLimiteLista TKRFrmSelOperadoraCompetencia::Limite() const
{
    if (FUi->rbn4Ultimos->isChecked())
        return TLimiteLista::Ultimos4;
    if (FUi->rbn8Ultimos->isChecked())
        return TLimiteLista::Ultimos8;
    if (FUi->rbnEspecificar->isChecked())
        return TLimiteLista::Especificar;
    return TLimiteLista::Todos;
}

// The key is taken before the grid is rebuilt, so the same registration stays current if the new
// filter still shows it.
void TKRFrmSelOperadoraCompetencia::AplicarFiltro() { MostrarLinhas(ChaveAtual()); }

// Rebuilds the grid from FLista under the present filters and makes the row with chaveAtual
// current. A key that matches nothing, such as an empty one, selects the first row. Replacing
// FExibidos invalidates any pointer obtained earlier from Atual.
void TKRFrmSelOperadoraCompetencia::MostrarLinhas(const QString &chaveAtual)
{
    FUi->cbxTrimestre->setEnabled(FUi->rbnEspecificar->isChecked());
    const QComboBox *cbxOperadora = FUi->cbxOperadora;
    const QComboBox *cbxTrimestre = FUi->cbxTrimestre;
    // Item 0 and the unset index -1 both pass an empty string, meaning no filter on that field.
    const QString operadora = cbxOperadora->currentIndex() > 0 ? cbxOperadora->currentData().toString() : QString();
    const QString trimestre = cbxTrimestre->currentIndex() > 0 ? cbxTrimestre->currentData().toString() : QString();
    FExibidos = TSelOperadoraCompetencia::Filtrar(FLista, operadora, Limite(), trimestre);

    const std::vector<TColunaLista> colunas = FSel.Colunas();
    // clear also removes the columns and their headers, so they are set again on each pass.
    FModel->clear();
    FModel->setColumnCount(static_cast<int>(colunas.size()));
    for (int column = 0; column < static_cast<int>(colunas.size()); ++column)
        FModel->setHeaderData(column, Qt::Horizontal, colunas[column].campo);
    int atual = FExibidos.empty() ? -1 : 0;
    for (const TRegistroOperadora &row : FExibidos) {
        QList<QStandardItem *> items;
        for (const TColunaLista &coluna : colunas) {
            const QString &campo = coluna.campo;
            // The last branch is a catch-all: a column field other than the three named ones shows
            // the CNPJ.
            const QString valor = campo == QLatin1String("OperadoraID") ? row.OperadoraID
                                  : campo == QLatin1String("Trimestre") ? row.Trimestre
                                  : campo == QLatin1String("Nome")      ? row.Nome
                                                                        : row.CNPJ;
            items << new QStandardItem(valor);
        }
        // Checked before the append, when rowCount equals the index this row will get: with two
        // rows already in, a match on the third gives 2.
        if (Chave(row) == chaveAtual)
            atual = FModel->rowCount();
        FModel->appendRow(items);
    }
    ZNGrid::ConfGridFromColunas(FUi->cxGridSelecionarTrimestre, colunas);
    AjustarLarguraTitulos(FUi->cxGridSelecionarTrimestre);
    // selectRow also moves the current index, which is what Atual reads.
    if (atual >= 0)
        FUi->cxGridSelecionarTrimestre->selectRow(atual);
    HabilitarAcoes();
}

QString TKRFrmSelOperadoraCompetencia::ChaveAtual() const
{
    const TRegistroOperadora *row = Atual();
    return row ? Chave(*row) : QString();
}

// The pointer leads into FExibidos and lasts only until the next MostrarLinhas. Null when the grid
// has no current row, whose row number is then -1.
const TRegistroOperadora *TKRFrmSelOperadoraCompetencia::Atual() const
{
    const int row = FUi->cxGridSelecionarTrimestre->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(FExibidos.size()))
        return nullptr;
    return &FExibidos[static_cast<size_t>(row)];
}

// Looks at whether rows exist, not at whether one is current, so Selecionar and Excluir still test
// Atual themselves.
void TKRFrmSelOperadoraCompetencia::HabilitarAcoes()
{
    const bool temLinha = !FExibidos.empty();
    ButtonOK()->setEnabled(temLinha);
    btnDelete->setEnabled(temLinha);
}

// Stores the key in the session without closing anything; accept and the grid's Enter key share
// it. It is also false when storing the key fails.
bool TKRFrmSelOperadoraCompetencia::Selecionar()
{
    const TRegistroOperadora *row = Atual();
    if (!row) {
        ZNWindows::Warning(TSelOperadoraCompetencia::AvisoSelecionarVazio(), QStringLiteral("Atenção"), this);
        return false;
    }
    return TratarErro(this, [&] { TSessao::Instance().Selecionar(row->Chave()); });
}

// The dialog stays open when nothing could be recorded.
void TKRFrmSelOperadoraCompetencia::accept()
{
    if (Selecionar())
        TZNfrmDialogWH::accept();
}

// Leaves FExibidos and the grid untouched, so the caller must follow with MostrarLinhas.
void TKRFrmSelOperadoraCompetencia::Recarregar()
{
    FLista = FSel.Listar();
    PreencherCombos();
}

void TKRFrmSelOperadoraCompetencia::Novo()
{
    bool salvou = false;
    TratarErro(this, [&] {
        // The pointer frees the editor when the lambda ends, also after an exception, rather than
        // leaving it to live as long as this dialog.
        std::unique_ptr<QWidget> form(TZNViewRouter::Create(FFrmNovo, this));
        auto *dialog = qobject_cast<QDialog *>(form.get());
        // A form that is not a QDialog counts as not saved, and nothing is reloaded.
        salvou = dialog && ZNWindows::ExecModal(*dialog) == QDialog::Accepted;
        if (salvou)
            Recarregar();
    });
    if (!salvou)
        return;
    // The first row becomes the current one, then the filter applies.
    MostrarLinhas(FLista.empty() ? QString() : Chave(FLista.front()));
}

void TKRFrmSelOperadoraCompetencia::Excluir()
{
    const TRegistroOperadora *atual = Atual();
    if (!atual) {
        ZNWindows::Warning(TSelOperadoraCompetencia::AvisoExcluirVazio(), QStringLiteral("Atenção"), this);
        return;
    }
    // A copy, because Atual's pointer does not outlive a refill of FExibidos; the position is
    // likewise noted before the grid is rebuilt.
    const TRegistroOperadora row = *atual;
    const int posicao = FUi->cxGridSelecionarTrimestre->currentIndex().row();
    FSel.IniciarExclusao();
    if (!ZNWindows::Confirm(TSelOperadoraCompetencia::PerguntaExcluir(row), QStringLiteral("Excluir"), QMessageBox::No,
                            this))
        return;
    if (!TratarErro(this, [&] {
            FSel.Excluir(row, TSessao::Instance().Chave());
            // The session is closed only when the deleted row was the open registration, and
            // before the list is read again.
            if (FSel.ExcluiuAtual())
                TSessao::Instance().Fechar();
            Recarregar();
        }))
        return;
    if (FSel.ExcluiuAtual())
        emit ExcluiuRegistroAtual();
    // The row that took the deleted one's place stays current.
    MostrarLinhas(QString());
    // Deleting row 1 of five keeps row 1, now the following registration. Deleting the last, row
    // 4, leaves four rows, and min(4, 3) selects row 3.
    if (!FExibidos.empty())
        FUi->cxGridSelecionarTrimestre->selectRow(std::min(posicao, static_cast<int>(FExibidos.size()) - 1));
}

// Handles both Enter keys on the grid. Returning true consumes the key, so it cannot reach the
// default button and close the dialog.
bool TKRFrmSelOperadoraCompetencia::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FUi->cxGridSelecionarTrimestre && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter records the choice and leaves the dialog open.
            Selecionar();
            return true;
        }
    }
    return TZNfrmDialogWH::eventFilter(watched, event);
}

}  // namespace vela
