/*
 * Loads the rows of a statement as text into an item model and shows them through a filter model,
 * so the user can search, narrow and choose one. The constructor loads first and configures the
 * grid afterwards, because column matching needs the field names already in the headers. Those
 * names stay under a separate header role while labels replace the displayed text, and lookups by
 * field rely on them. Confirming closes the dialog as accepted, and Valor then reads the return
 * field from the grid's current row.
 */
#include "db/ui/FrmPesquisa.h"

#include "db/ZNData.h"
#include "framework/ZNString.h"
#include "framework/ui/FiltroGradeView.h"
#include "framework/ui/LarguraTitulos.h"
#include "framework/ui/ZNFrmDBLocate.h"
#include "db/ui/ZNGrid.h"
#include "framework/ui/ZNWindows.h"
#include "ui_FrmPesquisa.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>

namespace vela {

TfrmPesquisa::TfrmPesquisa(const QString &titulo, const QString &sql, const QString &campoRetorno,
                           const QString &campoPesquisa, const std::vector<TColunaLista> &colunas, QWidget *parent)
    : TZNfrmDialog(parent),
      FUi(std::make_unique<Ui::FrmPesquisa>()),
      FCampoRetorno(campoRetorno),
      FCampoPesquisa(campoPesquisa)
{
    setObjectName(QStringLiteral("frmPesquisa"));
    setWindowTitle(QStringLiteral("Pesquisar - ") + titulo);
    FUi->setupUi(Body());
    FModel = new QStandardItemModel(this);
    FFiltro = new TFiltroGradeModel(this);
    FFiltro->setSourceModel(FModel);
    Carregar(sql);
    const int largura = MostrarColunas(colunas);

    auto *localizar = Buttons()->addButton(QStringLiteral("&Localizar"), QDialogButtonBox::ActionRole);
    auto *filtrar = Buttons()->addButton(QStringLiteral("F&iltrar"), QDialogButtonBox::ActionRole);
    localizar->setObjectName(QStringLiteral("btnLocalizar"));
    filtrar->setObjectName(QStringLiteral("btnFiltrar"));
    // Without this, a dialog button that gains focus becomes the default one and would answer the
    // Enter key in place of the confirm button.
    localizar->setAutoDefault(false);
    filtrar->setAutoDefault(false);
    ButtonOK()->setText(QStringLiteral("&Selecionar"));
    ButtonCancelar()->setText(QStringLiteral("&Fechar"));
    // The lambda drops the bool that clicked sends, so Localizar runs with its default empty text.
    connect(localizar, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(filtrar, &QPushButton::clicked, this, &TfrmPesquisa::AbrirFiltro);
    connect(Grid(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            accept();
    });
    // Selecting a row also makes it current, so confirming at once returns the first row's value.
    if (FFiltro->rowCount() > 0)
        Grid()->selectRow(0);
    AtualizarStatus();
    // As wide as the columns plus a margin, and never narrower than high.
    const int altura = 420;
    // Columns taking 300 pixels give max(340, 420) = 420, and columns taking 600 give 640.
    resize(std::max(largura + 40, altura), altura);
}

// Defined here because the header only forward-declares Ui::FrmPesquisa, and unique_ptr needs the
// complete type to delete it.
TfrmPesquisa::~TfrmPesquisa() = default;

QTableView *TfrmPesquisa::Grid() const { return FUi->grdPesquisa; }

QLabel *TfrmPesquisa::Status() const { return FUi->lblRegistros; }

void TfrmPesquisa::Carregar(const QString &sql)
{
    TZNQuery query;
    query.SetSQL(sql);
    query.Open();
    const QSqlRecord record = query.Raw().record();
    // The columns must exist before their headers are set, since the item model refuses header
    // data for a column it does not have.
    FModel->setColumnCount(record.count());
    for (int column = 0; column < record.count(); ++column) {
        FModel->setHeaderData(column, Qt::Horizontal, record.fieldName(column));
        // Second copy of the field name, under its own role: the displayed header is later
        // overwritten by the label, and Coluna would then find nothing by field.
        FModel->setHeaderData(column, Qt::Horizontal, record.fieldName(column), kZNFieldNameRole);
    }
    while (query.Next()) {
        QList<QStandardItem *> items;
        // Values are stored as trimmed text, so padding from fixed-length columns affects neither
        // the search nor the returned value.
        for (int column = 0; column < record.count(); ++column)
            items << new QStandardItem(query.Value(column).toString().trimmed());
        FModel->appendRow(items);
    }
}

// The model is attached before the configuration helpers run, because they work on the view's
// current model. The returned sum covers the row header and the visible columns, and the
// constructor derives the window width from it.
int TfrmPesquisa::MostrarColunas(const std::vector<TColunaLista> &colunas)
{
    QTableView *grid = Grid();
    grid->setModel(FFiltro);
    ZNGrid::SetDefaultGridLayout(grid);
    ZNGrid::ConfGridFromColunas(grid, colunas);
    AjustarLarguraTitulos(grid);
    // Fields without a width take their text's.
    int largura = grid->verticalHeader()->width();
    for (int column = 0; column < FModel->columnCount(); ++column) {
        const QString campo = FModel->headerData(column, Qt::Horizontal, kZNFieldNameRole).toString();
        const bool semLargura = std::none_of(colunas.begin(), colunas.end(), [&](const TColunaLista &c) {
            return c.largura > 0 && ZNString::Equals(c.campo, campo);
        });
        if (semLargura)
            grid->resizeColumnToContents(column);
        if (!grid->isColumnHidden(column))
            largura += grid->columnWidth(column);
    }
    // Stretching comes after the sum, so the last column was counted at its own width and not at
    // whatever space the view had left.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->installEventFilter(this);
    return largura;
}

// Position of a field in the loaded statement, or -1 when the statement does not have it.
int TfrmPesquisa::Coluna(const QString &campo) const
{
    for (int column = 0; column < FModel->columnCount(); ++column)
        if (ZNString::Equals(FModel->headerData(column, Qt::Horizontal, kZNFieldNameRole).toString(), campo))
            return column;
    return -1;
}

QString TfrmPesquisa::Valor() const
{
    const int column = Coluna(FCampoRetorno);
    const QModelIndex current = Grid()->currentIndex();
    if (column < 0 || !current.isValid())
        return QString();
    // The current row is a row of the filtered view, so the value has to be read through the
    // filter model. The same row number in FModel could be another record once a filter is active.
    return FFiltro->index(current.row(), column).data().toString();
}

void TfrmPesquisa::AtualizarStatus()
{
    Status()->setText(ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), FFiltro->rowCount()));
}

