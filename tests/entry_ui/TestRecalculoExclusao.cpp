// The two data commands of the main window: "Recalcular Totais..." and "Excluir Movimentos...".
#include "EntryUiFixture.h"
#include "framework_ui/ScreenShot.h"

#include "db/ZNData.h"
#include "framework/ui/ZNFrmProgress.h"
#include "entry/ui/LancamentoListModel.h"
#include "entry/ui/LancamentoListView.h"
#include "import/ui/ExcluiMovimentoView.h"
#include "totals/ui/RecalculaTotaisView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace vela::test {
namespace {

// A movement row written straight into the table, without its roll-up: the totals are
// wrong until the next recalculation.
void LinhaSemTotais(const QString &item, const QString &sequencia, int eventos)
{
    // Only the item, its sequence and the events vary. The rest of the key is fixed at contract
    // type 1, segmentation 1, occurrence period 201401 and SP, which places the row in the list
    // that "Individual ou Familiar" opens with. The registration and quarter are named through
    // JanelaRegistradaTest because this is a free function outside the fixture.
    ZNData::Execute(QStringLiteral("insert into assistencial_uf (id_operadora, id_trimestre, id_tipo_contratacao, "
                                   "id_segmentacao, id_trimestre_ocorrencia, id_uf, id_item, id_sequencia, "
                                   "total_evento_ocorrido) values (:pop, :ptri, 1, 1, \"201401\", \"SP\", :pitem, "
                                   ":pseq, :pev)"),
                    {{QStringLiteral("pop"), JanelaRegistradaTest::kRegistro},
                     {QStringLiteral("ptri"), JanelaRegistradaTest::kTrimestre},
                     {QStringLiteral("pitem"), item},
                     {QStringLiteral("pseq"), sequencia},
                     {QStringLiteral("pev"), eventos}});
}

// The events a docked entry list shows for an item.
QString EventosNaLista(QWidget *view, const char *item)
{
    auto *lista = qobject_cast<TLancamentoListView *>(view);
    EXPECT_NE(lista, nullptr);
    // Returns a text no cell would show, so the caller's comparison fails legibly instead of the
    // null pointer being used.
    if (!lista)
        return QStringLiteral("(sem lista)");
    const int row = lista->Model().LinhaDoItem(QString::fromLatin1(item));
    return lista->Model().index(row, TLancamentoListModel::Eventos).data().toString();
}

// A row is stored without totals, the command is run through its dialog, and the 5 events must
// then appear in the database and in the list that was already open.
TEST_F(EntryUiTest, RecalculationCommandRebuildsTheTotalsAndReportsCompletion)
{
    Abrir();
    LinhaSemTotais(QStringLiteral("alergiaImunologia"), QStringLiteral("A.01.01"), 5);
    ASSERT_EQ(TotalItem(QStringLiteral("consultasMedicas"), "total_evento_ocorrido"), 0);
    // Docked before the command runs and kept until the end. The checks after the run therefore
    // show that an open list refreshes itself.
    QWidget *lista = No(QStringLiteral("Individual ou Familiar"));
    // A total of 0 is displayed as empty text, not as "0".
    EXPECT_EQ(EventosNaLista(lista, "consultasMedicas"), QString());

    QString titulo;
    QString botao;
    QString cabecalho;
    // Has to be installed before the action is triggered, because the dialog opens inside
    // trigger(). The handler plays the person at the dialog and returns its result; the texts are
    // copied out so that they can be checked once the dialog is gone.
    TZNDialogSeam::SetDialogHandler([&](QDialog &dialog) {
        // A cast to a reference throws if some other dialog opens, so the test can't go on with
        // the wrong one.
        auto &view = dynamic_cast<TRecalculaTotaisView &>(dialog);
        titulo = view.windowTitle();
        botao = view.ButtonOK()->text();
        cabecalho = view.HeaderText()->text();
        view.show();
        SaveScreen(&view, QStringLiteral("TRecalculaTotaisView"));
        // click() runs the connected slots before it returns, so result() on the next line already
        // reflects the run.
        view.ButtonOK()->click();
        return view.result();
    });
    window->Action(QStringLiteral("acRecalcularTotais"))->trigger();

    EXPECT_EQ(titulo, QStringLiteral("Recalcultar Totais"));
    EXPECT_EQ(botao, QStringLiteral("&Recalcular"));
    EXPECT_TRUE(cabecalho.contains(QStringLiteral("Esta opção irá recalcular os totais Apontados, bem como corrigir "
                                                  "alguns problemas.")));
    EXPECT_TRUE(cabecalho.contains(
        QStringLiteral("<B>O processo de recálculo pode ser demorado  devido a quantidade de  Apontamentos.</B>")));
    // Compares the whole list, so an additional message would fail as well.
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("O Recálculo dos Totais foi concluído com sucesso.")});
    EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Concluído")});
    // The item, its subgroup and its group. With a single movement row in the quarter, the sum at
    // each of the three levels is the same 5.
    for (const char *item : {"alergiaImunologia", "consultasMedicasAmb", "consultasMedicas"}) {
        EXPECT_EQ(TotalItem(QString::fromLatin1(item), "total_evento_ocorrido"), 5) << item;
        // The docked list shows the new totals.
        EXPECT_EQ(EventosNaLista(lista, item), QStringLiteral("5")) << item;
    }
}

