#include "reports/ui/RelatorioAnaliticoView.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "framework/ui/ZNGrid.h"
#include "framework/ui/ZNWindows.h"
#include "reports/RptAnaliticoApontamento.h"
#include "reports/ui/AnaliticoModel.h"
#include "reports/ui/RelatorioAnaliticoOpcaoView.h"
#include "ui_RelatorioAnaliticoView.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vela {

TRelatorioAnaliticoView::TRelatorioAnaliticoView(QWidget *parent)
    : QDialog(parent), FUi(std::make_unique<Ui::RelatorioAnaliticoView>()), FModel(new TAnaliticoModel(this))
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TRelatorioAnaliticoView"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    QTableView *grid = FUi->gridAnalitico;
    grid->setModel(FModel);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setSortIndicatorShown(false);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TRelatorioAnaliticoView::ClicarColuna);

    FUi->cbxColuna->addItem(QStringLiteral("Todas as colunas"), -1);
    for (int column = 0; column < FModel->columnCount(); ++column)
        FUi->cbxColuna->addItem(FModel->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), column);
    FFiltroTimer.setSingleShot(true);
    FFiltroTimer.setInterval(250);
    connect(&FFiltroTimer, &QTimer::timeout, this, &TRelatorioAnaliticoView::AplicarFiltro);
    connect(FUi->edtFiltro, &QLineEdit::textChanged, this, [this] { FFiltroTimer.start(); });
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
        QApplication::restoreOverrideCursor();
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        return;
    }
    QApplication::restoreOverrideCursor();
    // Widths from the headers and a sample of rows; measuring every row would cost seconds.
    const std::vector<int> widths{150, 110, 70, 40, 300, 90, 125, 90, 95, 120, 135, 120};
    for (int column = 0; column < FModel->columnCount(); ++column)
        FUi->gridAnalitico->setColumnWidth(column, widths[static_cast<size_t>(column)]);
    MostrarLinhas();
}

void TRelatorioAnaliticoView::MostrarLinhas()
{
    const TAnaliticoGrade &grade = FModel->Grade();
    QString text = ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), grade.RowCount()) + QStringLiteral(" de ") +
                   ZNNumber::FormatInteger(QStringLiteral("###,###,##0"), grade.TotalRows()) +
                   QStringLiteral(" registros");
    FUi->lblLinhas->setText(text);
}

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
    FFiltroTimer.stop();
    FModel->Filtrar(FUi->cbxColuna->currentData().toInt(), FUi->edtFiltro->text());
    MostrarLinhas();
}

void TRelatorioAnaliticoView::LimparFiltros()
{
    FFiltroTimer.stop();
    {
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
    if (FFiltroTimer.isActive())
        AplicarFiltro();
    TRelatorioAnaliticoOpcaoView opcoes(FModel->Grade().Visiveis(), FModel->Grade().OrderBy(), this);
    ZNWindows::ExecModal(opcoes);
}

}  // namespace vela
