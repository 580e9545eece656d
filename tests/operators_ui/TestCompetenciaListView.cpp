/*
 * Drives the operator list view and checks what its grid shows for the registration that is open
 * in the session. Registrar stores registrations and Abrir opens one of them before the view is
 * built, because the grid's content follows the open one. Edits run through the dialog seam: a
 * handler receives the editor, works its widgets and returns the dialog result. The last test also
 * covers the selection dialog and compares accessible text with the masked text.
 */
#include "OperatorsUiSupport.h"
#include "app_ui/QStringPrinter.h"
#include "common/NomesAcessiveis.h"

#include "framework/ui/ZNViewRouter.h"
#include "operators/ui/CompetenciaEditView.h"
#include "operators/ui/CompetenciaListView.h"
#include "operators/ui/KRFrmSelOperadoraCompetencia.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

using namespace vela;

namespace {

class CompetenciaListViewTest : public test::OperatorScreenTest {};

// Returns the text of row 0 as the grid displays it. A column with its own styled delegate is read
// through displayText, which applies the mask; without one, the model's value is returned
// unchanged.
QString Celula(const QTableView *grid, int column)
{
    const QModelIndex index = grid->model()->index(0, column);
    auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(column));
    return delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString();
}

TEST_F(CompetenciaListViewTest, ShowsTheOpenRegistrationMaskedAndEditsIt)
{
    Registrar(QStringLiteral("000019"), QStringLiteral("201404"), QStringLiteral("Saude Boa Ltda"));
    // A second quarter of the same operator makes the single-row check meaningful: the grid must
    // leave out stored registrations that are not open.
    Registrar(QStringLiteral("000019"), QStringLiteral("201403"), QStringLiteral("Saude Antiga Ltda"));
    Abrir(QStringLiteral("000019"), QStringLiteral("201404"));
    // The guarded pointer turns null if the widget is deleted, so the final check accepts a close
    // that destroys the view as well as one that hides it.
    QPointer<QWidget> created = TZNViewRouter::Create(QStringLiteral("TCompetenciaListView"));
    auto *view = qobject_cast<TCompetenciaListView *>(created.data());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Operadora"));
    QTableView *grid = view->Grid();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Registro ANS"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Razão Social"));
    EXPECT_EQ(Celula(grid, 0), QStringLiteral("00001-9"));
    EXPECT_EQ(Celula(grid, 1), QStringLiteral("Saude Boa Ltda"));
    EXPECT_EQ(Celula(grid, 2), QStringLiteral("11.222.333/0001-81"));
    view->resize(760, 200);
    test::SalvarTela(*view, QStringLiteral("TCompetenciaListView"));

    // A double-click opens the editor on the open registration; OK refreshes the row.
    QSignalSpy alterado(view, &TCompetenciaListView::Alterado);
    QString acao;
    // The handler has to be in place before the double-click that opens the editor. It captures
    // acao by reference, so the value can be checked after the editor has gone.
    TZNDialogSeam::SetDialogHandler([&acao](QDialog &dialog) {
        auto &editor = static_cast<TCompetenciaEditView &>(dialog);
        acao = editor.Action();
        editor.show();
        editor.Nome()->setText(QStringLiteral("Saude Melhor Ltda"));
        editor.ButtonOK()->click();
        return editor.result();
    });
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    // An item view accepts a double-click on the cell that was pressed before it, so a single
    // click goes first.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(TZNDialogSeam::Dialogs(), QStringList({QStringLiteral("TCompetenciaEditView")}));
    EXPECT_EQ(acao, QStringLiteral("EDITAR"));
    EXPECT_EQ(alterado.count(), 1);
    EXPECT_EQ(Celula(grid, 1), QStringLiteral("Saude Melhor Ltda"));

    // Cancelling the editor changes nothing.
    TZNDialogSeam::SetDialogHandler([](QDialog &) { return int(QDialog::Rejected); });
    // The action is a second way to the editor. The spy keeps its earlier entry, so a count still
    // at 1 means the rejected edit emitted nothing.
    view->AcaoEditar()->trigger();
    EXPECT_EQ(alterado.count(), 1);
    view->close();
    EXPECT_TRUE(created.isNull() || !created->isVisible());
}

TEST_F(CompetenciaListViewTest, WithoutAnOpenRegistrationTheGridIsEmpty)
{
    // The registration is stored but Abrir is not called, so zero rows shows that the grid depends
    // on the open key and not on the table having data.
    Registrar(QStringLiteral("000019"), QStringLiteral("201404"), QStringLiteral("Saude Boa Ltda"));
    TCompetenciaListView *view = new TCompetenciaListView;
    EXPECT_EQ(view->Grid()->model()->rowCount(), 0);
    delete view;
}

}  // namespace

// Assistive technology reads the grids by name and the masked columns as they are shown,
// not as stored (000019, 201404, 11222333000181).
TEST_F(CompetenciaListViewTest, GridsAreNamedAndReadAsShown)
{
    Registrar(QStringLiteral("000019"), QStringLiteral("201404"), QStringLiteral("Saude Boa Ltda"));
    Abrir(QStringLiteral("000019"), QStringLiteral("201404"));
    QPointer<QWidget> created = TZNViewRouter::Create(QStringLiteral("TCompetenciaListView"));
    auto *view = qobject_cast<TCompetenciaListView *>(created.data());
    ASSERT_NE(view, nullptr);
    view->resize(760, 200);
    view->show();
    EXPECT_EQ(test::SemNomeAcessivel(*view), QStringList());
    QTableView *grid = view->Grid();
    EXPECT_EQ(test::TextoAcessivelCelula(*grid, 0, 0), QStringLiteral("00001-9"));
    EXPECT_EQ(test::TextoAcessivelCelula(*grid, 0, 2), QStringLiteral("11.222.333/0001-81"));
    view->close();

    TKRFrmSelOperadoraCompetencia dialog;
    dialog.Preparar();
    dialog.show();
    EXPECT_EQ(test::SemNomeAcessivel(dialog), QStringList());
    auto *selecao = dialog.findChild<QTableView *>(QStringLiteral("cxGridSelecionarTrimestre"));
    ASSERT_NE(selecao, nullptr);
    // The loop below reads row 0, so an empty grid has to stop the test here.
    ASSERT_GT(selecao->model()->rowCount(), 0);
    QStringList linha;
    for (int column = 0; column < selecao->model()->columnCount(); ++column)
        if (!selecao->isColumnHidden(column))
            linha << test::TextoAcessivelCelula(*selecao, 0, column);
    EXPECT_TRUE(linha.contains(QStringLiteral("00001-9"))) << linha.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(linha.contains(QStringLiteral("2014/04"))) << linha.join(QLatin1Char('|')).toStdString();
}
