// The overview page as the main window shows it once a quarter opens: its figures, its charts,
// the next-step link that runs the command, and its one-page report.
#include "common_ui/JanelaRegistrada.h"
#include "entry/LancamentoEdit.h"
#include "framework_ui/ScreenShot.h"
#include "operators/RegrasOperadora.h"
#include "overview/ui/VisaoGeralView.h"
#include "reports/ui/ZNfrmFastReport.h"
#include "validation/ui/ValidaMovimentoView.h"

#include <QAction>
#include <QCommandLinkButton>
#include <QDate>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace vela::test {
namespace {

// Drives the start page inside the main window and compares its table, charts, labels and report
// with movement saved beforehand. Abrir registers two quarters, saves their entries and only then
// opens 2014/04, so the data is in place when the page is first shown. A test that saves
// afterwards clicks the refresh button before it reads the labels again. Responder is given the
// answer to a dialog before the click or command that opens it, and the answers hand what they saw
// back to the test through captured variables.
class VisaoGeralViewTest : public JanelaRegistradaTest {
protected:
    // The window does not open a quarter during set-up, because the tests must save their data
    // first and then open it themselves.
    VisaoGeralViewTest()
        : JanelaRegistradaTest({.tamanho = QSize(1280, 900), .abrirNoSetUp = false, .aguardarSemResposta = true})
    {
    }

    static void Registrar(const QString &trimestre)
    {
        TOperadoraDeTeste operadora(kRegistro, trimestre, QDate(2015, 1, 10));
        // The registration reports by UF, in line with the UF that Lancar puts on each of its
        // rows.
        operadora.apontamento = RegrasOperadora::kPorUF;
        RegistrarOperadora(operadora);
    }

    static void Lancar(const QString &trimestre, const QString &item, qint64 eventos, Cents despesa)
    {
        // Contract type 1 and segmentation 1 are fixed, so all entries of these tests fall into a
        // single frame of the page.
        TLancamentoEdit edit({kRegistro, trimestre}, 1, 1, item);
        TLancamentoLinha linha;
        linha.ocorrencia = trimestre;
        linha.uf = QStringLiteral("SP");
        linha.eventos = eventos;
        linha.beneficiarios = 2;
        linha.despesa = despesa;
        // Gravar gets the row already held for this occurrence and UF along with the new one, and
        // returns a refusal or nothing.
        const std::optional<TRecusa> recusa = edit.Gravar(edit.Linha(linha.ocorrencia, linha.uf), linha);
        // A refusal ends only this helper, not the test that called it, but the test is still
        // marked as failed, with the text of the refusal.
        ASSERT_FALSE(recusa.has_value()) << recusa->texto.toStdString();
    }

    // Two quarters with movement, then 2014/04 chosen through the selection command.
    void Abrir()
    {
        Ativar();
        Registrar(QStringLiteral("201403"));
        Registrar(QStringLiteral("201404"));
        // In cents: the consultation goes from 400000 to 1250000, a growth of 850000 / 400000 =
        // 212,5 %. The exames entry has no counterpart in 2014/03, which makes group C new.
        Lancar(QStringLiteral("201403"), QStringLiteral("consultaMedProntSoc"), 40, 400000);
        Lancar(QStringLiteral("201404"), QStringLiteral("consultaMedProntSoc"), 50, 1250000);
        Lancar(QStringLiteral("201404"), QStringLiteral("exames"), 30, 98765);
        // Opening comes last, so that the page reads both quarters with their movement.
        AbrirTrimestre(QStringLiteral("201404"));
    }

