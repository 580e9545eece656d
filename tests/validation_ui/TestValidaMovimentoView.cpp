// "Validar o Movimento..." of the main window: the run on its own thread, the findings with
// their filter, counts and text, the way to the entry editor, printing, a cancelled run and,
// in the generation's automatic mode, a run that fails.
#include "common_ui/ValidacaoUiFixture.h"
#include "framework_ui/ScreenShot.h"

#include "framework/Errors.h"
#include "entry/ui/LancamentoEditModel.h"
#include "entry/ui/LancamentoEditView.h"
#include "entry/LancamentoEdit.h"
#include "validation/ValidaMovimento.h"
#include "validation/ui/ModeloErrosValidacao.h"
#include "validation/ui/ValidaMovimentoProcessaView.h"
#include "validation/ui/ValidaMovimentoView.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace vela::test {

namespace {

// Dialogs are answered by class name: a function given to Responder() plays the user and returns
// the dialog's result. SetUp registers the usual answers, and a test can register its own for the
// same name.
class ValidaMovimentoViewTest : public ValidacaoUiTest {
protected:
    void SetUp() override
    {
        ValidacaoUiTest::SetUp();
        // The entry editor, opened by the router: where it stands is recorded.
        editor.clear();
        // Each opening adds one string to `editor`: window title, header and current row, parted
        // by "|". With the row of 201401 and SP current it ends in "|201401|SP"; with no current
        // row it ends in "|-".
        Responder(QStringLiteral("TLancamentoEditView"), [this](QDialog &dialog) {
            auto &view = dynamic_cast<TLancamentoEditView &>(dialog);
            view.show();
            const int row = view.Grid()->currentIndex().row();
            const QString linha =
                row < 0 ? QStringLiteral("-")
                        : view.Model().Linha(row).ocorrencia + QLatin1Char('|') + view.Model().Linha(row).uf;
            editor << view.windowTitle() + QLatin1Char('|') + view.HeaderText()->text() + QLatin1Char('|') + linha;
            SaveScreen(&view, QStringLiteral("TLancamentoEditView_achado"));
            return int(QDialog::Accepted);
        });
        // The print preview is turned away at once; the tests only ask whether it was opened.
        Responder(QStringLiteral("TZNfrmFastReport"), [](QDialog &) { return int(QDialog::Rejected); });
        // By default the run is left to finish: Aguardar waits for the dialog and hands on its
        // result.
        Responder(QStringLiteral("TValidaMovimentoProcessaView"), [](QDialog &dialog) {
            dialog.show();
            SaveScreen(&dialog, QStringLiteral("TValidaMovimentoProcessaView"));
            return Aguardar(dialog);
        });
    }
    void TearDown() override
    {
        // The hook is static and outlives the view, so one left behind would also change the runs
        // of later tests.
        TValidaMovimentoView::SetPrepararExecucao({});
        ValidacaoUiTest::TearDown();
    }

    // Runs "Validar o Movimento..." from the main window; `uso` works with the findings view.
    void ComandoValidar(const std::function<void(TValidaMovimentoView &)> &uso)
    {
        // The lambda holds `visto` and `uso` by reference, which is sound because the dialog is
        // answered while trigger() is still running.
        bool visto = false;
        Responder(QStringLiteral("TValidaMovimentoView"), [&](QDialog &dialog) {
            auto &view = dynamic_cast<TValidaMovimentoView &>(dialog);
            view.show();
            visto = true;
            uso(view);
            return int(QDialog::Accepted);
        });
        window->Action(QStringLiteral("acValidaMovimento"))->trigger();
        // If the view never opened, the checks in `uso` would be skipped and the test would pass
        // without them.
        EXPECT_TRUE(visto);
    }

    QStringList editor;

    // Reads the model's current list, so the result follows the filter chosen in the view.
    static QStringList Tipos(const TValidaMovimentoView &view)
    {
        QStringList tipos;
        for (const TErroValidacao &achado : view.Modelo().Achados())
            tipos << achado.tipo;
        return tipos;
    }

