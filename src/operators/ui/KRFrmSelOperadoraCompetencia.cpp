#include "operators/ui/KRFrmSelOperadoraCompetencia.h"

#include "db/Sessao.h"
#include "framework/ui/ZNGrid.h"
#include "framework/ui/ZNViewRouter.h"
#include "framework/ui/ZNWindows.h"
#include "operators/ui/LarguraTitulos.h"
#include "operators/ui/TratarErro.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace vela {

namespace {

QString Chave(const TRegistroOperadora &row) { return row.OperadoraID + QLatin1Char('/') + row.Trimestre; }

}  // namespace

TKRFrmSelOperadoraCompetencia::TKRFrmSelOperadoraCompetencia(QWidget *parent) : TZNfrmDialogWH(parent)
{
    setObjectName(QStringLiteral("KRFrmSelOperadoraCompetencia"));
    HeaderText()->setText(FSel.Cabecalho().join(QString()));
    SetHeaderPicture(StandardPicture(QStyle::SP_FileDialogDetailedView, 32));
    Header()->setFixedHeight(60);
    setWindowTitle(FSel.Titulo());

    cbxOperadora = new QComboBox(Body());
    cbxOperadora->setObjectName(QStringLiteral("cbxOperadora"));
    cbxOperadora->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxOperadora->setMinimumContentsLength(40);
    cbxTrimestre = new QComboBox(Body());
    cbxTrimestre->setObjectName(QStringLiteral("cbxTrimestre"));
    cbxTrimestre->setMinimumContentsLength(8);
    auto *cxLabel1 = new QLabel(QStringLiteral("Operadora:"), Body());
    auto *cxLabel2 = new QLabel(QStringLiteral("Trimestre:"), Body());
    cxLabel1->setBuddy(cbxOperadora);
    cxLabel2->setBuddy(cbxTrimestre);

    rbn4Ultimos = new QRadioButton(QStringLiteral("Últimos 4"), Body());
    rbn8Ultimos = new QRadioButton(QStringLiteral("Últimos 8"), Body());
    rbnTodos = new QRadioButton(QStringLiteral("Todos"), Body());
    rbnEspecificar = new QRadioButton(QStringLiteral("Especificar"), Body());
    rbn4Ultimos->setObjectName(QStringLiteral("rbn4Ultimos"));
    rbn8Ultimos->setObjectName(QStringLiteral("rbn8Ultimos"));
    rbnTodos->setObjectName(QStringLiteral("rbnTodos"));
    rbnEspecificar->setObjectName(QStringLiteral("rbnEspecificar"));
    auto *grupo = new QButtonGroup(this);
    for (QRadioButton *radio : {rbn4Ultimos, rbn8Ultimos, rbnTodos, rbnEspecificar})
        grupo->addButton(radio);
    rbn4Ultimos->setChecked(true);
    cbxTrimestre->setEnabled(false);

    auto *filtros = new QGridLayout;
    filtros->addWidget(cxLabel1, 0, 0);
    filtros->addWidget(cbxOperadora, 0, 1, 1, 5);
    filtros->addWidget(rbn4Ultimos, 1, 1);
    filtros->addWidget(rbn8Ultimos, 1, 2);
    filtros->addWidget(rbnTodos, 1, 3);
    filtros->addWidget(rbnEspecificar, 1, 4);
    filtros->addWidget(cxLabel2, 2, 0);
    filtros->addWidget(cbxTrimestre, 2, 1);
    filtros->setColumnStretch(5, 1);

    cxGridSelecionarTrimestre = new QTableView(Body());
    cxGridSelecionarTrimestre->setObjectName(QStringLiteral("cxGridSelecionarTrimestre"));
    FModel = new QStandardItemModel(this);
    cxGridSelecionarTrimestre->setModel(FModel);
    ZNGrid::SetDefaultGridLayout(cxGridSelecionarTrimestre);
    cxGridSelecionarTrimestre->setSortingEnabled(false);
    cxGridSelecionarTrimestre->horizontalHeader()->setStretchLastSection(true);
    cxGridSelecionarTrimestre->installEventFilter(this);

    auto *layout = new QVBoxLayout(Body());
    layout->setContentsMargins(9, 9, 9, 0);
    layout->addLayout(filtros);
    layout->addWidget(cxGridSelecionarTrimestre, 1);

    btnNovo = Buttons()->addButton(FSel.TextoBotaoNovo(), QDialogButtonBox::ActionRole);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnDelete = Buttons()->addButton(QStringLiteral("&Excluir"), QDialogButtonBox::ActionRole);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setToolTip(QStringLiteral("Excluir"));
    for (QPushButton *button : {btnNovo, btnDelete})
        button->setAutoDefault(false);
    ButtonOK()->setText(QStringLiteral("&Selecionar"));

    connect(btnNovo, &QPushButton::clicked, this, &TKRFrmSelOperadoraCompetencia::Novo);
    connect(btnDelete, &QPushButton::clicked, this, &TKRFrmSelOperadoraCompetencia::Excluir);
    connect(cbxOperadora, &QComboBox::currentIndexChanged, this, &TKRFrmSelOperadoraCompetencia::AplicarFiltro);
    connect(cbxTrimestre, &QComboBox::currentIndexChanged, this, &TKRFrmSelOperadoraCompetencia::AplicarFiltro);
    for (QRadioButton *radio : {rbn4Ultimos, rbn8Ultimos, rbnTodos})
        connect(radio, &QRadioButton::clicked, this, &TKRFrmSelOperadoraCompetencia::AplicarFiltro);
    connect(rbnEspecificar, &QRadioButton::clicked, this, [this] {
        const QSignalBlocker blocker(cbxTrimestre);
        cbxTrimestre->setCurrentIndex(0);
        AplicarFiltro();
    });
    connect(cxGridSelecionarTrimestre, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            accept();
    });
    HabilitarAcoes();
    resize(760, 460);
}