    // The cast gives null when the current view is of another type, so a test asserts on the
    // result before it relies on it.
    TVisaoGeralView *Pagina() const { return qobject_cast<TVisaoGeralView *>(window->CurrentView()); }
};

// The value axis of a chart: its labels print whole units.
QValueAxis *EixoDeValores(QChartView *view)
{
    // A chart may have vertical axes of other kinds; the first value axis is taken, and null tells
    // the caller there is none.
    for (QAbstractAxis *axis : view->chart()->axes(Qt::Vertical))
        if (auto *valores = qobject_cast<QValueAxis *>(axis))
            return valores;
    return nullptr;
}

// Without a category axis the list is empty, so a comparison fails with a readable difference
// instead of a crash.
QStringList Categorias(QChartView *view)
{
    for (QAbstractAxis *axis : view->chart()->axes(Qt::Horizontal))
        if (auto *categorias = qobject_cast<QBarCategoryAxis *>(axis))
            return categorias->categories();
    return {};
}

TEST_F(VisaoGeralViewTest, OpeningAQuarterShowsItsOverview)
{
    Abrir();
    TVisaoGeralView *pagina = Pagina();
    // On failure the message names the class of the view that is shown instead.
    ASSERT_NE(pagina, nullptr) << window->CurrentView()->metaObject()->className();
    EXPECT_EQ(pagina->objectName(), QStringLiteral("PaginaInicial"));
    EXPECT_EQ(window->HeaderLabel()->text(), QStringLiteral(" Página Inicial"));
    ASSERT_TRUE(pagina->Visao().has_value());

    // The movement and the top items of the one contract type and segmentation reported.
    QTreeWidget *quadros = pagina->Quadros();
    ASSERT_EQ(quadros->topLevelItemCount(), 1);
    // The consultation with the row of A it rolls up into, and the entry on C itself.
    EXPECT_EQ(quadros->topLevelItem(0)->text(1), QStringLiteral("3"));
    // The children are the top items A, B, C, D and H in that order, also those without movement,
    // so child 2 is C with its 30 events.
    ASSERT_EQ(quadros->topLevelItem(0)->childCount(), 5);
    EXPECT_EQ(quadros->topLevelItem(0)->child(0)->text(4), QStringLiteral("12.500,00"));
    EXPECT_EQ(quadros->topLevelItem(0)->child(2)->text(2), QStringLiteral("30"));

    // Groups against 2014/03: A grew 212,5 % in expense, C came out of nothing.
    QTableWidget *grupos = pagina->Grupos();
    ASSERT_EQ(grupos->rowCount(), 9);
    EXPECT_EQ(grupos->item(0, 4)->text(), QStringLiteral("+212,5 %"));
    EXPECT_EQ(grupos->item(2, 4)->text(), QStringLiteral("novo"));
    // Row 0 is A, which is marked, and row 1 is B, which is not; the test asks only that their
    // colours differ.
    EXPECT_NE(grupos->item(0, 0)->background(), grupos->item(1, 0)->background());
    EXPECT_TRUE(pagina->RotuloDestaque()->text().contains(QStringLiteral("Comparado a 2014/03")));

    // Charts: previous and open quarter side by side, marked groups labelled; the history.
    auto *barras = qobject_cast<QBarSeries *>(pagina->GraficoDespesa()->chart()->series().value(0));
    ASSERT_NE(barras, nullptr);
    ASSERT_EQ(barras->count(), 2);
    EXPECT_EQ(barras->barSets().at(0)->label(), QStringLiteral("2014/03"));
    // The bars plot whole currency units, not cents: 1250000 becomes 12500.0. Set 0 is the
    // previous quarter and set 1 the open one.
    EXPECT_DOUBLE_EQ(barras->barSets().at(1)->at(0), 12500.0);
    // The asterisk belongs to the group, not to the figure drawn: A's events rise from 40 to 50,
    // only 25 %, while its expense rises 212,5 %.
    EXPECT_EQ(Categorias(pagina->GraficoEventos()).mid(0, 3),
              (QStringList{QStringLiteral("A*"), QStringLiteral("B"), QStringLiteral("C*")}));
    auto *linha = qobject_cast<QLineSeries *>(pagina->GraficoHistorico()->chart()->series().value(0));
    ASSERT_NE(linha, nullptr);
    ASSERT_EQ(linha->count(), 2);
    // Both entries of the quarter together: 1250000 + 98765 = 1348765 cents.
    EXPECT_DOUBLE_EQ(linha->at(1).y(), 13487.65);

    EXPECT_EQ(pagina->RotuloValidacao()->text(), QStringLiteral("O movimento ainda não foi validado."));
    EXPECT_EQ(pagina->RotuloArquivo()->text(), QStringLiteral("nenhum arquivo gerado"));
    EXPECT_EQ(pagina->BotaoProximoPasso()->text(), QStringLiteral("Validar o movimento"));
    EXPECT_TRUE(pagina->BotaoProximoPasso()->isEnabled());

    // The checks above read the widgets without showing them; the window has to be on screen only
    // for the picture.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    SaveScreen(window.get(), QStringLiteral("TVisaoGeralView"));
}

TEST_F(VisaoGeralViewTest, ChartsOfAQuarterWithoutMovementLabelEachTickOnce)
{
    Ativar();
    Registrar(QStringLiteral("201404"));
    // A fatal failure inside the helper would end only the helper; this macro stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(AbrirTrimestre(QStringLiteral("201404")));
    TVisaoGeralView *pagina = Pagina();
    ASSERT_NE(pagina, nullptr);
    for (QChartView *grafico : {pagina->GraficoDespesa(), pagina->GraficoEventos(), pagina->GraficoHistorico()}) {
        QValueAxis *eixo = EixoDeValores(grafico);
        ASSERT_NE(eixo, nullptr) << grafico->chart()->title().toStdString();
        // "%.0f" labels: ticks one unit apart at least, on whole numbers, starting at zero.
        EXPECT_GE((eixo->max() - eixo->min()) / (eixo->tickCount() - 1), 1.0)
            << grafico->chart()->title().toStdString();
        EXPECT_EQ(eixo->min(), 0.0);
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    SaveScreen(window.get(), QStringLiteral("TVisaoGeralViewVazia"));
}

// The validation window ends with Fechar (not OK), whether opened from the page's link or
// from the command itself: the page reads the quarter again either way.
class VisaoGeralViewComandoTest : public VisaoGeralViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VisaoGeralViewComandoTest, ACommandClosedWithoutOkLeavesThePageCurrent)
{
    const bool peloLink = GetParam();
    Abrir();
    bool validou = false;
    // The answer must be in place before the command runs, since the dialog opens and closes
    // within the click or trigger below.
    Responder(QStringLiteral("TValidaMovimentoView"), [&](QDialog &dialog) {
        // A cast to a reference throws if the dialog is of another class, so a wrong window cannot
        // pass unnoticed.
        auto &view = dynamic_cast<TValidaMovimentoView &>(dialog);
        view.Validar();
        validou = true;
        // Rejected is the result of a window closed without OK; the page has to refresh in spite
        // of it.
        return int(QDialog::Rejected);
    });
    if (peloLink)
        Pagina()->BotaoProximoPasso()->click();
    else
        window->Action(QStringLiteral("acValidaMovimento"))->trigger();
    // Shows that the dialog really opened; otherwise the label checks below would fail without
    // telling why.
    ASSERT_TRUE(validou);
    TVisaoGeralView *pagina = Pagina();
    ASSERT_NE(pagina, nullptr);
    EXPECT_TRUE(pagina->RotuloValidacao()->text().startsWith(QStringLiteral("Validado em ")))
        << pagina->RotuloValidacao()->text().toStdString();
    // What follows depends on the errors found, so only a repeated request to validate is ruled
    // out.
    EXPECT_NE(pagina->BotaoProximoPasso()->text(), QStringLiteral("Validar o movimento"));

