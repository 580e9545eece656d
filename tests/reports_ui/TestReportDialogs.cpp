// The report commands of the main window: each dialog, its checks and its preview.
#include "DiopsFile.h"
#include "ReportScreens.h"

#include "framework/ui/BandHeader.h"
#include "framework_ui/ScreenShot.h"
#include "reports/ui/AnaliticoModel.h"
#include "reports/ui/RelatorioAnaliticoOpcaoView.h"
#include "reports/ui/RelatorioAnaliticoView.h"
#include "reports/ui/RelatorioResumoTrimestreView.h"
#include "reports/ui/RelatorioSipvsDiopsView.h"
#include "reports/ui/RelatorioTotaisItemView.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gmock/gmock.h>

namespace vela::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// A line that contains the text.
MATCHER_P(Has, text, "contains \"" + QString(text).toStdString() + "\"") { return arg.contains(text); }

// A control of a dialog by its name in the form.
template <class T> T *Campo(QWidget *view, const char *name)
{
    // The search goes down through nested children. A wrong name, or a control of another class,
    // is reported with the name that was asked for.
    T *child = view->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The handler given to Comando is called for the options dialog and again for the preview that
// follows, so it tells them apart by class. What it sees is copied into locals declared outside
// it, and most of the checks on the printed lines run after the command has returned.
TEST_F(ReportScreensTest, QuarterSummaryWithAdditionalDataReachesThePreview)
{
    AbrirJanela();
    TPreviewVisto visto;
    QString memo;
    Comando("acRelatorioResumoTrimestre", [&](QDialog &dialog) {
        if (auto *preview = qobject_cast<TZNfrmFastReport *>(&dialog)) {
            visto = Ver(*preview, QStringLiteral("TZNfrmFastReport_Resumo"));
            return int(QDialog::Rejected);
        }
        auto *view = qobject_cast<TRelatorioResumoTrimestreView *>(&dialog);
        // The fatal ASSERT macros return without a value and cannot be used in a handler that
        // returns int, so the check is followed by an explicit return.
        EXPECT_NE(view, nullptr);
        if (!view)
            return int(QDialog::Rejected);
        EXPECT_EQ(view->windowTitle(), QStringLiteral("Relatório - Resumo do Trimestre"));
        EXPECT_EQ(Campo<QLabel>(view, "lblTrimestre")->text(), QStringLiteral("Trimestre Reconhecimento: 2014/02"));
        // Ticked, cleared and ticked again, so that the memo is filled twice. If the second
        // filling were appended to the first, the heading counted below would appear twice.
        Campo<QCheckBox>(view, "chkAdicionais")->setChecked(true);
        Campo<QCheckBox>(view, "chkAdicionais")->setChecked(false);
        Campo<QCheckBox>(view, "chkAdicionais")->setChecked(true);
        SaveScreen(view, QStringLiteral("TRelatorioResumoTrimestreView"));
        view->accept();
        // Read after accept, so the count covers whatever ticking and accepting wrote into the
        // memo.
        memo = Campo<QPlainTextEdit>(view, "Memo1")->toPlainText();
        return view->result();
    });
    EXPECT_EQ(visto.titulo, QStringLiteral("Visualizar Relatório"));
    EXPECT_EQ(visto.status, QStringLiteral("Pronto"));
    EXPECT_EQ(visto.paginas, 1);
    EXPECT_THAT(visto.linhas, Contains(QStringLiteral("Resumo do Trimestre - Trimestre de Reconhecimento: 2014/02")));
    EXPECT_THAT(visto.linhas, Contains(Has(QStringLiteral("Páginas 1 de 1"))));
    // The memo was rebuilt, not appended to, and printed.
    EXPECT_EQ(memo.count(QStringLiteral("Apontamentos")), 1);
    EXPECT_THAT(visto.linhas, Contains(QStringLiteral("Individual Familiar  : 6")));
    // The whole path, from the command to the preview, has to pass without a message box.
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('|')).toStdString();
}