TSelecaoOperadora TKRFrmSelOperadoraCompetencia::Executar(QWidget *parent, const QString &frmNovo)
{
    TKRFrmSelOperadoraCompetencia dialog(parent);
    dialog.SetFrmNovo(frmNovo);
    TSelecaoOperadora result;
    if (!TratarErro(parent, [&] { dialog.Preparar(); }))
        return result;
    result.resultado = ZNWindows::ExecModal(dialog);
    result.excluiuAtual = dialog.ExcluiuAtual();
    if (result.resultado == QDialog::Accepted) {
        result.operadora = TSessao::Instance().Chave().operadora;
        result.trimestre = TSessao::Instance().Chave().trimestre;
    }
    return result;
}

void TKRFrmSelOperadoraCompetencia::showEvent(QShowEvent *event)
{
    TZNfrmDialogWH::showEvent(event);
    TratarErro(this, [this] { Preparar(); });
}

void TKRFrmSelOperadoraCompetencia::Preparar()
{
    if (FPreparado)
        return;
    FPreparado = true;
    FLista = FSel.Listar();
    PreencherCombos();
    // The remembered registration is the current row when it is shown.
    const QString lembrado = TSessao::Instance().Chave().operadora + QLatin1Char('/') +
                             TSessao::Instance().Chave().trimestre;
    MostrarLinhas(lembrado);
    // Enter in the grid records the choice (see eventFilter); the grid takes the keys.
    cxGridSelecionarTrimestre->setFocus();
}

void TKRFrmSelOperadoraCompetencia::PreencherCombos()
{
    const QString operadora = cbxOperadora->currentData().toString();
    const QString trimestre = cbxTrimestre->currentData().toString();
    const QString escolhida = cbxOperadora->count() > 0 ? operadora : TSessao::Instance().Chave().operadora;
    const QSignalBlocker blockOperadora(cbxOperadora);
    const QSignalBlocker blockTrimestre(cbxTrimestre);
    cbxOperadora->clear();
    for (const TItemFiltro &item : TSelOperadoraCompetencia::ItensOperadora(FLista))
        cbxOperadora->addItem(item.descricao, item.valor);
    const int indice = escolhida.isEmpty() ? -1 : cbxOperadora->findData(escolhida);
    cbxOperadora->setCurrentIndex(indice > 0 ? indice : 0);
    cbxTrimestre->clear();
    for (const TItemFiltro &item : TSelOperadoraCompetencia::ItensTrimestre(FLista))
        cbxTrimestre->addItem(item.descricao, item.valor);
    cbxTrimestre->setCurrentIndex(trimestre.isEmpty() ? -1 : cbxTrimestre->findData(trimestre));
}

TLimiteLista TKRFrmSelOperadoraCompetencia::Limite() const
{
    if (rbn4Ultimos->isChecked())
        return TLimiteLista::Ultimos4;
    if (rbn8Ultimos->isChecked())
        return TLimiteLista::Ultimos8;
    if (rbnEspecificar->isChecked())
        return TLimiteLista::Especificar;
    return TLimiteLista::Todos;
}

void TKRFrmSelOperadoraCompetencia::AplicarFiltro() { MostrarLinhas(ChaveAtual()); }