    // One save later the page, read again, says the validation no longer holds.
    Lancar(QStringLiteral("201404"), QStringLiteral("terapias"), 1, 100);
    // The save went through TLancamentoEdit and not through a command of the window, so the page
    // is told to read the quarter again.
    pagina->BotaoAtualizar()->click();
    EXPECT_EQ(pagina->RotuloValidacao()->text(), QStringLiteral("não validado desde a última alteração"));
    EXPECT_EQ(pagina->BotaoProximoPasso()->text(), QStringLiteral("Validar o movimento"));
}

// The generated names make a failure show whether the link or the command was used.
INSTANTIATE_TEST_SUITE_P(LinkOuComando, VisaoGeralViewComandoTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "PeloLink" : "PeloComando"; });

TEST_F(VisaoGeralViewTest, PrintShowsTheOnePageReportInThePreview)
{
    Abrir();
    // No report has -1 pages, so a preview that never opened fails the count at the end.
    int paginas = -1;
    QStringList linhas;
    Responder(QStringLiteral("TZNfrmFastReport"), [&](QDialog &dialog) {
        auto &preview = dynamic_cast<TZNfrmFastReport &>(dialog);
        dialog.show();
        // Page count and lines are read only once the preview reports itself ready. The check is
        // not fatal, so after 30 seconds without success the answer still returns and closes the
        // dialog.
        EXPECT_TRUE(QTest::qWaitFor([&preview] { return preview.Pronto(); }, 30000));
        paginas = preview.PageCount();
        // The lines go into a variable of the test, as they are checked after the preview has
        // closed.
        linhas = preview.Document().PageLines(0);
        SaveScreen(&dialog, QStringLiteral("TVisaoGeralView_Relatorio"));
        return int(QDialog::Rejected);
    });
    Pagina()->BotaoImprimir()->click();
    EXPECT_EQ(paginas, 1);
    const QString texto = linhas.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("VISÃO GERAL DO TRIMESTRE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Validação: O movimento ainda não foi validado.")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("12.500,00"))) << texto.toStdString();
}

}  // namespace
}  // namespace vela::test
