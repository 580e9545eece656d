/*
 * Runs the validation from a dialog and lets the user filter, read, open and print its findings.
 * Validar hands the table to a modal run window, then has the model read the table again and takes
 * the counts from that window. Each model reset or change of row goes through MostrarAchado, which
 * keeps the detail text and the link in step with the current finding. In automatic mode the run
 * starts by itself on first show, and a run that did not finish leaves an error count of at least
 * 1.
 */
#include "validation/ui/ValidaMovimentoView.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "framework/ui/ZNForms.h"
#include "framework/ui/ZNViewRouter.h"
#include "framework/ui/ZNWindows.h"
#include "validation/RptValidaDados.h"
#include "reports/ui/ReportPreview.h"
#include "ui_ValidaMovimentoView.h"
#include "validation/ui/ModeloErrosValidacao.h"
#include "validation/ui/ValidaMovimentoProcessaView.h"

#include <QHeaderView>
#include <QStyle>
#include <QTimer>

namespace vela {
namespace {

// The hook is a static inside the function, so it exists before its first use whatever the order
// of start-up, and the views all share it. It is returned by reference because SetPrepararExecucao
// assigns through it.
TValidaMovimentoView::PrepararExecucao &Preparar()
{
    static TValidaMovimentoView::PrepararExecucao preparar;
    return preparar;
}

QString Contagem(int value) { return ZNNumber::FormatInteger(QStringLiteral("###,##0"), value); }

// Widths of the grid's columns, in characters.
constexpr int kLarguras[] = {5, 17, 22, 10, 3, 55, 25};

}  // namespace

void TValidaMovimentoView::SetPrepararExecucao(PrepararExecucao preparar) { Preparar() = std::move(preparar); }

TValidaMovimentoView::TValidaMovimentoView(QWidget *parent)
    : QDialog(parent),
      FUi(std::make_unique<Ui::ValidaMovimentoView>()),
      FModelo(new TModeloErrosValidacao(FTabela, this))
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TValidaMovimentoView"));
    new TZNFormKeys(this);
    FUi->imgCabecalho->setPixmap(StandardPicture(QStyle::SP_DialogApplyButton, 32));
    FUi->imgErros->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    FUi->imgAvisos->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    FUi->grid->setModel(FModelo);
    FUi->grid->verticalHeader()->setDefaultSectionSize(20);
    FUi->grid->verticalHeader()->hide();
    // With an average character of 7 pixels the UF column asks for 3 * 7 + 8 = 29; a heading 18
    // pixels wide asks for 18 + 16 = 34 and wins. The width table needs one entry for each column
    // of the model.
    const int letra = FUi->grid->fontMetrics().averageCharWidth();
    const QFontMetrics cabecalho(FUi->grid->horizontalHeader()->font());
    for (int coluna = 0; coluna < TModeloErrosValidacao::Colunas; ++coluna) {
        // Wide enough for its characters and for the longest line of its heading.
        int largura = kLarguras[coluna] * letra + 8;
        for (const QString &linha :
             FModelo->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString().split(QLatin1Char('\n')))
            largura = std::max(largura, cabecalho.horizontalAdvance(linha) + 16);
        FUi->grid->setColumnWidth(coluna, largura);
    }
    // Leaves room for the heading that breaks over two lines.
    FUi->grid->horizontalHeader()->setMinimumHeight(2 * cabecalho.height() + 8);
    FUi->grid->horizontalHeader()->setStretchLastSection(true);
    FUi->splitter->setSizes({330, 190});
    FUi->lnkApontamento->setVisible(false);

    connect(FUi->btnValidar, &QPushButton::clicked, this, &TValidaMovimentoView::Validar);
    connect(FUi->btnImprimir, &QPushButton::clicked, this, &TValidaMovimentoView::Imprimir);
    connect(FUi->btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Switching radio buttons fires toggled twice, once for the button going off. Acting only on
    // the one going on filters once per change.
    connect(FUi->rbSomenteErros, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Filtrar(TFiltroTipo::SomenteErros);
    });
    connect(FUi->rbSomenteAvisos, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Filtrar(TFiltroTipo::SomenteAvisos);
    });
    connect(FUi->rbMostrarTudo, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Filtrar(TFiltroTipo::MostrarTudo);
    });
    // Has to come after setModel, which gives the grid a new selection model; a connection to the
    // earlier one would be lost.
    connect(FUi->grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TValidaMovimentoView::MostrarAchado);
    // A reset clears the current row without a currentRowChanged signal, so without this the text
    // and link of a finding no longer listed would stay on screen.
    connect(FModelo, &QAbstractItemModel::modelReset, this, &TValidaMovimentoView::MostrarAchado);
    connect(FUi->grid, &QTableView::doubleClicked, this, [this] {
        if (LinkVisivel())
            AbrirApontamento();
    });
    connect(FUi->lnkApontamento, &QLabel::linkActivated, this, &TValidaMovimentoView::AbrirApontamento);
    MostrarContagens();
}

