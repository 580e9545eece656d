// The entry list docked for the contract-type nodes of the main window.
#include "EntryUiFixture.h"
#include "framework_ui/ScreenShot.h"

#include "db/ZNData.h"
#include "entry/ui/LancamentoListModel.h"
#include "entry/ui/LancamentoListView.h"
#include "framework/ui/ZNViewRouter.h"

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

namespace vela::test {
namespace {

// Casts the widget that No() docks for a node to the entry list. A function that returns a value
// can't use ASSERT, so a wrong type is only recorded here, with the real class name or "nada", and
// the null pointer goes back to the caller. That is why callers test the result before they use
// it.
TLancamentoListView *Lista(QWidget *view)
{
    auto *lista = qobject_cast<TLancamentoListView *>(view);
    EXPECT_NE(lista, nullptr) << (view ? view->metaObject()->className() : "nada");
    return lista;
}

// Reads the text a cell displays. An invalid QVariant becomes an empty QString, so a cell without
// data and a cell with empty text look the same here, while a single blank stays distinct.
QString Celula(const TLancamentoListView &lista, int row, int column)
{
    return lista.Model().index(row, column).data().toString();
}

int Linha(const TLancamentoListView &lista, const char *item)
{
    // The ids passed in are plain ASCII, so Latin-1 conversion leaves them unchanged. The tests
    // check for a negative row before they rely on the result.
    return lista.Model().LinhaDoItem(QString::fromLatin1(item));
}

// Which segmentations can be chosen (radio button, its group buttons and actions
// together), which one is listed first and how many items it shows.
TEST_F(EntryUiTest, ListOffersTheSegmentationsOfTheContractType)
{
    // Position s of each four-letter string flags segmentation s, with S for on. Type 1 has all
    // four flagged, yet its case below expects only 1, 3 and 4, so a flag alone does not make
    // segmentation 2 available there.
    Abrir({{{1, QStringLiteral("SSSS")}, {2, QStringLiteral("NSNN")}, {3, QStringLiteral("NNSS")}}});
    struct Case {
        QString no;
        int tipo;
        QList<int> disponiveis;
        int marcada;
        int itens;
    };
    // The segmentation listed first is the lowest available one: 1 out of {1, 3, 4}, 2 out of {2},
    // 3 out of {3, 4}. The item count belongs to that segmentation alone.
    const Case cases[] = {
        {QStringLiteral("Individual ou Familiar"), 1, {1, 3, 4}, 1, 64},
        {QStringLiteral("Coletivo Empresarial"), 2, {2}, 2, 43},
        {QStringLiteral("Coletivo por Adesão"), 3, {3, 4}, 3, 46},
    };
    for (const Case &c : cases) {
        TLancamentoListView *lista = Lista(No(c.no));
        ASSERT_TRUE(lista);
        EXPECT_EQ(lista->TipoContratacao(), c.tipo);
        EXPECT_EQ(lista->Segmentacao(), c.marcada) << c.no.toStdString();
        EXPECT_EQ(lista->Model().rowCount(), c.itens) << c.no.toStdString();
        // Runs through all four numbers rather than just the available ones, so that a control
        // wrongly left enabled fails too.
        for (int s = 1; s <= 4; ++s) {
            const bool on = c.disponiveis.contains(s);
            EXPECT_EQ(lista->Radio(s)->isEnabled(), on) << c.no.toStdString() << s;
            for (QAction *action : lista->AcoesGrupo(s))
                EXPECT_EQ(action->isEnabled(), on) << action->text().toStdString();
            // Group letters of each segmentation. E, F and H occur in more than one, so a button
            // is identified by segmentation and letter together.
            const QString letras = s == 1   ? QStringLiteral("ABCDH")
                                   : s == 2 ? QStringLiteral("EFH")
                                   : s == 3 ? QStringLiteral("EFGH")
                                            : QStringLiteral("I");
            for (QChar letra : letras)
                EXPECT_EQ(lista->BotaoGrupo(s, letra)->isEnabled(), on);
        }
    }
    // Without any segmentation flagged nothing can be chosen and the list is empty.
    ZNData::Execute(QStringLiteral("update operadora set individual_familiar_segmentacao = \"NNNN\""));
    // The flags were changed directly in the table, so the node is requested again to get a list
    // that reflects them. Segmentation 0 then stands for "none chosen".
    TLancamentoListView *vazia = Lista(No(QStringLiteral("Individual ou Familiar")));
    ASSERT_TRUE(vazia);
    EXPECT_EQ(vazia->Segmentacao(), 0);
    EXPECT_EQ(vazia->Model().rowCount(), 0);
    EXPECT_FALSE(vazia->AcaoApontamento()->isEnabled());
}

TEST_F(EntryUiTest, ListColumnsFormatsAndDrawing)
{
    // Flags segmentations 1 and 4 only. Both are needed: the list starts on 1, and the "I." button
    // further down has to be able to switch to 4.
    Abrir({{{1, QStringLiteral("SNNS")}}});
    // Written before the node is opened, so the list already loads these figures. The three values
    // go through three formats: 12345 shows as "12.345", 1234567.5 as "1.234.567,50", and the 7
    // beneficiaries only as "<...>".
    ZNData::Execute(QStringLiteral("update assistencial set total_evento_ocorrido = 12345, total_despesa_liquida = "
                                   "1234567.5, total_beneficiario_fora_periodo = 7 where id_item = \"angiologia\""));
    TLancamentoListView *lista = Lista(No(QStringLiteral("Individual ou Familiar")));
    ASSERT_TRUE(lista);
    const QTableView *grid = lista->Grid();
    EXPECT_EQ(grid->horizontalHeader()->height(), 85);
    // The texts are compared exactly, so line breaks and blanks inside a title count as well.
    const QStringList headers{
        QStringLiteral("I. Item Assistencial"), QStringLiteral("II. Enventos\nOcorridos\n(por UF)"),
        QStringLiteral(
            "III. Beneficiários  \nda operadora\nfora do período\nde carência\n(Informação\nagregada-nacional)"),
        QStringLiteral("IV. Total de\ndespesa líquida\n(por UF)"), QStringLiteral("Item XML")};
    for (int column = 0; column < headers.size(); ++column)
        EXPECT_EQ(lista->Model().headerData(column, Qt::Horizontal).toString(), headers[column]);

    const int angiologia = Linha(*lista, "angiologia");
    ASSERT_GE(angiologia, 0);
    // The leading blanks are part of the cell text: they indent the item below its group.
    EXPECT_EQ(Celula(*lista, angiologia, 0), QStringLiteral("       1.2 Angiologia"));
    EXPECT_EQ(Celula(*lista, angiologia, 1), QStringLiteral("12.345"));
    EXPECT_EQ(Celula(*lista, angiologia, 2), QStringLiteral("<...>"));
    EXPECT_EQ(Celula(*lista, angiologia, 3), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(Celula(*lista, angiologia, 4), QStringLiteral("angiologia"));
    // No beneficiaries: a blank; no expense: empty.
    const int amb = Linha(*lista, "consultasMedicasAmb");
    // Column 2 gives one blank and column 3 an empty string. Celula keeps the two apart, so
    // swapping them would fail.
    EXPECT_EQ(Celula(*lista, amb, 2), QStringLiteral(" "));
    EXPECT_EQ(Celula(*lista, amb, 3), QString());

    // Top-level rows bold; H reports only net expense: its events cell is silver.
    const QAbstractItemModel &model = lista->Model();
    EXPECT_TRUE(model.index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model.index(angiologia, 0).data(Qt::FontRole).value<QFont>().bold());
    // Looks the row up by its sequence letter, whereas Linha goes by item id.
    const int h = lista->Model().LinhaDaSequencia(QStringLiteral("H"));
    ASSERT_GE(h, 0);
    EXPECT_EQ(model.index(h, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    // A cell that accepts entries returns no background at all, instead of white, which leaves the
    // colour to the view.
    EXPECT_FALSE(model.index(h, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.index(angiologia, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(lista->findChild<QLabel *>(QStringLiteral("lblLegenda"))->text(),
              QStringLiteral("Campos que não aceitam lançamentos"));
    // Gives the window a fixed size first, so the picture does not depend on the size it happened
    // to open with.
    window->resize(1280, 800);
    SaveScreen(window.get(), QStringLiteral("TLancamentoListView"));

    // "I." switches to Odontológica and makes the bold top-level row I current.
    lista->BotaoGrupo(4, QLatin1Char('I'))->click();
    EXPECT_EQ(lista->Segmentacao(), 4);
    EXPECT_TRUE(lista->Radio(4)->isChecked());
    EXPECT_EQ(lista->Model().rowCount(), 15);
    EXPECT_EQ(lista->ItemAtual(), QStringLiteral("procedimentosOdonto"));
    // The model reference was taken before the switch to segmentation 4. Using it here relies on
    // the list refilling one model object rather than replacing it.
    EXPECT_TRUE(model.index(grid->currentIndex().row(), 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(Celula(*lista, 0, 0).contains(QStringLiteral("PROCEDIMENTOS ODONTOLÓGICOS")));
    // The pop-up menu's group action of another segmentation, and a letter typed in the grid.
    lista->AcoesGrupo(1).at(2)->trigger();
    EXPECT_EQ(lista->Segmentacao(), 1);
    // Position 2 among the actions of segmentation 1, whose letters run A, B, C, D, H, is C.
    EXPECT_EQ(lista->Model().Item(grid->currentIndex().row()).idSequencia, QStringLiteral("C"));
    QTest::keyClick(lista->Grid(), Qt::Key_H);
    EXPECT_EQ(lista->Model().Item(grid->currentIndex().row()).idSequencia, QStringLiteral("H"));
    QTest::keyClick(lista->Grid(), Qt::Key_I);
    EXPECT_EQ(lista->Segmentacao(), 4);
    const QList<QAction *> menu = lista->Menu()->actions();
    // Must stop the test on a mismatch, since the positions below are read without further checks.
    // The first entry takes position 0, so position 3 is the submenu of segmentation 3; its
    // letters are E, F, G, H, and position 2 there is G.
    ASSERT_EQ(menu.size(), 5);
    EXPECT_EQ(menu.first()->text(), QStringLiteral("Apontamento de Ocorrências..."));
    EXPECT_EQ(menu.at(3)->menu()->title(), QStringLiteral("Hospitalar com Obstetrícia"));
    EXPECT_EQ(menu.at(3)->menu()->actions().at(2)->text(), QStringLiteral("G. Nascido Vivo"));
}

}  // namespace
// The largest figures the columns can hold are shown whole: the counts and amounts of the
// bold group rows (an INTEGER count, a DECIMAL(15,2) amount), as the delegate draws them.
TEST_F(EntryUiTest, TheLargestFiguresAreNeverCut)
{
    Abrir();
    // 2147483647 is the top of a signed 32-bit integer, and 9999999999999.99 uses all 15 digits of
    // the amount, two of them decimals.
    ZNData::Execute(QStringLiteral("update assistencial set total_evento_ocorrido = 2147483647, "
                                   "total_despesa_liquida = 9999999999999.99 where id_sequencia = \"A\""));
    TLancamentoListView *lista = Lista(No(QStringLiteral("Individual ou Familiar")));
    ASSERT_TRUE(lista);
    QTableView *grid = lista->Grid();
    const int grupo = Linha(*lista, "consultasMedicas");
    ASSERT_GE(grupo, 0);
    // The casts turn both enumerators into int, the type that index() and columnWidth() take.
    for (int column : {int(TLancamentoListModel::Eventos), int(TLancamentoListModel::Despesa)}) {
        const QModelIndex index = lista->Model().index(grupo, column);
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.rect = grid->visualRect(index);
        // initFrom copied the grid's normal font. The row's own bold font replaces it, and the
        // metrics must be rebuilt from that font, or the narrower normal text would be measured.
        option.font = index.data(Qt::FontRole).value<QFont>();
        option.fontMetrics = QFontMetrics(option.font);
        const QString texto = index.data().toString();
        EXPECT_TRUE(texto == QStringLiteral("2.147.483.647") || texto == QStringLiteral("9.999.999.999.999,99"))
            << texto.toStdString();
        EXPECT_TRUE(option.font.bold());
        // Qt's item drawing leaves the style's focus margin plus one pixel on both sides of the
        // text. With a margin of 2 that makes (2 + 1) * 2 = 6 pixels, so a text 120 pixels wide
        // needs a column of at least 126.
        const int margem = (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) * 2;
        EXPECT_LE(option.fontMetrics.horizontalAdvance(texto) + margem, grid->columnWidth(column))
            << texto.toStdString();
    }
    SaveScreen(grid, QStringLiteral("TLancamentoListView_MaioresValores"));
}

}  // namespace vela::test