// The dialog is accepted three times: with nothing ticked, with a type that yields no data, and
// with one that does. Only the last attempt may lead to the preview.
TEST_F(ReportScreensTest, ItemTotalsChecksTheContractTypesFirst)
{
    AbrirJanela();
    TPreviewVisto visto;
    QStringList avisos;
    Comando("acRelatorioTotaisItem", [&](QDialog &dialog) {
        if (auto *preview = qobject_cast<TZNfrmFastReport *>(&dialog)) {
            visto = Ver(*preview, QStringLiteral("TZNfrmFastReport_Totais"));
            return int(QDialog::Rejected);
        }
        auto *view = qobject_cast<TRelatorioTotaisItemView *>(&dialog);
        EXPECT_NE(view, nullptr);
        if (!view)
            return int(QDialog::Rejected);
        EXPECT_EQ(view->windowTitle(), QStringLiteral("Relatório - Totais dos Ítens Assistenciais"));
        SaveScreen(view, QStringLiteral("TRelatorioTotaisItemView"));
        view->accept();  // nothing checked
        // A refused accept leaves the result at 0, the value of QDialog::Rejected, and the same
        // dialog can be used for the next attempt.
        EXPECT_EQ(view->result(), 0);
        Campo<QCheckBox>(view, "chkColetivoporAdesao")->setChecked(true);
        view->accept();  // a contract type the operator does not offer
        EXPECT_EQ(view->result(), 0);
        // Copied before the last attempt, so the list holds just the messages of the two refusals.
        avisos = Mensagens();
        // The type without data stays ticked, so this also shows that one type with data is enough
        // for the report to be printed.
        Campo<QCheckBox>(view, "chkIndividualouFamiliar")->setChecked(true);
        view->accept();
        return view->result();
    });
    EXPECT_EQ(avisos, QStringList({QStringLiteral("Escolha a(s) forma(s) de Contratação."),
                                   QStringLiteral("Não existem dados para imprimir o relatório")}));
    EXPECT_EQ(visto.titulo, QStringLiteral("Visualizar Relatório"));
    // The item structure of one segmentation takes two pages.
    EXPECT_EQ(visto.paginas, 2);
    EXPECT_THAT(visto.linhas, Contains(Has(QStringLiteral("Páginas 2 de 2"))));
    EXPECT_THAT(visto.linhas,
                Contains(QStringLiteral("Totais dos Ítens Assistenciais - Trimestre de Reconhecimento: 2014/02")));
    EXPECT_THAT(visto.linhas, Contains(Has(QStringLiteral("Angiologia"))));
}

