/*
 * Shows the open registration as the single row of a grid and opens the editor on it. The toolbar,
 * the context menu and a double click all lead to Editar, which runs the editor and, when it was
 * accepted, reloads the grid and emits Alterado. Atualizar takes the key from the session each
 * time, so the grid follows whichever registration is open when it is called.
 */
#include "operators/ui/CompetenciaListView.h"
#include "db/Sessao.h"

#include "db/ui/ZNGrid.h"
#include "framework/ui/ZNWindows.h"
#include "framework/ui/LarguraTitulos.h"
#include "framework/ui/TratarErro.h"
#include "operators/CompetenciaList.h"
#include "operators/ui/CompetenciaEditView.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vela {

TCompetenciaListView::TCompetenciaListView(QWidget *parent) : TZNfrmForm(parent)
{
    setObjectName(QStringLiteral("CompetenciaListView"));
    setWindowTitle(QStringLiteral("Operadora"));
    alEditar = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Editar"), this);
    alEditar->setObjectName(QStringLiteral("alEditar"));
    alEditar->setToolTip(QStringLiteral("Editar"));
    auto *toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->addAction(alEditar);

    cxGridOperadoraView = new QTableView(this);
    cxGridOperadoraView->setObjectName(QStringLiteral("cxGridOperadoraView"));
    cxGridOperadoraView->setAccessibleName(QStringLiteral("Operadora e Trimestre aberto"));
    FModel = new QStandardItemModel(this);
    cxGridOperadoraView->setModel(FModel);
    ZNGrid::SetDefaultGridLayout(cxGridOperadoraView);
    cxGridOperadoraView->setSortingEnabled(false);
    cxGridOperadoraView->horizontalHeader()->setStretchLastSection(true);
    // Without this policy the view does not send customContextMenuRequested, which the menu below
    // depends on.
    cxGridOperadoraView->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(cxGridOperadoraView, 1);

    connect(alEditar, &QAction::triggered, this, [this] { Editar(); });
    connect(cxGridOperadoraView, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Editar();
    });
    connect(cxGridOperadoraView, &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(alEditar);
        // A scrolling view gives the position relative to its viewport, so the viewport does the
        // conversion to screen coordinates.
        menu.exec(cxGridOperadoraView->viewport()->mapToGlobal(pos));
    });
    // Comes last because it fills the model and lays out the grid created above.
    Atualizar();
}

void TCompetenciaListView::Atualizar()
{
    const std::vector<TColunaLista> colunas = TCompetenciaList::Colunas();
    FModel->clear();
    // Clearing the model also removed its columns, and header data is accepted only for columns
    // that exist.
    FModel->setColumnCount(static_cast<int>(colunas.size()));
    for (int column = 0; column < static_cast<int>(colunas.size()); ++column)
        FModel->setHeaderData(column, Qt::Horizontal, colunas[column].campo);
    TratarErro(this, [this] {
        // No open registration leaves the grid empty, and so does a reported error; the columns
        // are still set up afterwards. The items have to follow the order of Colunas.
        if (const std::optional<TOperadoraAberta> aberta = TCompetenciaList::Abrir(TSessao::Instance().Chave()))
            FModel->appendRow({new QStandardItem(aberta->ID_Operadora), new QStandardItem(aberta->Nome),
                               new QStandardItem(aberta->CNPJ)});
    });
    ZNGrid::ConfGridFromColunas(cxGridOperadoraView, colunas);
    AjustarLarguraTitulos(cxGridOperadoraView);
    if (FModel->rowCount() > 0)
        cxGridOperadoraView->selectRow(0);
}

int TCompetenciaListView::Editar()
{
    // A new editor for each call, since one loads its data only once. The action is set before it
    // is shown, because the loading reads it then.
    TCompetenciaEditView editor(this);
    editor.SetAction(QStringLiteral("EDITAR"));
    const int result = ZNWindows::ExecModal(editor);
    if (result == QDialog::Accepted) {
        // The grid is reloaded before the signal, so receivers find it up to date.
        Atualizar();
        emit Alterado();
    }
    return result;
}

}  // namespace vela
