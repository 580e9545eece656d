/*
 * Searches one column of a grid's model from the top and selects the first row whose displayed
 * text matches. The constructor lists the visible columns by label and preselects the one with the
 * default field name; accept turns the chosen label back into a column, calls Localizar and closes
 * as accepted only when a row is found. The grid is held by a bare pointer: it needs a model
 * before the dialog is built and must outlive it.
 */
#include "framework/ui/ZNFrmDBLocate.h"

#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "framework/ui/ZNWindows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace vela {

namespace {

// A role the model does not fill gives an empty string, so a column without a field name simply
// has an empty one.
QString HeaderText(const QAbstractItemModel &model, int column, int role)
{
    return model.headerData(column, Qt::Horizontal, role).toString();
}

}  // namespace

TZNFrmDBLocate::TZNFrmDBLocate(QTableView *grid, const QString &defaultField, const QString &initialText,
                               QWidget *parent)
    : TZNfrmDialog(parent), FGrid(grid)
{
    setObjectName(QStringLiteral("ZNFrmDBLocate"));
    setWindowTitle(QStringLiteral("Localizar"));
    FCampos = new QListWidget(Body());
    FCampos->setObjectName(QStringLiteral("lstCampos"));
    // Sorted by label, so a row of this list is not a column number; accept has to look the column
    // up by its label.
    FCampos->setSortingEnabled(true);
    FTexto = new QLineEdit(Body());
    FTexto->setObjectName(QStringLiteral("edtLocalizar"));
    FMaiusculas = new QCheckBox(QStringLiteral("Diferenciar maiúsculas/Minúsculas"), Body());
    FCampoInteiro = new QCheckBox(QStringLiteral("Coincidir campo inteiro"), Body());
    auto *examinar = new QLabel(QStringLiteral("E&xaminar:"), Body());
    auto *localizar = new QLabel(QStringLiteral("L&ocalizar:"), Body());
    // The buddies make Alt+X go to the column list and Alt+O to the text.
    examinar->setBuddy(FCampos);
    localizar->setBuddy(FTexto);

    auto *layout = new QGridLayout(Body());
    layout->setContentsMargins(9, 9, 9, 0);
    layout->addWidget(localizar, 0, 0);
    layout->addWidget(FTexto, 1, 0);
    layout->addWidget(examinar, 2, 0);
    layout->addWidget(FCampos, 3, 0);
    layout->addWidget(FMaiusculas, 4, 0);
    layout->addWidget(FCampoInteiro, 5, 0);

    // Visible text columns only: the grids of this program hold no memo or binary fields.
    const QAbstractItemModel &model = *grid->model();
    QString defaultLabel;
    for (int column = 0; column < model.columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const QString label = HeaderText(model, column, Qt::DisplayRole);
        FCampos->addItem(label);
        // When several visible columns carry the field name, the last one wins.
        if (ZNString::Equals(HeaderText(model, column, kZNFieldNameRole), defaultField))
            defaultLabel = label;
    }
    // Looked up after the loop because sorted insertion moves rows: adding "Ano" after "Nome"
    // pushes "Nome" from row 0 to row 1.
    const QList<QListWidgetItem *> found = FCampos->findItems(defaultLabel, Qt::MatchExactly);
    // With no default column the first label in sorted order is chosen.
    FCampos->setCurrentRow(!defaultLabel.isEmpty() && !found.isEmpty() ? FCampos->row(found.first()) : 0);
    // Limits the list to about six rows: rows 17 pixels high give 17 * 6 + 4 = 106.
    FCampos->setMaximumHeight(FCampos->sizeHintForRow(0) * 6 + 4);
    FTexto->setText(initialText);
    FTexto->setCursorPosition(static_cast<int>(initialText.size()));
    FTexto->setFocus();
    ButtonOK()->setDefault(true);
    resize(320, sizeHint().height());
}

void TZNFrmDBLocate::showEvent(QShowEvent *event)
{
    TZNfrmDialog::showEvent(event);
    // The typed character stays unselected, so that the next one adds to it.
    QTimer::singleShot(0, FTexto, [this] {
        FTexto->deselect();
        FTexto->setCursorPosition(static_cast<int>(FTexto->text().size()));
    });
}

// Starts at row 0 and not at the current row, so repeating a search gives the same row. By default
// "an" finds "Ana"; with case or whole value switched on it does not. An empty text matches the
// beginning of every value and so gives row 0 of a filled grid.
int TZNFrmDBLocate::Localizar(int column, const QString &text) const
{
    const QAbstractItemModel &model = *FGrid->model();
    const Qt::CaseSensitivity cs = FMaiusculas->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int row = 0; row < model.rowCount(); ++row) {
        // Compares the text the user sees, formatting included, not the stored value.
        const QString value = model.index(row, column).data(Qt::DisplayRole).toString();
        const bool matches = FCampoInteiro->isChecked() ? value.compare(text, cs) == 0 : value.startsWith(text, cs);
        if (matches)
            return row;
    }
    return -1;
}

void TZNFrmDBLocate::accept()
{
    const QString label = FCampos->currentItem() ? FCampos->currentItem()->text() : QString();
    const QAbstractItemModel &model = *FGrid->model();
    int column = -1;
    // Skips hidden columns as the constructor did, and stops at the first visible column with this
    // label.
    for (int c = 0; c < model.columnCount() && column < 0; ++c)
        if (!FGrid->isColumnHidden(c) && HeaderText(model, c, Qt::DisplayRole) == label)
            column = c;
    if (column < 0) {
        ZNWindows::Warning(QStringLiteral("Erro interno ao localizar campo \"") + label + QLatin1Char('!'),
                           QStringLiteral("Localizar"), this);
        reject();
        return;
    }
    const int row = Localizar(column, FTexto->text());
    // Leaves the dialog open so that the user can change the text or the column and try again.
    if (row < 0) {
        ZNWindows::Warning(QStringLiteral("Não foi possível localizar o campo: ") + kLineBreak + kLineBreak + label +
                               QStringLiteral(": ") + FTexto->text(),
                           QStringLiteral("Atenção"), this);
        return;
    }
    FGrid->selectRow(row);
    // Brings the matched cell into view, which may also need a sideways scroll.
    FGrid->scrollTo(model.index(row, column));
    TZNfrmDialog::accept();
}

}  // namespace vela
