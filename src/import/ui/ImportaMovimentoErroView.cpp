/*
 * Shows the lines of a refused import with their messages and prints those with errors. Each
 * change of filter reads the work table again into the grid's model, and the current row of the
 * grid decides what the fields below it show. The status bar counts are taken once on construction
 * and do not follow the filter.
 */
#include "import/ui/ImportaMovimentoErroView.h"

#include "db/Sessao.h"
#include "framework/ZNString.h"
#include "framework/ui/ZNForms.h"
#include "framework/ui/ZNWindows.h"
#include "import/ui/RevisaoModel.h"
#include "import/RptErrosImportacao.h"
#include "reports/ui/ReportPreview.h"
#include "ui_ImportaMovimentoErroView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

namespace vela {
namespace {

QString Contagem(int valor) { return ZNNumber::FormatInteger(QStringLiteral("###,##0"), valor); }

}  // namespace

TImportaMovimentoErroView::TImportaMovimentoErroView(QWidget *parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ImportaMovimentoErroView>()), FModelo(new TRevisaoModel(this))
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TImportaMovimentoErroView"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FUi->lblFigura->setPixmap(StandardPicture(QStyle::SP_MessageBoxCritical, 32));
    FUi->grdErros->setModel(FModelo);
    FUi->grdErros->verticalHeader()->setDefaultSectionSize(20);
    FUi->grdErros->horizontalHeader()->setMinimumSectionSize(20);
    // Rows keep their 20 pixels; the full text of the current one is shown below the grid.
    FUi->grdErros->setWordWrap(false);
    FErros = TImportacaoExecucao::ContarImagem(1);
    FAvisos = TImportacaoExecucao::ContarImagem(0);
    CriarStatus();
    for (QRadioButton *filtro : {FUi->rbtSomenteErros, FUi->rbtTudo, FUi->rbtSomenteAvisos})
        connect(filtro, &QRadioButton::toggled, this, [this](bool marcado) {
            // A change of filter toggles two buttons, the one losing the mark and the one gaining
            // it. Acting on the second alone reads the table once.
            if (marcado)
                Filtrar();
        });
    connect(FUi->btnImprimir, &QPushButton::clicked, this, &TImportaMovimentoErroView::Imprimir);
    Filtrar();
    // The columns are measured after Filtrar has filled the model. The two long text columns then
    // get a fixed width, as one long line would otherwise push the others out of view.
    FUi->grdErros->resizeColumnsToContents();
    FUi->grdErros->setColumnWidth(TRevisaoModel::kErro, 320);
    FUi->grdErros->setColumnWidth(TRevisaoModel::kConteudo, 320);
}

TImportaMovimentoErroView::~TImportaMovimentoErroView() = default;

void TImportaMovimentoErroView::CriarStatus()
{
    // Adds one panel: with a figure of 0 or more an icon beside the text, with -1 the text alone.
    // FStatus keeps the label that carries the text, so 3 errors and no warnings give Status()
    // "Erros:", "3", "Avisos:", "0".
    const auto painel = [this](const QString &texto, int figura) {
        auto *label = new QLabel(this);
        if (figura >= 0) {
            label->setPixmap(StandardPicture(figura, 16));
            auto *caixa = new QWidget(this);
            auto *layout = new QHBoxLayout(caixa);
            layout->setContentsMargins(4, 0, 4, 0);
            layout->addWidget(label);
            auto *textoLabel = new QLabel(texto, caixa);
            layout->addWidget(textoLabel);
            FUi->stbStatus->addWidget(caixa);
            FStatus << textoLabel;
            return;
        }
        label->setText(texto);
        label->setMinimumWidth(60);
        FUi->stbStatus->addWidget(label);
        FStatus << label;
    };
    painel(QStringLiteral("Erros:"), QStyle::SP_MessageBoxCritical);
    painel(Contagem(FErros), -1);
    painel(QStringLiteral("Avisos:"), QStyle::SP_MessageBoxWarning);
    painel(Contagem(FAvisos), -1);
}

QStringList TImportaMovimentoErroView::Status() const
{
    QStringList textos;
    for (const QLabel *label : FStatus)
        textos << label->text();
    return textos;
}

void TImportaMovimentoErroView::Filtrar()
{
    using TFiltro = TImportacaoExecucao::TFiltro;
    const TFiltro filtro = FUi->rbtSomenteErros->isChecked()    ? TFiltro::SomenteErros
                           : FUi->rbtSomenteAvisos->isChecked() ? TFiltro::SomenteAvisos
                                                                : TFiltro::Tudo;
    FModelo->Carregar(TImportacaoExecucao::Revisao(filtro));
    // This runs on every filter change; UniqueConnection keeps MostrarLinha from being connected
    // again each time.
    connect(FUi->grdErros->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TImportaMovimentoErroView::MostrarLinha, Qt::UniqueConnection);
    if (FModelo->rowCount() > 0)
        FUi->grdErros->setCurrentIndex(FModelo->index(0, TRevisaoModel::kLinha));
    // Called directly as well, because an empty result selects no row and the fields must still be
    // cleared.
    MostrarLinha();
}

void TImportaMovimentoErroView::MostrarLinha()
{
    const QModelIndex atual = FUi->grdErros->currentIndex();
    // The index may be invalid or lie past the end of a shorter list, and Linha is asked only for
    // rows the model has.
    if (!atual.isValid() || atual.row() >= FModelo->rowCount()) {
        FUi->edtConteudo->clear();
        FUi->edtErro->clear();
        return;
    }
    const TLinhaRevisao &linha = FModelo->Linha(atual.row());
    FUi->edtConteudo->setText(linha.ConteudoOriginal);
    FUi->edtConteudo->setCursorPosition(0);
    // Messages are joined by CRLF; the replacement works on a copy and leaves the model's row as
    // it is.
    FUi->edtErro->setPlainText(QString(linha.Erro).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TImportaMovimentoErroView::Imprimir()
{
    // If another filter was active, this triggers Filtrar, so the grid shows the same selection as
    // the report.
    FUi->rbtSomenteErros->setChecked(true);
    TRptErrosImportacao relatorio(TSessao::Instance().Chave(), TSessao::Instance().Dados().nome);
    // The rows are read from the work table, not taken from the grid.
    const std::shared_ptr<TReport> report = relatorio.Imprimir(TRptErrosImportacao::LinhasComErro());
    if (!report) {
        ZNWindows::Warning(relatorio.FMSGErro, QString(), this);
        return;
    }
    // The grid is left alone while the report runs.
    FUi->grdErros->setUpdatesEnabled(false);
    // Updates must come back on either way out, or the grid would stay frozen after an exception
    // from the preview.
    try {
        TVELALib::ReportPreview(report, TRptErrosImportacao::NomeArquivo(TSessao::Instance().Chave()), this);
    } catch (...) {
        FUi->grdErros->setUpdatesEnabled(true);
        throw;
    }
    FUi->grdErros->setUpdatesEnabled(true);
}

}  // namespace vela
