/*
 * Shows the movement rows in a grid and lets the user sort, filter and print them. The constructor
 * wires the controls and then loads the model. From there header clicks and the filter go to the
 * model, which holds the rows, their order and the visible subset; the view mirrors the outcome in
 * the header arrow and the row count label. Typing passes through a single-shot timer before it
 * filters, so filtering, clearing and printing each deal with a wait still running.
 */
#include "reports/ui/RelatorioAnaliticoView.h"

#include "db/Sessao.h"
#include "framework/ui/BandHeader.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "db/ui/ZNGrid.h"
#include "framework/ui/ZNWindows.h"
#include "reports/RptAnaliticoApontamento.h"
#include "reports/ui/AnaliticoModel.h"
#include "reports/ui/RelatorioAnaliticoOpcaoView.h"
#include "ui_RelatorioAnaliticoView.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTableView>

namespace vela {

namespace {

// The banded header with the sort arrow of the column the grid is ordered by, drawn over the
// captions.
class TAnaliticoHeader : public TBandHeader {
public:
    using TBandHeader::TBandHeader;

protected:
    // Lets the base class draw the bands and captions, then paints the arrow over them in the
    // lower right corner of the sorted section. Nothing is added while the indicator is off or its
    // section is not one of the columns.
    void paintEvent(QPaintEvent *event) override
    {
        TBandHeader::paintEvent(event);
        const int section = sortIndicatorSection();
        if (!isSortIndicatorShown() || section < 0 || section >= count())
            return;
        QPainter painter(viewport());
        QStyleOptionHeader option;
        initStyleOption(&option);
        const int size = fontMetrics().height() / 2;
        // The position is relative to the viewport, so the arrow follows horizontal scrolling.
        // With a font height of 16 the size is 8; a section at 100 that is 80 wide gives right =
        // 180 and an arrow from 168 to 176.
        const int right = sectionViewportPosition(section) + sectionSize(section);
        option.rect = QRect(right - size - 4, viewport()->height() - size - 4, size, size);
        // Same pairing as Qt's own headers, where ascending order uses SortDown.
        option.sortIndicator =
            sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, &painter, this);
    }
};

// The largest figure each numeric column can hold: INTEGER events, DECIMAL(15,2) shown
// without decimals for beneficiaries, DECIMAL(15,2) for expense.
QString MaiorFigura(int column)
{
    // Columns 5 to 7 end up with the integer text. Columns 0 to 4 never get here, since Carregar
    // gives them fixed widths.
    if (column == 8)
        return QStringLiteral("9.999.999.999.999");
    return column >= 9 ? QStringLiteral("9.999.999.999.999,99") : QStringLiteral("2.147.483.647");
}

}  // namespace

TRelatorioAnaliticoView::TRelatorioAnaliticoView(QWidget *parent)
    : QDialog(parent), FUi(std::make_unique<Ui::RelatorioAnaliticoView>()), FModel(new TAnaliticoModel(this))
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TRelatorioAnaliticoView"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    QTableView *grid = FUi->gridAnalitico;
    // The captions over the figures, as the entry editor's grid has them; the other columns'
    // captions take the header's whole height.
    QList<TBand> bands;
    // Each of columns 0 to 4 becomes a band of its own; with the three groups below, the bands
    // cover 0 to 11 without a gap or an overlap.
    for (int column = 0; column < 5; ++column)
        bands.append({FModel->headerData(column, Qt::Horizontal).toString(), column, column});
    bands.append({{QStringLiteral("Eventos Ocorridos"), 5, 7},
                  {QStringLiteral("Beneficiários"), 8, 8},
                  {QStringLiteral("Despesas Líquidas"), 9, 11}});
    auto *header = new TAnaliticoHeader(bands, grid->fontMetrics().height() + 8, grid);
    grid->setHorizontalHeader(header);
    grid->setModel(FModel);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    // A plain QHeaderView starts out not clickable, and sectionClicked, which drives the sorting,
    // is emitted only for clickable sections.
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    grid->horizontalHeader()->setSortIndicatorShown(false);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TRelatorioAnaliticoView::ClicarColuna);

    // The item data is the model column to filter, with -1 for all of them. This entry must stay
    // first, because LimparFiltros returns to index 0.
    FUi->cbxColuna->addItem(QStringLiteral("Todas as colunas"), -1);
    for (int column = 0; column < FModel->columnCount(); ++column)
        FUi->cbxColuna->addItem(FModel->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), column);
    FFiltroTimer.setSingleShot(true);
    FFiltroTimer.setInterval(250);
    connect(&FFiltroTimer, &QTimer::timeout, this, &TRelatorioAnaliticoView::AplicarFiltro);
    // Each change of the text restarts the 250 ms wait: keys at 0, 100 and 200 ms filter once, at
    // about 450 ms.
    connect(FUi->edtFiltro, &QLineEdit::textChanged, this, [this] { FFiltroTimer.start(); });
    // Connected after the items are in, since adding the first one changes the current index and
    // would filter a model not yet loaded.
    connect(FUi->cbxColuna, &QComboBox::currentIndexChanged, this, &TRelatorioAnaliticoView::AplicarFiltro);
    connect(FUi->btnLimparFiltros, &QPushButton::clicked, this, &TRelatorioAnaliticoView::LimparFiltros);
    connect(FUi->btnImprimir, &QPushButton::clicked, this, &TRelatorioAnaliticoView::Imprimir);
    connect(FUi->btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    Carregar();
}