// Defined here because deleting the form needs the complete generated class, which this file
// includes.
TValidaMovimentoView::~TValidaMovimentoView() = default;

void TValidaMovimentoView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ZNWindows::CenterOver(this, parentWidget() ? parentWidget() : ZNWindows::MainWindow());
    if (!FAutomatico) {
        FUi->btnValidar->setFocus();
        return;
    }
    FUi->btnValidar->setEnabled(false);
    FUi->btnFechar->setText(QStringLiteral("Continuar >>"));
    // The window can be shown more than once, for instance after being hidden; the flag keeps the
    // automatic run to one.
    if (!FValidou) {
        FValidou = true;
        // Waits for the event loop, so the show event is finished before the modal run window
        // opens over this one.
        QTimer::singleShot(0, this, &TValidaMovimentoView::Validar);
    }
}

void TValidaMovimentoView::Validar()
{
    TValidaMovimentoProcessaView execucao(FTabela, this);
    // The hook gets the run window before it is shown, and showing it is what starts the run, so
    // changes to the engine made here take effect.
    if (Preparar())
        Preparar()(execucao);
    // The grid is detached from the table while the run writes into it.
    FModelo->Filtrar(FModelo->Filtro());
    FUi->grid->setEnabled(false);
    FUi->btnValidar->setEnabled(false);
    ZNWindows::ExecModal(execucao);
    FUi->grid->setEnabled(true);
    // In automatic mode the button stays disabled, so the run cannot be repeated by hand.
    FUi->btnValidar->setEnabled(!FAutomatico);
    // The model still holds the rows from before the run; reading again under the same filter
    // brings in the new findings.
    FModelo->Filtrar(FModelo->Filtro());
    FQtdErros = execucao.QtdErros();
    FQtdAviso = execucao.QtdAvisos();
    MostrarContagens();
    // Needed beside the count, because a cancelled run reports 0 errors and would otherwise pass
    // for a clean result. Warnings alone do not hold back the message that no errors were found.
    const bool interrompida = execucao.OcorreuErro() || execucao.Cancelar();
    if (FQtdErros == 0 && !interrompida && !FAutomatico)
        ZNWindows::Information(QStringLiteral("Não foram encontrados erros."), QStringLiteral("Validação Concluída"),
                               this);
    // The labels were filled above, so raising the count from 0 to 1 here leaves the displayed
    // number as it was.
    if (interrompida && FAutomatico) {
        if (execucao.OcorreuErro())
            ZNWindows::Warning(QStringLiteral("Não foi possível validar as informações, o XML não poderá ser gerado."),
                               QStringLiteral("Atenção"), this);
        // The generation must not go on after a run that did not finish.
        FQtdErros = std::max(FQtdErros, 1);
        FUi->btnFechar->setText(QStringLiteral("Cancelar"));
    }
    // Depends on the whole table, not on the filter, so printing stays enabled even when the
    // chosen filter shows no rows.
    FUi->btnImprimir->setEnabled(!FTabela.IsEmpty());
    if (FModelo->rowCount() > 0)
        FUi->grid->selectRow(0);
}

void TValidaMovimentoView::Filtrar(TFiltroTipo filtro)
{
    FModelo->Filtrar(filtro);
    // The reset has dropped the current row; selecting the first one fills the detail again.
    if (FModelo->rowCount() > 0)
        FUi->grid->selectRow(0);
}

void TValidaMovimentoView::MostrarContagens()
{
    FUi->lblQtdErros->setText(Contagem(FQtdErros));
    FUi->lblQtdAvisos->setText(Contagem(FQtdAviso));
}

void TValidaMovimentoView::MostrarAchado()
{
    // Without a current row the index gives -1 and the finding is null, which empties the text and
    // hides the link.
    const TErroValidacao *achado = FModelo->Achado(FUi->grid->currentIndex().row());
    // The text is copied first because replace changes the string in place and the finding belongs
    // to the model.
    FUi->memoErro->setPlainText(achado ? QString(achado->Erro).replace(kLineBreak, QStringLiteral("\n")) : QString());
    FUi->lnkApontamento->setVisible(LinkVisivel());
}