void TfrmPesquisa::Localizar(const QString &textoInicial)
{
    TZNFrmDBLocate locate(Grid(), FCampoPesquisa, textoInicial, this);
    ZNWindows::ExecModal(locate);
}

void TfrmPesquisa::Filtrar(const QString &campo, const QString &texto)
{
    // Blank text removes the filter instead of searching for blanks.
    if (texto.trimmed().isEmpty())
        Filtrar(std::nullopt);
    else
        Filtrar(TCondicaoFiltro{campo, TOperadorFiltro::Como, texto});
}

void TfrmPesquisa::Filtrar(const std::optional<TCondicaoFiltro> &condicao)
{
    // No condition passes column -1. A condition on a field that is not found falls back to column
    // 0, since max(-1, 0) is 0.
    FFiltro->SetCondicao(condicao, condicao ? std::max(Coluna(condicao->campo), 0) : -1);
    // The row chosen before may have been filtered out, so the first remaining one becomes
    // current. With no rows left there is nothing to select.
    if (FFiltro->rowCount() > 0)
        Grid()->selectRow(0);
    AtualizarStatus();
}

void TfrmPesquisa::AbrirFiltro()
{
    QList<TCampoFiltro> campos;
    for (int column = 0; column < FModel->columnCount(); ++column) {
        // Hidden columns are not offered, so the user can filter only on what the grid shows. The
        // dialog gets both the field name and the label.
        if (!Grid()->isColumnHidden(column))
            campos.append({FModel->headerData(column, Qt::Horizontal, kZNFieldNameRole).toString(),
                           FModel->headerData(column, Qt::Horizontal).toString()});
    }
    TFiltroGradeView dialog(campos, FFiltro->Condicao(), this);
    // Without a filter yet, the dialog starts on the field searched by default.
    if (!FFiltro->Condicao())
        dialog.SetCondicao(TCondicaoFiltro{FCampoPesquisa, TOperadorFiltro::Como, QString()});
    if (ZNWindows::ExecModal(dialog) == QDialog::Accepted)
        Filtrar(dialog.Condicao());
}

// Sees the grid's keys before the grid does. Returning true consumes the key, which keeps the
// grid's own keyboard search from also reacting to it.
bool TfrmPesquisa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        // A printable character starts a search with it.
        const QString text = key->text();
        // Lets "a" (97) or a space (32) through, but not Tab (9) or Escape (27). Ctrl and Alt
        // combinations are left to shortcuts.
        if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() <= 8364 && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Localizar(text);
            return true;
        }
    }
    return TZNfrmDialog::eventFilter(watched, event);
}

}  // namespace vela