// Covers the command's place in the menu, the checks on the path one after another, and the browse
// button, whose choice finally produces the report.
TEST_F(ReportScreensTest, DiopsComparisonHasItsCommandAndChecksThePath)
{
    const QString diops = home.Path(QStringLiteral("corvel.diopsd"));
    // Two accounts, each with an amount for 2014/02 and for the quarter before it; the second
    // account is zero in both.
    CriarArquivoDiops(diops, kOperadora, {},
                      {{"41111101", "201402", "300.00"},
                       {"41112101", "201402", "0"},
                       {"41111101", "201401", "100.00"},
                       {"41112101", "201401", "0"}});
    // This file exists but is no database, so it passes the check for existence and is stopped by
    // the one after it.
    const QString naoDiops = home.Path(QStringLiteral("outro.diopsd"));
    {
        QFile file(naoDiops);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("isto não é um banco de dados");
    }
    AbrirJanela();
    QAction *command = window->Action(QStringLiteral("acRelatorioSipvsDiops"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("Conferência SIP x DIOPS..."));
    // Becomes true when the reports menu holds this very action. The action itself is looked for,
    // not its text, so another entry with the same caption would not do.
    bool noMenu = false;
    for (QAction *menu : window->menuBar()->actions()) {
        if (menu->text() == QStringLiteral("&Relatórios") && menu->menu())
            noMenu = menu->menu()->actions().contains(command);
    }
    EXPECT_TRUE(noMenu);

    TPreviewVisto visto;
    QStringList mensagens;
    // The answer of the file dialog is set in advance; it is used when the browse button is
    // clicked in the handler.
    TZNDialogSeam::SetNextFileName(diops);
    Comando("acRelatorioSipvsDiops", [&](QDialog &dialog) {
        if (auto *preview = qobject_cast<TZNfrmFastReport *>(&dialog)) {
            visto = Ver(*preview, QStringLiteral("TZNfrmFastReport_Diops"));
            return int(QDialog::Rejected);
        }
        auto *view = qobject_cast<TRelatorioSipvsDiopsView *>(&dialog);
        EXPECT_NE(view, nullptr);
        if (!view)
            return int(QDialog::Rejected);
        EXPECT_EQ(view->windowTitle(), QStringLiteral("Relatório - Conferência SIP x DIOPS"));
        // 2014/02: only the justification, selected.
        EXPECT_TRUE(Campo<QRadioButton>(view, "rdgResumo")->isHidden());
        EXPECT_TRUE(Campo<QRadioButton>(view, "rdgJustificativa")->isChecked());
        SaveScreen(view, QStringLiteral("TRelatorioSipvsDiopsView"));
        // Ordered by how far each path gets: nothing entered, a file that does not exist, and a
        // file that is not a database. Each one draws its own message, in the order compared
        // below.
        const QString cases[] = {QString(), home.Path(QStringLiteral("sumiu.diopsd")), naoDiops};
        for (const QString &path : cases) {
            Campo<QLineEdit>(view, "edtNomeArquivo")->setText(path);
            view->accept();
            EXPECT_EQ(view->result(), 0) << path.toStdString();
        }
        // Taken before the valid path is tried, so just the three refusals are in it.
        mensagens = Mensagens();
        // Emptied first, so the path found after the click can only have come from the file
        // dialog.
        Campo<QLineEdit>(view, "edtNomeArquivo")->clear();
        Campo<QToolButton>(view, "btnProcurar")->click();
        EXPECT_EQ(Campo<QLineEdit>(view, "edtNomeArquivo")->text(), diops);
        view->accept();
        return view->result();
    });
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Informe o Banco de Dados do DIOPS."),
                                      QStringLiteral("O Banco de Dados informado do DIOPS não existe."),
                                      QStringLiteral("Este banco de dados não pertence ao CorvelDesk \"") + naoDiops +
                                          QStringLiteral("\".")}));
    // The refused attempts must not open a file dialog on their own; the only one comes from the
    // browse button.
    EXPECT_EQ(TZNDialogSeam::FileDialogs().size(), 1);
    EXPECT_EQ(TZNDialogSeam::FileDialogs().constFirst().caption, QStringLiteral("Arquivo de Banco de Dados"));
    EXPECT_EQ(visto.titulo, QStringLiteral("Visualizar Relatório"));
    EXPECT_GE(visto.paginas, 1);
    EXPECT_THAT(visto.linhas, Contains(QStringLiteral("RELATÓRIO DE JUSTIFICATIVA DE DIFERENÇA ENTRE SIP X DIOPS")));
    EXPECT_THAT(visto.linhas, Contains(Has(QStringLiteral("Consultas Médicas"))));
}