TRelatorioAnaliticoView::~TRelatorioAnaliticoView() = default;

QTableView *TRelatorioAnaliticoView::Grid() const { return FUi->gridAnalitico; }

void TRelatorioAnaliticoView::Carregar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FModel->Carregar(TRptAnaliticoApontamento::ConsultaSip(TSessao::Instance().Chave()));
    } catch (const std::exception &error) {
        // Restored before the message, which would otherwise appear under the wait cursor. After a
        // failed load the window stays open, without the column widths and the row count being
        // set.
        QApplication::restoreOverrideCursor();
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        return;
    }
    QApplication::restoreOverrideCursor();
    // The texts' widths from a sample of rows (measuring every row would cost seconds); a
    // figure column as wide as its caption and as the largest figure it can hold.
    const std::vector<int> widths{150, 110, 70, 40, 300};
    QTableView *grid = FUi->gridAnalitico;
    const QFontMetrics captions = grid->horizontalHeader()->fontMetrics();
    const QFontMetrics cells = grid->fontMetrics();
    for (int column = 0; column < FModel->columnCount(); ++column) {
        if (column < static_cast<int>(widths.size())) {
            grid->setColumnWidth(column, widths[static_cast<size_t>(column)]);
            continue;
        }
        const QString caption = FModel->headerData(column, Qt::Horizontal).toString();
        // Room for the margins of a cell and the sort arrow beside the caption.
        grid->setColumnWidth(column, std::max(captions.horizontalAdvance(caption) + captions.height() + 16,
                                              cells.horizontalAdvance(MaiorFigura(column)) + 16));
    }
    MostrarLinhas();
}

void TRelatorioAnaliticoView::MostrarLinhas()
{
    const TAnaliticoGrade &grade = FModel->Grade();
    // Reads "12 de 345 registros" when 12 of 345 loaded rows pass the filter.
    QString text = ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), grade.RowCount()) + QStringLiteral(" de ") +
                   ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), grade.TotalRows()) +
                   QStringLiteral(" registros");
    FUi->lblLinhas->setText(text);
}

// The model settles the column and the direction. The arrow is then set from the model's state and
// not from the click, so it shows the order the rows really have.
void TRelatorioAnaliticoView::ClicarColuna(int column)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FModel->ClicarColuna(column);
    QApplication::restoreOverrideCursor();
    const TAnaliticoGrade &grade = FModel->Grade();
    FUi->gridAnalitico->horizontalHeader()->setSortIndicatorShown(true);
    FUi->gridAnalitico->horizontalHeader()->setSortIndicator(
        grade.ColunaOrdenada(), grade.Descendente() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TRelatorioAnaliticoView::AplicarFiltro()
{
    // The column box and Imprimir can call this while the wait after a keystroke is still running;
    // stopping it avoids a second pass with the same text.
    FFiltroTimer.stop();
    FModel->Filtrar(FUi->cbxColuna->currentData().toInt(), FUi->edtFiltro->text());
    MostrarLinhas();
}

void TRelatorioAnaliticoView::LimparFiltros()
{
    FFiltroTimer.stop();
    {
        // Without the blockers, clearing the text would start the timer and resetting the column
        // would filter at once, both on top of the single LimparFiltros call below. They end with
        // this block, so the controls work again afterwards.
        const QSignalBlocker blockText(FUi->edtFiltro);
        const QSignalBlocker blockColumn(FUi->cbxColuna);
        FUi->edtFiltro->clear();
        FUi->cbxColuna->setCurrentIndex(0);
    }
    FModel->LimparFiltros();
    MostrarLinhas();
    ZNWindows::Information(QStringLiteral("Todos os Filtros foram Limpos."), QStringLiteral("Limpar Filtros"), this);
}

void TRelatorioAnaliticoView::Imprimir()
{
    // Text typed less than 250 ms ago is applied first, so the printed rows match the filter shown
    // in the window.
    if (FFiltroTimer.isActive())
        AplicarFiltro();
    TRelatorioAnaliticoOpcaoView opcoes(FModel->Grade().Visiveis(), FModel->Grade().OrderBy(), this);
    ZNWindows::ExecModal(opcoes);
}

}  // namespace vela