TEST_F(EntryUiTest, CancelledRecalculationKeepsTheDialogOpenAndTheDataAsItWas)
{
    Abrir();
    LinhaSemTotais(QStringLiteral("alergiaImunologia"), QStringLiteral("A.01.01"), 5);

    // The person presses "Cancelar" in the progress window while the run goes on, and
    // confirms.
    bool cancelou = false;
    TZNDialogSeam::SetDialogHandler([&](QDialog &dialog) {
        auto &view = dynamic_cast<TRecalculaTotaisView &>(dialog);
        // Queued before the click below, since click() does not return until the run is over. The
        // timer can fire only when events are processed during the run, which is when the progress
        // window is up.
        QTimer::singleShot(0, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<TZNFrmProgress *>(top);
                // topLevelWidgets() also lists hidden windows, so the type alone is not enough to
                // find the one in use.
                if (progress && progress->isVisible()) {
                    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Recalculando"));
                    SaveScreen(progress, QStringLiteral("TRecalculaTotaisView_Progresso"));
                    // The answer must be set first: the confirmation is asked while the click is
                    // still being handled.
                    TZNDialogSeam::SetNextAnswer(QMessageBox::Yes);
                    progress->ButtonCancelar()->click();
                    cancelou = true;
                }
            }
        });
        view.ButtonOK()->click();
        // isHidden() looks at the button's own state, so this holds even if the dialog is not on
        // screen.
        EXPECT_FALSE(view.ButtonOK()->isHidden());
        // Reduces the result to two codes: everything other than Accepted is passed on as
        // Rejected.
        return view.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    window->Action(QStringLiteral("acRecalcularTotais"))->trigger();

    // Without this the checks below would say nothing about cancelling, for example if the timer
    // had never found a progress window.
    ASSERT_TRUE(cancelou);
    EXPECT_FALSE(Mensagens().contains(QStringLiteral("O Recálculo dos Totais foi concluído com sucesso.")));
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Processo cancelado pelo usuário.")));
    // The group's total is still 0 although a row with 5 events exists, so nothing of the
    // interrupted run was kept. The row itself must survive too.
    EXPECT_EQ(TotalItem(QStringLiteral("consultasMedicas"), "total_evento_ocorrido"), 0);
    EXPECT_EQ(LinhasMovimento(), 1);
}

// Runs the command twice on the same data, first cancelled and then confirmed, so the first half
// also proves that the second starts from an untouched quarter.
TEST_F(EntryUiTest, DeletionCommandEmptiesTheQuarterOnlyWhenConfirmed)
{
    Abrir();
    LinhaSemTotais(QStringLiteral("alergiaImunologia"), QStringLiteral("A.01.01"), 5);
    // The inserted row brings no totals, so the item's total is set by hand to give the list a
    // figure that can disappear. It must happen before the list is opened.
    ZNData::Execute(QStringLiteral("update assistencial set total_evento_ocorrido = 5 where id_item = "
                                   "\"alergiaImunologia\""));
    QWidget *lista = No(QStringLiteral("Individual ou Familiar"));
    ASSERT_EQ(EventosNaLista(lista, "alergiaImunologia"), QStringLiteral("5"));

    // Cancelar touches nothing.
    TZNDialogSeam::SetDialogHandler([](QDialog &dialog) {
        auto &view = dynamic_cast<TExcluiMovimentoView &>(dialog);
        view.show();
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Excluir Movimento"));
        EXPECT_EQ(view.ButtonOK()->text(), QStringLiteral("Excluir"));
        EXPECT_TRUE(view.HeaderText()->text().contains(
            QStringLiteral("É aconselhável que você faça um backup antes de realizar este processo.")));
        EXPECT_NE(view.findChild<QLabel *>(QStringLiteral("lblAviso")), nullptr);
        SaveScreen(&view, QStringLiteral("TExcluiMovimentoView"));
        view.ButtonCancelar()->click();
        return view.result();
    });
    window->Action(QStringLiteral("acExcluiMovimento"))->trigger();
    EXPECT_EQ(LinhasMovimento(), 1);
    // Cancelling is silent. The exact comparison after the confirmed run depends on this, since it
    // allows one message in all.
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_EQ(EventosNaLista(lista, "alergiaImunologia"), QStringLiteral("5"));

    // Replaces the cancelling handler; from here on the dialog is confirmed.
    TZNDialogSeam::SetDialogHandler([](QDialog &dialog) {
        auto &view = dynamic_cast<TExcluiMovimentoView &>(dialog);
        view.ButtonOK()->click();
        return view.result();
    });
    window->Action(QStringLiteral("acExcluiMovimento"))->trigger();
    EXPECT_EQ(LinhasMovimento(), 0);
    EXPECT_EQ(Mensagens(),
              QStringList{QStringLiteral("Todos os apontamentos para o trimestre 2014/04 foram excluídos.")});
    EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Concluído")});
    // The list shows every item without figures.
    auto *view = qobject_cast<TLancamentoListView *>(lista);
    ASSERT_NE(view, nullptr);
    // Must stop the test: with an empty model the loop below would pass without checking a single
    // row.
    ASSERT_EQ(view->Model().rowCount(), 64);
    for (int row = 0; row < view->Model().rowCount(); ++row) {
        EXPECT_EQ(view->Model().index(row, TLancamentoListModel::Eventos).data().toString(), QString()) << row;
        EXPECT_EQ(view->Model().index(row, TLancamentoListModel::Despesa).data().toString(), QString()) << row;
    }
    SaveScreen(window.get(), QStringLiteral("TLancamentoListView_AposExclusao"));
    // The empty structure is back: every item of every contract type and segmentation.
    EXPECT_EQ(ZNData::Scalar(QStringLiteral("select count(*) from assistencial where id_operadora = :pop and "
                                            "id_trimestre = :ptri"),
                             {{QStringLiteral("pop"), kRegistro}, {QStringLiteral("ptri"), kTrimestre}})
                  .toInt(),
              504);
}

}  // namespace
}  // namespace vela::test