// Three kinds of dialog reach the handler here. Printing from the grid opens the options, and
// accepting those opens the preview, so the handler is entered again while the call for the grid
// is still running.
TEST_F(ReportScreensTest, AnalyticGridSortsFiltersClearsAndPrintsWhatItShows)
{
    // Adds a row for AC, which comes last when the states are sorted in descending order and must
    // disappear under the RJ filter.
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("AC")), 7, 0, 500);
    AbrirJanela();
    TPreviewVisto visto;
    QStringList ufs, filtradas;
    // Row counts before filtering, with the filter on, and after it is cleared.
    int linhas = 0, visiveis = 0, aposLimpar = 0;
    bool opcoesVistas = false;
    Comando("acRelatorioAnalitico", [&](QDialog &dialog) {
        if (auto *preview = qobject_cast<TZNfrmFastReport *>(&dialog)) {
            visto = Ver(*preview, QStringLiteral("TZNfrmFastReport_Analitico"));
            return int(QDialog::Rejected);
        }
        if (auto *opcoes = qobject_cast<TRelatorioAnaliticoOpcaoView *>(&dialog)) {
            opcoesVistas = true;
            EXPECT_EQ(opcoes->windowTitle(), QStringLiteral("Relatório Analítico de Movimento"));
            Campo<QCheckBox>(opcoes, "chkLinha")->setChecked(true);
            Campo<QCheckBox>(opcoes, "chkZebrado")->setChecked(true);
            SaveScreen(opcoes, QStringLiteral("TRelatorioAnaliticoOpcaoView"));
            opcoes->accept();
            // Accepting the options runs the preview and then comes back here, where the dialog
            // must be ready for use again: button enabled, progress label gone.
            EXPECT_TRUE(opcoes->ButtonOK()->isEnabled());
            // isHidden tells whether the label itself was hidden, whereas isVisible would also be
            // false if just the dialog were not on screen.
            EXPECT_TRUE(Campo<QLabel>(opcoes, "lblGerando")->isHidden());
            return int(QDialog::Rejected);
        }
        auto *view = qobject_cast<TRelatorioAnaliticoView *>(&dialog);
        EXPECT_NE(view, nullptr);
        if (!view)
            return int(QDialog::Rejected);
        EXPECT_EQ(view->windowTitle(), QStringLiteral("Relatório - Analítico de Movimento"));
        QAbstractItemModel *model = view->Grid()->model();
        linhas = model->rowCount();
        EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("UF"));
        // UF descending: two header clicks.
        view->Grid()->horizontalHeader()->sectionClicked(3);
        // Emitting the signal stands in for a mouse click. The first click sorts ascending and the
        // second, on the same section, turns the order round.
        view->Grid()->horizontalHeader()->sectionClicked(3);
        for (int row = 0; row < model->rowCount(); ++row)
            ufs << model->index(row, 3).data().toString();
        view->resize(1100, 500);
        SaveScreen(view, QStringLiteral("TRelatorioAnaliticoView"));
        // Filter on the UF column.
        Campo<QComboBox>(view, "cbxColuna")->setCurrentIndex(4);
        // The list is one ahead of the grid: UF is column 3 there but entry 4 here. The text is
        // typed in lower case and must still find RJ.
        Campo<QLineEdit>(view, "edtFiltro")->setText(QStringLiteral("rj"));
        view->AplicarFiltro();
        visiveis = model->rowCount();
        for (int row = 0; row < model->rowCount(); ++row)
            filtradas << model->index(row, 3).data().toString();
        // Printing comes between filtering and clearing, so the report can be checked for holding
        // just the filtered rows.
        Campo<QPushButton>(view, "btnImprimir")->click();
        Campo<QPushButton>(view, "btnLimparFiltros")->click();
        aposLimpar = model->rowCount();
        EXPECT_TRUE(Campo<QLineEdit>(view, "edtFiltro")->text().isEmpty());
        Campo<QPushButton>(view, "btnFechar")->click();
        return view->result();
    });
    // With too few rows the sorting and filtering checks would say little, so the test stops here.
    ASSERT_GT(linhas, 3);
    QStringList ordenadas = ufs;
    // A copy sorted in descending order equals the list from the grid only if the grid was already
    // in that order; repeated states do no harm.
    std::sort(ordenadas.begin(), ordenadas.end(), std::greater<>());
    EXPECT_EQ(ufs, ordenadas);
    EXPECT_EQ(ufs.constLast(), QStringLiteral("AC"));
    EXPECT_GT(visiveis, 0);
    EXPECT_LT(visiveis, linhas);
    // Builds a list with RJ once per visible row, so with two rows it is RJ, RJ and a single row
    // of another state fails the comparison.
    EXPECT_EQ(filtradas, QStringList(visiveis, QStringLiteral("RJ")));
    EXPECT_EQ(aposLimpar, linhas);
    // Clearing the filters gives the only message; sorting, filtering and printing stay silent.
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Todos os Filtros foram Limpos.")});
    EXPECT_EQ(TZNDialogSeam::Messages().constLast().caption, QStringLiteral("Limpar Filtros"));
    // The report holds what the grid showed: only the RJ rows.
    EXPECT_TRUE(opcoesVistas);
    EXPECT_EQ(visto.titulo, QStringLiteral("Visualizar Relatório"));
    EXPECT_THAT(visto.linhas,
                Contains(Has(QStringLiteral("Analítico de Movimentos - Trimestre de Reconhecimento: 2014/02"))));
    // The blanks around the code make it match as a word of its own, not as two letters inside a
    // longer text.
    EXPECT_THAT(visto.linhas, Contains(Has(QStringLiteral(" RJ "))));
    EXPECT_THAT(visto.linhas, Not(Contains(Has(QStringLiteral(" SP ")))));
    EXPECT_THAT(visto.linhas, Not(Contains(Has(QStringLiteral(" AC ")))));
}