bool TValidaMovimentoView::LinkVisivel() const
{
    const TErroValidacao *achado = FModelo->Achado(FUi->grid->currentIndex().row());
    // An entry can be opened only if type, segmentation, quarter and item are all known. A finding
    // about a whole contract type, such as those of Regra02 with segmentation 0, offers no link; a
    // missing UF does not prevent it.
    return achado && achado->id_tipo_contratacao != 0 && achado->id_segmentacao != 0 &&
           !achado->id_trimestre_ocorrencia.trimmed().isEmpty() && !achado->id_item.trimmed().isEmpty();
}

void TValidaMovimentoView::AbrirApontamento()
{
    if (!LinkVisivel())
        return;
    // Copied, because the editor runs its own event loop and a refilter meanwhile would invalidate
    // the pointer.
    const TErroValidacao achado = *FModelo->Achado(FUi->grid->currentIndex().row());
    try {
        // The editor is found by its name, so this screen does not depend on the entry screens.
        std::unique_ptr<QWidget> editor(TZNViewRouter::Create(QStringLiteral("TLancamentoEditView"), this));
        // The editor has this dialog as parent and would be drawn inside it without the window
        // flag.
        editor->setWindowFlag(Qt::Dialog);
        // The method is looked up by name and argument types at run time, so a changed signature
        // in the editor shows up here as false, not as a build error.
        const bool aberto =
            QMetaObject::invokeMethod(editor.get(), "Abrir", Q_ARG(int, achado.id_tipo_contratacao),
                                      Q_ARG(int, achado.id_segmentacao), Q_ARG(QString, achado.id_item));
        if (!aberto)
            throw Error(TZNViewRouter::NotRegisteredMessage(QStringLiteral("TLancamentoEditView")));
        // The result is not checked: if the call cannot be made, the editor still opens, only not
        // placed on the quarter and UF.
        QMetaObject::invokeMethod(editor.get(), "Posicionar", Q_ARG(QString, achado.id_trimestre_ocorrencia),
                                  Q_ARG(QString, achado.id_uf));
        if (auto *dialog = qobject_cast<QDialog *>(editor.get()))
            ZNWindows::ExecModal(*dialog);
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
    }
}

void TValidaMovimentoView::Imprimir()
{
    TRptValidaDados relatorio(TSessao::Instance().Chave(), TSessao::Instance().Dados().nome);
    std::shared_ptr<TReport> report;
    FUi->grid->setEnabled(false);
    try {
        // Prints the rows the model holds, so the report follows the filter chosen on screen.
        report = relatorio.Imprimir(FModelo->Achados());
        if (report)
            TVELALib::ReportPreview(report, TRptValidaDados::NomeArquivo(TSessao::Instance().Chave()), this);
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
    }
    // Stands after the try block so that the grid is enabled again even when the report throws.
    FUi->grid->setEnabled(true);
    if (!report && !relatorio.FMSGErro.isEmpty())
        ZNWindows::Warning(relatorio.FMSGErro, QStringLiteral("Atenção"), this);
}

// These accessors hand out widgets that belong to the dialog: callers must not delete them or keep
// them beyond its life.
QTableView *TValidaMovimentoView::Grid() const { return FUi->grid; }
QPlainTextEdit *TValidaMovimentoView::Detalhe() const { return FUi->memoErro; }
QLabel *TValidaMovimentoView::Link() const { return FUi->lnkApontamento; }
QLabel *TValidaMovimentoView::TextoQtdErros() const { return FUi->lblQtdErros; }
QLabel *TValidaMovimentoView::TextoQtdAvisos() const { return FUi->lblQtdAvisos; }
QPushButton *TValidaMovimentoView::BotaoImprimir() const { return FUi->btnImprimir; }
QPushButton *TValidaMovimentoView::BotaoValidar() const { return FUi->btnValidar; }
QPushButton *TValidaMovimentoView::BotaoFechar() const { return FUi->btnFechar; }

QRadioButton *TValidaMovimentoView::Filtro(TFiltroTipo filtro) const
{
    switch (filtro) {
    case TFiltroTipo::SomenteErros:
        return FUi->rbSomenteErros;
    case TFiltroTipo::SomenteAvisos:
        return FUi->rbSomenteAvisos;
    default:
        return FUi->rbMostrarTudo;
    }
}

}  // namespace vela
