// The import wizard from the main window's command: a good file through every page, a file
// with refused lines, a cancel in the middle of the run, a submission file of another
// operator, the layout page and the bad files.
#include "ImportUiFixture.h"
#include "app_ui/QStringPrinter.h"
#include "framework_ui/ScreenShot.h"

#include "db/Sessao.h"
#include "entry/ui/LancamentoListModel.h"
#include "entry/ui/LancamentoListView.h"
#include "db/ZNData.h"
#include "framework/ui/ZNFrmProgress.h"
#include "import/LayoutImportacao.h"
#include "import/ui/ImportaMovimentoErroView.h"
#include "import/ui/ImportaMovimentoView.h"
#include "import/ui/RevisaoModel.h"
#include "import/ui/TarefaSegundoPlano.h"
#include "db/OpcaoDAL.h"
#include "reports/ui/ZNfrmFastReport.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>

namespace vela::test {
namespace {

// Events and expense (in cents, as text) of an item row of the open quarter.
QString TotalItem(const QString &item)
{
    // Reads the stored row for contract type 1 and segmentation 1 directly from the table, so the
    // result does not depend on what any view shows.
    auto query = ZNData::CreateQuery(QStringLiteral(
        "select total_evento_ocorrido, total_despesa_liquida from assistencial where id_operadora = "
        ":po and id_trimestre = :pt and id_tipo_contratacao = 1 and id_segmentacao = 1 and id_item = :pi"));
    query->Bind(QStringLiteral("po"), JanelaRegistradaTest::kRegistro);
    query->Bind(QStringLiteral("pt"), JanelaRegistradaTest::kTrimestre);
    query->Bind(QStringLiteral("pi"), item);
    query->Open();
    // A missing row becomes a text of its own, so a failed comparison tells it apart from a row
    // holding zeros.
    if (!query->Next())
        return QStringLiteral("sem linha");
    // Events, a slash, then the expense in cents: 14 events and 1.235,00 give "14/123500".
    return QString::number(query->AsInteger(QStringLiteral("total_evento_ocorrido"))) + QLatin1Char('/') +
           QString::number(query->AsCents(QStringLiteral("total_despesa_liquida")));
}

// join puts CRLF between the lines only; the one added at the end terminates the last line as
// well.
QByteArray Linhas(const QStringList &linhas) { return linhas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n"; }

TEST_F(ImportUiTest, GoodFileThroughEveryPageEndsWithTheSuccessMessageAndTheTotals)
{
    // Both lines feed the same item although its name is in a different case in the first, and the
    // period is given once as year and quarter and once as a date. The expected totals are 10 + 4
    // = 14 events and 1.234,56 + 0,44 = 1.235,00, that is 123500 cents.
    const QString arquivo =
        Arquivo(QStringLiteral("movimento.csv"),
                Linhas({QStringLiteral("tipo;seg;item;uf;trimestre;eventos;benef;despesa"),
                        QStringLiteral("1;1;consultasmedicasamb;%1;201401;10;5;1.234,56").arg(UF()),
                        QStringLiteral("1;1;consultasMedicasAmb;%1;15/05/2014;4;5;0,44").arg(UF())}));
    // Stored as true so that the ticked box on the first page can be checked against it; the steps
    // untick the box later and the end of the test expects false in the store.
    TOpcaoDAL().SetSubtrairTotal(TSessao::Instance().Chave(), true);
    // The entry list of the contract type is open behind the wizard.
    ASSERT_TRUE(window->SelecionarNo(QStringLiteral("Individual ou Familiar")));
    auto *lista = qobject_cast<TLancamentoListView *>(window->CurrentView());
    ASSERT_TRUE(lista);
    // The row number is taken before the import and used again after it, so the check at the end
    // depends on the item keeping its place in the list.
    const int linhaItem = lista->Model().LinhaDoItem(QStringLiteral("consultasMedicasAmb"));
    ASSERT_GE(linhaItem, 0);
    // An empty event count is accepted as zero here: the item may have no figure at all before the
    // import.
    EXPECT_EQ(lista->Model().Item(linhaItem).eventos.value_or(0), 0);
    // A failed ASSERT inside this lambda returns from the lambda alone. The remaining steps are
    // skipped, but the checks after Importar still run.
    Importar([&](TImportaMovimentoView &wizard) {
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Importar Movimento"));
        EXPECT_EQ(wizard.currentId(), TImportaMovimentoView::kInicial);
        EXPECT_TRUE(Controle<QRadioButton>(wizard, "rbtCSV")->isChecked());
        EXPECT_TRUE(Controle<QCheckBox>(wizard, "chkMovimentoCompleto")->isChecked()) << "the stored option";
        SaveScreen(&wizard, QStringLiteral("TImportaMovimentoView_Inicio"));
        wizard.next();
        ASSERT_EQ(wizard.currentId(), TImportaMovimentoView::kSelecionar);
        EXPECT_EQ(Controle<QLabel>(wizard, "lblTipo")->text(), QStringLiteral("Texto"));
        EXPECT_FALSE(Controle<QGroupBox>(wizard, "gbCSV")->isHidden());

        // Nothing typed, then a missing file: the wizard stays.
        wizard.next();
        EXPECT_EQ(wizard.currentId(), TImportaMovimentoView::kSelecionar);
        Controle<QLineEdit>(wizard, "edtPath")->setText(home.Path(QStringLiteral("nada.csv")));
        wizard.next();
        EXPECT_EQ(wizard.currentId(), TImportaMovimentoView::kSelecionar);

        // The answer has to be set before the click, because the click itself opens the file
        // dialog and takes the name from the seam.
        TZNDialogSeam::SetNextFileName(arquivo);
        Controle<QAbstractButton>(wizard, "btnProcurar")->click();
        EXPECT_EQ(Controle<QLineEdit>(wizard, "edtPath")->text(), arquivo);
        // The first line of this file holds column names, not figures.
        Controle<QCheckBox>(wizard, "chkTemCabecalho")->setChecked(true);
        Controle<QCheckBox>(wizard, "chkMovimentoCompleto")->setChecked(false);
        SaveScreen(&wizard, QStringLiteral("TImportaMovimentoView_Arquivo"));
        wizard.next();
        ASSERT_EQ(wizard.currentId(), TImportaMovimentoView::kConcluir) << "no header page for a text file";
        EXPECT_FALSE(Controle<QLabel>(wizard, "lblExcluidos")->isHidden());
        ASSERT_TRUE(Concluir(wizard));
    });
    // The two refused attempts to go on must not have opened a file dialog; the single record
    // comes from the browse button.
    EXPECT_EQ(TZNDialogSeam::FileDialogs().size(), 1);
    EXPECT_EQ(TZNDialogSeam::FileDialogs().value(0).caption, QStringLiteral("Arquivo importação"));
    EXPECT_TRUE(TZNDialogSeam::FileDialogs().value(0).filter.contains(QStringLiteral("*.csv")));
    // The order matters: the empty path, the missing file, and then the end of the run. The titles
    // below follow the same order.
    EXPECT_EQ(Mensagens(), QStringList({QStringLiteral("Informe o nome do arquivo a ser importado"),
                                        QStringLiteral("O arquivo \"") + home.Path(QStringLiteral("nada.csv")) +
                                            QStringLiteral("\" não foi encontrado !"),
                                        QStringLiteral("Importação do movimento concluída com sucesso")}));
    EXPECT_EQ(Titulos(), QStringList({QStringLiteral("Arquivo não informado"), QStringLiteral("Atenção"),
                                      QStringLiteral("Importação Concluída")}));
    // Both lines fall in 2014/01 and 2014/02: own figures stored, item totals recalculated.
    EXPECT_EQ(TotalItem(QStringLiteral("consultasMedicasAmb")), QStringLiteral("14/123500"));
    EXPECT_FALSE(TOpcaoDAL().GetSubtrairTotal(TSessao::Instance().Chave())) << "the choice is kept";
    // The list behind shows the new totals without being opened again.
    ASSERT_EQ(window->CurrentView(), lista);
    // Read through the pointer taken before the import; the check above has just confirmed that it
    // is still the current view.
    EXPECT_EQ(lista->Model().Item(linhaItem).eventos.value_or(0), 14);
    EXPECT_EQ(lista->Model().Item(linhaItem).despesa, 123500);
}

TEST_F(ImportUiTest, RefusedLinesOpenTheErrorViewWithTheirCountsAndTexts)
{
    // Taken before the run and compared at the very end, to show that a file with refused lines
    // stores nothing, not even its good first line.
    const auto antes = Retrato();
    const QString arquivo = Arquivo(QStringLiteral("erros.csv"),
                                    Linhas({QStringLiteral("1;1;consultasMedicasAmb;%1;201401;10;5;0").arg(UF()),
                                            QStringLiteral("10;1;consultasMedicasAmb;%1;201401;1;5;0").arg(UF()),
                                            QStringLiteral("1;1;naoExiste;%1;201405;1;5;0").arg(UF())}));
    QStringList visto;
    int erros = -1;
    QStringList status;
    bool imprimiu = false;
    // This handler is entered twice, one call inside the other: first for the error view, then for
    // the report preview that the view's print button opens. The preview therefore has to be
    // recognised first. The locals captured by reference outlive both calls, since Importar
    // returns before the test does.
    outros = [&](QDialog &dialog) {
        if (auto *preview = dynamic_cast<TZNfrmFastReport *>(&dialog)) {
            // The page count is read after the preview reports itself ready, as the report may
            // still be in preparation when the window comes up.
            EXPECT_TRUE(Esperar([preview] { return preview->Pronto(); }));
            imprimiu = preview->PageCount() >= 1;
            return int(QDialog::Rejected);
        }
        // The cast is to a reference, so a dialog of another kind throws std::bad_cast instead of
        // passing unnoticed.
        auto &view = dynamic_cast<TImportaMovimentoErroView &>(dialog);
        view.show();
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Erros de Importação"));
        EXPECT_TRUE(Controle<QRadioButton>(view, "rbtTudo")->isChecked());
        erros = view.Erros();
        status = view.Status();
        EXPECT_EQ(view.Modelo().rowCount(), 3) << "every line";
        SaveScreen(&view, QStringLiteral("TImportaMovimentoErroView"));
        // The filter takes the model from three rows to two, and the loop below collects them as
        // "2:..." and "3:...", with the line number of the file in front of the error text.
        Controle<QRadioButton>(view, "rbtSomenteErros")->click();
        for (int row = 0; row < view.Modelo().rowCount(); ++row)
            visto << QString::number(view.Modelo().Linha(row).Linha) + QLatin1Char(':') + view.Modelo().Linha(row).Erro;
        Controle<QTableView>(view, "grdErros")->setCurrentIndex(view.Modelo().index(1, TRevisaoModel::kLinha));
        EXPECT_EQ(Controle<QLineEdit>(view, "edtConteudo")->text(),
                  QStringLiteral("1;1;naoExiste;%1;201405;1;5;0").arg(UF()));
        EXPECT_TRUE(Controle<QPlainTextEdit>(view, "edtErro")
                        ->toPlainText()
                        .contains(QStringLiteral("O ítem informado 'naoExiste' não existe")));
        Controle<QRadioButton>(view, "rbtSomenteAvisos")->click();
        EXPECT_EQ(view.Modelo().rowCount(), 0);
        // Printing is started while the warnings filter shows no rows; afterwards the view is
        // expected to stand on the errors filter.
        Controle<QAbstractButton>(view, "btnImprimir")->click();
        EXPECT_TRUE(Controle<QRadioButton>(view, "rbtSomenteErros")->isChecked());
        Controle<QAbstractButton>(view, "btnFechar")->click();
        return view.result();
    };
    Importar([&](TImportaMovimentoView &wizard) {
        ASSERT_EQ(Selecionar(wizard, false, arquivo), TImportaMovimentoView::kConcluir);
        // The signal that Concluir waits for also comes when lines are refused, so true means that
        // the run ended, not that it succeeded.
        ASSERT_TRUE(Concluir(wizard));
        EXPECT_TRUE(wizard.isVisible()) << "the wizard stays open";
        EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
        EXPECT_FALSE(Controle<QLabel>(wizard, "lblCliqueConcluir")->isHidden());
    });
    EXPECT_EQ(erros, 2);
    EXPECT_EQ(status, QStringList({QStringLiteral("Erros:"), QStringLiteral("2"), QStringLiteral("Avisos:"),
                                   QStringLiteral("0")}));
    // Stops the test here if the size is wrong, since the at() calls below need both entries.
    ASSERT_EQ(visto.size(), 2);
    EXPECT_TRUE(visto.at(0).startsWith(QStringLiteral("2:O Tipo de Contratação '10' não é válido.\r\nValores válidos "
                                                      "são: 1-Individual Familiar, 2-Coletivo Empresarial, 3-Coletivo "
                                                      "por Adesão\r\n")))
        << visto.at(0).toStdString();
    EXPECT_TRUE(visto.at(1).startsWith(QStringLiteral("3:O ítem informado 'naoExiste' não existe para o SIP XML.")));
    EXPECT_TRUE(visto.at(1).contains(QStringLiteral("O Trimestre '5' não é válido")));
    EXPECT_TRUE(imprimiu) << "the error report went to the preview";
    // The error view takes the place of the closing message box, so no message may have been
    // recorded.
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Retrato(), antes);
}

}  // namespace
}  // namespace vela::test