    static int Linha(const TValidaMovimentoView &view, const QString &item)
    {
        const auto &achados = view.Modelo().Achados();
        for (size_t i = 0; i < achados.size(); ++i)
            if (achados[i].id_item == item)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ValidaMovimentoViewTest, FindingsAreListedFilteredAndLeadToTheEditorOnTheirEntry)
{
    // Contract types 1 and 2 are offered, but type 2 has no entries, which adds a warning to the
    // errors found in the entries of type 1.
    Abrir(kTresLinhas, {1, 2});
    ComandoValidar([&](TValidaMovimentoView &view) {
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Validar o Movimento"));
        EXPECT_TRUE(view.Filtro(TFiltroTipo::MostrarTudo)->isChecked());
        EXPECT_FALSE(view.BotaoImprimir()->isEnabled());
        // The answer to the run's dialog waits for its end, so when click() returns the findings
        // can be read.
        view.BotaoValidar()->click();

        // Errors first; the warning about contract type 2 without entries last.
        EXPECT_EQ(Tipos(view), (QStringList{QStringLiteral("Erro"), QStringLiteral("Erro"), QStringLiteral("Aviso")}));
        EXPECT_EQ(view.FQtdErros, 2);
        EXPECT_EQ(view.FQtdAviso, 1);
        EXPECT_EQ(view.TextoQtdErros()->text(), QStringLiteral("2"));
        EXPECT_EQ(view.TextoQtdAvisos()->text(), QStringLiteral("1"));
        EXPECT_TRUE(view.BotaoImprimir()->isEnabled());
        // A run that ends with findings shows them in the grid and gives no message.
        EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
        const QAbstractItemModel *grid = view.Grid()->model();
        EXPECT_EQ(grid->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Trimestre\nOcorrência"));
        EXPECT_EQ(grid->index(0, 1).data().toString(), QStringLiteral("Individual ou familiar"));
        // The grid formats the quarter; the editor's row further down has it as 201401.
        EXPECT_EQ(grid->index(0, 3).data().toString(), QStringLiteral("2014/01"));
        EXPECT_EQ(grid->index(0, 6).data().toString(), QStringLiteral("consultasMedicasAmb"));
        SaveScreen(&view, QStringLiteral("TValidaMovimentoView"));

        // The warning names no item: no link, and a double-click opens nothing.
        view.Grid()->selectRow(2);
        // isVisibleTo asks whether the link would show along with the view, so the answer doesn't
        // depend on the view being on screen.
        EXPECT_FALSE(view.Link()->isVisibleTo(&view));
        EXPECT_TRUE(view.Detalhe()->toPlainText().contains(QStringLiteral("foi parametrizada")));
        // The signal is emitted directly, which reaches the view's handler without working out
        // mouse positions.
        emit view.Grid()->doubleClicked(view.Grid()->model()->index(2, 1));
        EXPECT_TRUE(editor.isEmpty());

        // Only warnings, only errors, everything: the counts stay.
        view.Filtro(TFiltroTipo::SomenteAvisos)->click();
        EXPECT_EQ(Tipos(view), QStringList{QStringLiteral("Aviso")});
        // This filter stays on until the end of the test, so rows 0 and 1 below are the two
        // errors.
        view.Filtro(TFiltroTipo::SomenteErros)->click();
        EXPECT_EQ(Tipos(view), (QStringList{QStringLiteral("Erro"), QStringLiteral("Erro")}));
        EXPECT_EQ(view.TextoQtdErros()->text(), QStringLiteral("2"));
        EXPECT_EQ(view.TextoQtdAvisos()->text(), QStringLiteral("1"));

        // An error on an entry: its full text below, and the editor on its contract type,
        // segmentation, item, quarter of occurrence and UF.
        view.Grid()->selectRow(1);
        // Achados() is the filtered list, so index 1 is the finding on row 1 of the grid.
        const TErroValidacao &achado = view.Modelo().Achados()[1];
        // The text box gives back \n where the finding has CR LF; the replacement is made on a
        // copy, as replace() changes the string it is called on.
        EXPECT_EQ(view.Detalhe()->toPlainText(),
                  QString(achado.Erro).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_TRUE(view.Detalhe()->toPlainText().startsWith(
            QStringLiteral("Forma Contratação: Individual ou familiar  Segmentação: Ambulatorial  UF: SP  Trimestre: "
                           "2014/01")));
        EXPECT_TRUE(view.Link()->isVisibleTo(&view));
        // Two ways to the same editor: a double-click on row 1, then the link with row 0 selected.
        emit view.Grid()->doubleClicked(view.Grid()->model()->index(1, 2));
        view.Grid()->selectRow(0);
        view.Link()->linkActivated(QStringLiteral("apontamento"));
        // One opening for each way; the double-click on the warning added none. Both errors are on
        // the same entry, so the loop expects the same place twice.
        ASSERT_EQ(editor.size(), 2) << Mensagens().join(QLatin1Char('\n')).toStdString();
        for (const QString &aberto : editor) {
            EXPECT_TRUE(aberto.startsWith(QStringLiteral("Apontamento de Ocorrências|"))) << aberto.toStdString();
            EXPECT_TRUE(aberto.contains(QStringLiteral("Item XML: consultasMedicasAmb"))) << aberto.toStdString();
            EXPECT_TRUE(aberto.contains(QStringLiteral("Individual ou familiar - Ambulatorial"), Qt::CaseInsensitive))
                << aberto.toStdString();
            // The row of the finding's quarter of occurrence and UF is the current one.
            EXPECT_TRUE(aberto.endsWith(QStringLiteral("|201401|SP"))) << aberto.toStdString();
        }

        // Printing previews the findings shown.
        TZNDialogSeam::ClearRecords();
        // The records were cleared just before, so a dialog listed below was opened by this click
        // and not by the steps above.
        view.BotaoImprimir()->click();
        EXPECT_TRUE(TZNDialogSeam::Dialogs().contains(QStringLiteral("TZNfrmFastReport")))
            << TZNDialogSeam::Dialogs().join(QLatin1Char(',')).toStdString();
    });
}

TEST_F(ValidaMovimentoViewTest, CleanQuarterSaysSoAndLeavesNothingToPrint)
{
    Abrir(kTrimestreLimpo);
    ComandoValidar([&](TValidaMovimentoView &view) {
        view.BotaoValidar()->click();
        EXPECT_EQ(view.Modelo().rowCount(), 0);
        // The whole list is compared, so a second message would fail the test as well.
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Não foram encontrados erros.")});
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Validação Concluída")});
        EXPECT_FALSE(view.BotaoImprimir()->isEnabled());
        EXPECT_EQ(view.TextoQtdErros()->text(), QStringLiteral("0"));
    });
}

TEST_F(ValidaMovimentoViewTest, CancelledRunEmptiesTheFindingsAndSaysSo)
{
    Abrir(kTresLinhas, {1, 2});
    // Takes the place of the answer from SetUp for this dialog, so the run is cancelled instead of
    // left to finish.
    Responder(QStringLiteral("TValidaMovimentoProcessaView"), [](QDialog &dialog) {
        auto &execucao = dynamic_cast<TValidaMovimentoProcessaView &>(dialog);
        execucao.show();
        // Asked before the first rule: the run stops at its first check.
        execucao.findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
        // The click only asks for the stop; the wait gives the run's thread time to reach a check
        // and end.
        return Aguardar(dialog);
    });
    ComandoValidar([&](TValidaMovimentoView &view) {
        view.BotaoValidar()->click();
        // Rows and both counts are empty, so nothing found before the stop is left to be taken for
        // a full result.
        EXPECT_EQ(view.Modelo().rowCount(), 0);
        EXPECT_EQ(view.FQtdErros, 0);
        EXPECT_EQ(view.FQtdAviso, 0);
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("O processo de validação foi cancelado !")});
        EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Cancelado")});
    });
}

TEST_F(ValidaMovimentoViewTest, AutomaticModeCountsAFailedRunAsAnError)
{
    Abrir(kTrimestreLimpo);
    // The hook gets the run's dialog before the rules start, in time to swap rule 3 for one that
    // throws. The quarter itself has no findings, so the single error counted below is the
    // failure.
    TValidaMovimentoView::SetPrepararExecucao([](TValidaMovimentoProcessaView &execucao) {
        execucao.Motor().SubstituirRegra(3, [] { throw DatabaseError(QStringLiteral("falha de leitura")); });
    });
    // Built here rather than through the menu, because FAutomatico must be set before show(): in
    // this mode the run starts without a click. Being on the stack, the view is destroyed before
    // the window, its parent.
    TValidaMovimentoView view(window.get());
    view.FAutomatico = true;
    view.show();
    // The run reports back through the event loop, which qWaitFor keeps going, for 60 seconds at
    // most.
    ASSERT_TRUE(QTest::qWaitFor([] { return TZNDialogSeam::Messages().size() >= 2; }, 60000));
    EXPECT_FALSE(view.BotaoValidar()->isEnabled());
    EXPECT_EQ(view.FQtdErros, 1);
    EXPECT_EQ(view.BotaoFechar()->text(), QStringLiteral("Cancelar"));
    // The wait accepts two or more messages; this asks for exactly two before they are indexed.
    ASSERT_EQ(Mensagens().size(), 2);
    // The start and end are checked separately, leaving the exception's class name between them
    // open.
    EXPECT_TRUE(Mensagens()[0].startsWith(
        QStringLiteral("Ocorreu um erro inesperado durante o processo de Validação.\r\n\r\nException class name = ")));
    EXPECT_TRUE(Mensagens()[0].endsWith(QStringLiteral("Exception message = falha de leitura")));
    EXPECT_EQ(Mensagens()[1], QStringLiteral("Não foi possível validar as informações, o XML não poderá ser gerado."));
    EXPECT_EQ(Titulos(), (QStringList{QStringLiteral("Erro"), QStringLiteral("Atenção")}));
}

TEST_F(ValidaMovimentoViewTest, AutomaticModeValidatesAtOnceAndOffersToContinue)
{
    Abrir(kTrimestreLimpo);
    TValidaMovimentoView view(window.get());
    view.FAutomatico = true;
    view.show();
    // Both signs of the end are awaited: the button's new text and exactly one recorded dialog,
    // the run's own.
    ASSERT_TRUE(QTest::qWaitFor(
        [&view] {
            return view.BotaoFechar()->text() == QStringLiteral("Continuar >>") && TZNDialogSeam::Dialogs().size() == 1;
        },
        60000));
    // A message that came late would be missed by an immediate check, so events are processed for
    // another 50 ms before its absence is tested.
    QTest::qWait(50);
    EXPECT_EQ(view.FQtdErros, 0);
    EXPECT_FALSE(view.BotaoValidar()->isEnabled());
    // No message in automatic mode.
    EXPECT_TRUE(Mensagens().isEmpty());
}

}  // namespace
}  // namespace vela::test