void TKRFrmSelOperadoraCompetencia::MostrarLinhas(const QString &chaveAtual)
{
    cbxTrimestre->setEnabled(rbnEspecificar->isChecked());
    const QString operadora = cbxOperadora->currentIndex() > 0 ? cbxOperadora->currentData().toString() : QString();
    const QString trimestre = cbxTrimestre->currentIndex() > 0 ? cbxTrimestre->currentData().toString() : QString();
    FExibidos = TSelOperadoraCompetencia::Filtrar(FLista, operadora, Limite(), trimestre);

    const std::vector<TColunaLista> colunas = FSel.Colunas();
    FModel->clear();
    FModel->setColumnCount(static_cast<int>(colunas.size()));
    for (int column = 0; column < static_cast<int>(colunas.size()); ++column)
        FModel->setHeaderData(column, Qt::Horizontal, colunas[column].campo);
    int atual = FExibidos.empty() ? -1 : 0;
    for (const TRegistroOperadora &row : FExibidos) {
        QList<QStandardItem *> items;
        for (const TColunaLista &coluna : colunas) {
            const QString &campo = coluna.campo;
            const QString valor = campo == QLatin1String("OperadoraID") ? row.OperadoraID
                                  : campo == QLatin1String("Trimestre") ? row.Trimestre
                                  : campo == QLatin1String("Nome")      ? row.Nome
                                                                        : row.CNPJ;
            items << new QStandardItem(valor);
        }
        if (Chave(row) == chaveAtual)
            atual = FModel->rowCount();
        FModel->appendRow(items);
    }
    ZNGrid::ConfGridFromColunas(cxGridSelecionarTrimestre, colunas);
    AjustarLarguraTitulos(cxGridSelecionarTrimestre);
    if (atual >= 0)
        cxGridSelecionarTrimestre->selectRow(atual);
    HabilitarAcoes();
}

QString TKRFrmSelOperadoraCompetencia::ChaveAtual() const
{
    const TRegistroOperadora *row = Atual();
    return row ? Chave(*row) : QString();
}

const TRegistroOperadora *TKRFrmSelOperadoraCompetencia::Atual() const
{
    const int row = cxGridSelecionarTrimestre->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(FExibidos.size()))
        return nullptr;
    return &FExibidos[static_cast<size_t>(row)];
}

void TKRFrmSelOperadoraCompetencia::HabilitarAcoes()
{
    const bool temLinha = !FExibidos.empty();
    ButtonOK()->setEnabled(temLinha);
    btnDelete->setEnabled(temLinha);
}

bool TKRFrmSelOperadoraCompetencia::Selecionar()
{
    const TRegistroOperadora *row = Atual();
    if (!row) {
        ZNWindows::Warning(TSelOperadoraCompetencia::AvisoSelecionarVazio(), QStringLiteral("Atenção"), this);
        return false;
    }
    return TratarErro(this, [&] { FSel.Selecionar(*row); });
}

void TKRFrmSelOperadoraCompetencia::accept()
{
    if (Selecionar())
        TZNfrmDialogWH::accept();
}

void TKRFrmSelOperadoraCompetencia::Recarregar()
{
    FLista = FSel.Listar();
    PreencherCombos();
}

void TKRFrmSelOperadoraCompetencia::Novo()
{
    bool salvou = false;
    TratarErro(this, [&] {
        std::unique_ptr<QWidget> form(TZNViewRouter::Create(FFrmNovo, this));
        auto *dialog = qobject_cast<QDialog *>(form.get());
        salvou = dialog && ZNWindows::ExecModal(*dialog) == QDialog::Accepted;
        if (salvou)
            Recarregar();
    });
    if (!salvou)
        return;
    // The first row becomes the current one, then the filter applies.
    MostrarLinhas(FLista.empty() ? QString() : Chave(FLista.front()));
}

void TKRFrmSelOperadoraCompetencia::Excluir()
{
    const TRegistroOperadora *atual = Atual();
    if (!atual) {
        ZNWindows::Warning(TSelOperadoraCompetencia::AvisoExcluirVazio(), QStringLiteral("Atenção"), this);
        return;
    }
    const TRegistroOperadora row = *atual;
    const int posicao = cxGridSelecionarTrimestre->currentIndex().row();
    FSel.IniciarExclusao();
    if (!ZNWindows::Confirm(TSelOperadoraCompetencia::PerguntaExcluir(row), QStringLiteral("Excluir"),
                            QMessageBox::No, this))
        return;
    if (!TratarErro(this, [&] {
            FSel.Excluir(row);
            Recarregar();
        }))
        return;
    if (FSel.ExcluiuAtual())
        emit ExcluiuRegistroAtual();
    // The row that took the deleted one's place stays current.
    MostrarLinhas(QString());
    if (!FExibidos.empty())
        cxGridSelecionarTrimestre->selectRow(std::min(posicao, static_cast<int>(FExibidos.size()) - 1));
}

bool TKRFrmSelOperadoraCompetencia::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxGridSelecionarTrimestre && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter records the choice and leaves the dialog open.
            Selecionar();
            return true;
        }
    }
    return TZNfrmDialogWH::eventFilter(watched, event);
}

}  // namespace vela