TEST_F(ReportScreensTest, AnalyticGridIsBandedAndNoCaptionOrFigureIsCut)
{
    Gravar(Em(QStringLiteral("angiologia"), QStringLiteral("AC")), 7, 0, 500);
    AbrirJanela();
    bool visto = false;
    Comando("acRelatorioAnalitico", [&](QDialog &dialog) {
        auto *view = qobject_cast<TRelatorioAnaliticoView *>(&dialog);
        if (!view)
            return int(QDialog::Rejected);
        // Set once the grid has been reached; without the check at the end, a command that never
        // opened it would pass unnoticed.
        visto = true;
        QTableView *grid = view->Grid();
        auto *header = dynamic_cast<TBandHeader *>(grid->horizontalHeader());
        EXPECT_NE(header, nullptr);
        if (!header)
            return int(QDialog::Rejected);
        QStringList bands;
        // Each band becomes its title followed by its first and last column, as in "Eventos
        // Ocorridos 5-7".
        for (const TBand &band : header->Bands())
            bands << QStringLiteral("%1 %2-%3").arg(band.titulo).arg(band.primeira).arg(band.ultima);
        // The first five bands are left out; the rest group the figure columns, which start at
        // column 5.
        EXPECT_EQ(bands.mid(5),
                  QStringList({QStringLiteral("Eventos Ocorridos 5-7"), QStringLiteral("Beneficiários 8-8"),
                               QStringLiteral("Despesas Líquidas 9-11")}));
        EXPECT_TRUE(header->sectionsClickable());
        // Every figure column is as wide as its caption on one line and as its largest figure.
        for (int column = 5; column < grid->model()->columnCount(); ++column) {
            const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
            // Columns 5 to 7 are measured with the largest 32-bit integer, column 8 with a whole
            // number of thirteen digits, and those from 9 on with the same number plus two
            // decimals.
            const QString largest = column == 8   ? QStringLiteral("9.999.999.999.999")
                                    : column >= 9 ? QStringLiteral("9.999.999.999.999,99")
                                                  : QStringLiteral("2.147.483.647");
            // Captions are measured in the header's font and figures in the grid's, since the two
            // can differ. The width must exceed the text by more than 6 pixels.
            EXPECT_GT(grid->columnWidth(column), header->fontMetrics().horizontalAdvance(caption) + 6)
                << caption.toStdString();
            EXPECT_GT(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(largest) + 6)
                << caption.toStdString();
        }
        header->sectionClicked(6);
        // Column 6 lies in the middle of the band 5-7, so the sort mark has to go to the clicked
        // column and not to the start of its band.
        EXPECT_EQ(header->sortIndicatorSection(), 6);
        view->resize(1500, 500);
        view->show();
        // Lets the pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        SaveScreen(view, QStringLiteral("TRelatorioAnaliticoView_Bandas"));
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(visto);
}

}  // namespace
}  // namespace vela::test
