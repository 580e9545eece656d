/*
 * Leads the user through choosing a text or XML file, checking an XML header and running the
 * import. The text path skips the header page; the XML path first converts the file in a modal
 * window and imports the result. Importar runs TImportacaoExecucao on a background task, whose
 * signals drive the progress panel and finally Terminou, which shows the outcome. While the task
 * runs, the wizard refuses to finish again, cancel or close, since the task works on objects the
 * wizard owns.
 */
#include "import/ui/ImportaMovimentoView.h"

#include "db/Sessao.h"
#include "framework/RegionalFormats.h"
#include "framework/ZNApplication.h"
#include "framework/ZNString.h"
#include "framework/ZNTextFile.h"
#include "framework/ui/AbrirNoSistema.h"
#include "framework/ui/ZNForms.h"
#include "framework/ui/ZNFrmProgress.h"
#include "framework/ui/ZNWindows.h"
#include "import/ImportaMovimento.h"
#include "import/LayoutImportacao.h"
#include "import/LeCabecalhoArquivoConferencia.h"
#include "import/ui/ImportaMovimentoConverteView.h"
#include "import/ui/ImportaMovimentoErroView.h"
#include "import/ui/PaginaAssistente.h"
#include "import/ui/TarefaSegundoPlano.h"
#include "db/OpcaoDAL.h"
#include "ui_ImportaMovimentoView.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace vela {
namespace {

// The header of a submission ends within this many elements.
constexpr int kElementosCabecalho = 15;

// One handler shared by all wizards, created empty on first use; while it is empty, ExibirLayout
// opens the page through the system.
TImportaMovimentoView::AbrirEndereco &Navegador()
{
    static TImportaMovimentoView::AbrirEndereco handler;
    return handler;
}

}  // namespace

void TImportaMovimentoView::SetAbrirEndereco(AbrirEndereco handler) { Navegador() = std::move(handler); }

TImportaMovimentoView::TImportaMovimentoView(QWidget *parent)
    : QWizard(parent), FUi(std::make_unique<Ui::ImportaMovimentoView>())
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TImportaMovimentoView"));
    setButtonText(QWizard::BackButton, QStringLiteral("< &Voltar"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Próximo >"));
    setButtonText(QWizard::CancelButton, QStringLiteral("&Cancelar"));
    setButtonText(QWizard::FinishButton, QStringLiteral("&Concluir"));
    setOption(QWizard::HaveHelpButton, false);
    const int figuras[] = {QStyle::SP_DialogOpenButton, QStyle::SP_FileDialogDetailedView, QStyle::SP_MessageBoxWarning,
                           QStyle::SP_DialogApplyButton};
    // The page ids index `figuras`, so the array must hold one picture per page in the order of
    // the ids.
    for (int id = kInicial; id <= kConcluir; ++id)
        page(id)->setPixmap(QWizard::LogoPixmap, StandardPicture(figuras[id], 32));
    // "?" stands for a value not known; MostrarCabecalho writes the same mark for an empty header
    // field.
    for (QLineEdit *campo :
         {FUi->edtRegistroANS, FUi->edtCNPJ, FUi->edtNomeAplicativo, FUi->edtDataHora, FUi->edtVersao})
        campo->setText(QStringLiteral("?"));

    // Starts from the option stored for this registration; the user may still change it for this
    // run.
    FUi->chkMovimentoCompleto->setChecked(TOpcaoDAL().GetSubtrairTotal(TSessao::Instance().Chave()));
    connect(FUi->rbtCSV, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            AplicarTipo();
    });
    connect(FUi->rbtXML, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            AplicarTipo();
    });
    connect(FUi->lblLayoutCSV, &QLabel::linkActivated, this, [this] { ExibirLayout(false); });
    connect(FUi->lblLayoutXML, &QLabel::linkActivated, this, [this] { ExibirLayout(true); });
    connect(FUi->btnProcurar, &QToolButton::clicked, this, &TImportaMovimentoView::Procurar);
    // The label about deleted data makes no sense once the user chooses to keep the movement, so
    // it hides with the mark.
    connect(FUi->chkNaoExcluirMovimento, &QCheckBox::toggled, FUi->lblExcluidos, &QLabel::setHidden);
    AplicarTipo();
}

TImportaMovimentoView::~TImportaMovimentoView() = default;

bool TImportaMovimentoView::XML() const { return FUi->rbtXML->isChecked(); }

bool TImportaMovimentoView::Executando() const { return FTarefa && FTarefa->Executando(); }

// Empties the path as well, because a file picked for one type does not fit the other. This means
// that switching the type back does not bring the earlier path back.
void TImportaMovimentoView::AplicarTipo()
{
    FUi->gbCSV->setVisible(!XML());
    FUi->lblTipo->setText(XML() ? QStringLiteral("XML") : QStringLiteral("Texto"));
    FUi->edtPath->clear();
}

// A text file goes from kSelecionar straight to kConcluir, an XML file by way of kInformacoes. The
// answer is worked out from the current choice, so changing the type after going back changes the
// route. The -1 marks the last page.
int TImportaMovimentoView::nextId() const
{
    switch (currentId()) {
    case kInicial:
        return kSelecionar;
    case kSelecionar:
        return XML() ? kInformacoes : kConcluir;
    case kInformacoes:
        return kConcluir;
    default:
        return -1;
    }
}

// Writes the layout page for the chosen type to a local file and opens that file, by the handler
// if one is set.
void TImportaMovimentoView::ExibirLayout(bool xml)
{
    const QUrl endereco = QUrl::fromLocalFile(TLayoutImportacao::GravarPagina(xml));
    if (Navegador())
        Navegador()(endereco);
    else
        AbrirNoSistema(endereco);
}

void TImportaMovimentoView::Procurar()
{
    const QString filtro = XML() ? QStringLiteral("Arquivos XML|*.xsip")
                                 : TZNApplication::GetInstance().ProductName() + QStringLiteral(" CSV|*.csv");
    const QString nome = ZNWindows::GetOpenFileName(QStringLiteral("Arquivo importação"),
                                                    QFileInfo(FUi->edtPath->text()).path(), filtro, this);
    // A cancelled dialog gives an empty name, and the path already entered then stays.
    if (!nome.trimmed().isEmpty())
        FUi->edtPath->setText(nome);
}

bool TImportaMovimentoView::validateCurrentPage()
{
    auto *informacoes = static_cast<TPaginaAssistente *>(page(kInformacoes));
    // A refused header holds the wizard on its page, whoever asks for the next one.
    if (currentId() == kInformacoes)
        return informacoes->isComplete();
    // Set before the file check, which may take it back: a refusal left by an earlier file must
    // not block the next one, least of all a text file, whose header is not read.
    informacoes->SetCompleta(true);
    if (currentId() == kSelecionar)
        return ConferirArquivo();
    return true;
}

// Checks only that a path is given and exists. An XML file with a refused header still passes, so
// that the next page can show the header and its warning; validateCurrentPage stops the user
// there.
bool TImportaMovimentoView::ConferirArquivo()
{
    const QString caminho = FUi->edtPath->text().trimmed();
    if (caminho.isEmpty()) {
        ZNWindows::Warning(QStringLiteral("Informe o nome do arquivo a ser importado"),
                           QStringLiteral("Arquivo não informado"), this);
        return false;
    }
    if (!QFileInfo::exists(caminho)) {
        ZNWindows::Warning(QStringLiteral("O arquivo \"") + caminho + QStringLiteral("\" não foi encontrado !"),
                           QStringLiteral("Atenção"), this);
        return false;
    }
    if (XML())
        MostrarCabecalho(caminho);
    return true;
}

// Reads the start of the file, fills the header page and decides whether the wizard may go beyond
// it.
void TImportaMovimentoView::MostrarCabecalho(const QString &arquivo)
{
    TLeCabecalhoArquivoConferencia cabecalho;
    cabecalho.LerCabecalhoXML(arquivo, kElementosCabecalho);
    const auto mostrar = [](QLineEdit *campo, const QString &valor) {
        campo->setText(valor.isEmpty() ? QStringLiteral("?") : valor);
    };
    mostrar(FUi->edtNomeAplicativo, cabecalho.nomeAplicativo());
    mostrar(FUi->edtRegistroANS, ZNString::FormatMask(cabecalho.RegistroANS(), TFormatMask::fmRegistroANS).trimmed());
    mostrar(FUi->edtCNPJ, ZNString::FormatMask(cabecalho.CNPJ(), TFormatMask::fmCNPJ).trimmed());
    mostrar(FUi->edtDataHora, RegionalFormats::FormatWrittenDateTime(cabecalho.dataHoraRegistroTransacao()));
    mostrar(FUi->edtVersao, cabecalho.versaoAplicativo());
    FTipoTransacao = cabecalho.TipoTransacao();
    // Takes off the red that an earlier file may have left.
    FUi->edtRegistroANS->setStyleSheet(QString());

    QString aviso;
    if (!TImportacaoExecucao::RegistroDaOperadora(cabecalho.RegistroANS(), TSessao::Instance().Chave().operadora)) {
        FUi->edtRegistroANS->setStyleSheet(QStringLiteral("color: red;"));
        aviso = TImportacaoExecucao::MensagemOutraOperadora();
    }
    // Checked last, so its message wins: a file of another operator with a wrong transaction type
    // shows the transaction message, while the registration number stays red.
    if (!TImportacaoExecucao::TransacaoDeMovimento(FTipoTransacao))
        aviso = TImportacaoExecucao::MensagemTransacaoInvalida();
    FUi->cxlblAviso->setText(aviso);
    FUi->cxlblAviso->setVisible(!aviso.isEmpty());
    // Any warning leaves the page incomplete, which holds the wizard there.
    static_cast<TPaginaAssistente *>(page(kInformacoes))->SetCompleta(aviso.isEmpty());
}

// "Concluir" starts the import instead of closing the wizard. MostrarResultado closes it later,
// after a successful run.
void TImportaMovimentoView::accept()
{
    if (!Executando())
        Executar();
}

// Ignored during a run: the task uses FExecucao and the observer, which must not go away under it.
// The progress panel has its own cancel.
void TImportaMovimentoView::reject()
{
    if (!Executando())
        QWizard::reject();
}

void TImportaMovimentoView::closeEvent(QCloseEvent *event)
{
    if (Executando())
        event->ignore();
    else
        QWizard::closeEvent(event);
}

void TImportaMovimentoView::showEvent(QShowEvent *event)
{
    QWizard::showEvent(event);
    // Centred on the first showing only, so a wizard the user has moved stays where it was put.
    if (!FInicializado) {
        FInicializado = true;
        if (QWidget *principal = ZNWindows::MainWindow(); principal && principal != this)
            ZNWindows::CenterOver(this, principal);
    }
}

void TImportaMovimentoView::Executar()
{
    // Locked until Restaurar, which every outcome reaches.
    for (auto botao : {QWizard::BackButton, QWizard::FinishButton, QWizard::CancelButton})
        button(botao)->setEnabled(false);
    FUi->lblCliqueConcluir->hide();
    const QString arquivo = FUi->edtPath->text().trimmed();
    if (!XML()) {
        Importar(arquivo, false);
        return;
    }
    TImportaMovimentoConverteView conversor(this);
    conversor.FNomeArquivo = arquivo;
    ZNWindows::ExecModal(conversor);
    // Closing the conversion window after errors also ends here. The pages are released and
    // listeners are told "Cancelada", without the import having begun.
    if (conversor.FTotalErros > 0 || conversor.FCancelar || !conversor.Convertido()) {
        Restaurar();
        emit ExecucaoTerminada(TResultadoImportacao::Cancelada);
        return;
    }
    // The converted file is imported, not the one the user chose.
    Importar(conversor.FNomeArquivo, true);
}

void TImportaMovimentoView::Importar(const QString &arquivo, bool convertido)
{
    TPedidoImportacao pedido;
    pedido.arquivo = arquivo;
    // The heading row belongs to text files; the mark is ignored for XML even if it was set before
    // the type was changed.
    pedido.cabecalho = FUi->chkTemCabecalho->isChecked() && !XML();
    pedido.continuacao = FUi->chkNaoExcluirMovimento->isChecked();
    pedido.subtrair = FUi->chkMovimentoCompleto->isChecked();
    pedido.convertido = convertido;
    FExecucao = std::make_unique<TImportacaoExecucao>(TSessao::Instance().Chave(), pedido);

    // A task from an earlier attempt goes first, so that its signals cannot reach this run's
    // panel.
    delete FTarefa;
    FTarefa = new TTarefaSegundoPlano(this);
    connect(FTarefa, &TTarefaSegundoPlano::Progresso, this, &TImportaMovimentoView::AtualizarProgresso);
    connect(FTarefa, &TTarefaSegundoPlano::Concluida, this, &TImportaMovimentoView::Terminou);
    // The panel is tied to the task's signal before the thread starts, so it can take a cancel
    // request from the beginning.
    MostrarProgresso();
    // The thread writes into this shared value and Terminou reads it after the end. It starts as
    // "Cancelada", the outcome that shows no message.
    auto resultado = std::make_shared<TResultadoImportacao>(TResultadoImportacao::Cancelada);
    FResultado = resultado;
    // A plain pointer goes to the thread; FExecucao keeps ownership and must not be replaced
    // before the task has ended. It also has to stay afterwards, as MostrarResultado reads its
    // messages.
    TImportacaoExecucao *execucao = FExecucao.get();
    IObserver *observador = &FTarefa->Observador();
    FTarefa->IniciarComConexao(
        [execucao, observador, resultado](TZNConnection &) { *resultado = execucao->Executar(observador); });
}

void TImportaMovimentoView::MostrarProgresso()
{
    FProgresso = new TZNFrmProgress(FUi->cxPanel);
    FProgresso->Embutir(FUi->cxPanel);
    FProgresso->SetCaption(QStringLiteral("Importando Movimento"));
    FProgresso->SetGlobalText(QStringLiteral("Processa Global"));
    FProgresso->SetText(QStringLiteral("Processa Atual"));
    FProgresso->FShowProgressGlobal = true;
    FProgresso->FShowVarText = true;
    FProgresso->SetProgressInformation();
    // The run holds while the panel asks whether to cancel; its answer is the cancel request.
    FProgresso->Acompanhar(&FTarefa->Observador().Sinal());
    FProgresso->show();
    FProgresso->ButtonCancelar()->setFocus();
}

void TImportaMovimentoView::AtualizarProgresso()
{
    // The panel exists only between MostrarProgresso and Restaurar, so a progress signal outside
    // that span is dropped.
    if (FProgresso && FTarefa)
        FProgresso->Mostrar(FTarefa->Observador().Ultimo());
}

void TImportaMovimentoView::Terminou()
{
    AtualizarProgresso();
    const QString erro = FTarefa->Erro();
    const TResultadoImportacao resultado = *FResultado;
    // An error of the task itself comes before the result, which the run may never have written.
    // Listeners get "ArquivoInvalido" for it.
    if (!erro.isEmpty()) {
        ZNWindows::Error(erro, QString(), this);
        Restaurar();
        emit ExecucaoTerminada(TResultadoImportacao::ArquivoInvalido);
        return;
    }
    MostrarResultado(resultado);
    emit ExecucaoTerminada(resultado);
}

// Success closes the wizard; the other outcomes put it back in its usable state, so that the user
// can correct the file or the choices and try again.
void TImportaMovimentoView::MostrarResultado(TResultadoImportacao resultado)
{
    switch (resultado) {
    case TResultadoImportacao::Concluida:
        Restaurar();
        ZNWindows::Information(TImportacaoExecucao::MensagemSucesso(), QStringLiteral("Importação Concluída"), this);
        // QDialog's version is named because this class's accept would start the import once more.
        QDialog::accept();
        return;
    case TResultadoImportacao::Recusada: {
        TImportaMovimentoErroView erros(this);
        ZNWindows::ExecModal(erros);
        break;
    }
    case TResultadoImportacao::ArquivoInvalido: {
        // Read before Restaurar and while FExecucao still holds the finished run; the messages
        // become one text, one per line.
        const QString mensagem = FExecucao->Mensagens().join(QStringLiteral("\r\n"));
        // The reader's own warning when the file could not be opened (locked, unreadable).
        const bool abertura = mensagem.startsWith(TZNTextFile::OpenErrorCaption());
        ZNWindows::Warning(mensagem, abertura ? TZNTextFile::OpenErrorCaption() : QStringLiteral("Atenção"), this);
        break;
    }
    case TResultadoImportacao::Cancelada:
        break;
    }
    Restaurar();
}

// Undoes what Executar and MostrarProgresso did to the window. It also runs when the conversion
// stops before a panel exists, hence the check on FProgresso.
void TImportaMovimentoView::Restaurar()
{
    if (FProgresso) {
        FProgresso->Finish();
        // Deletion waits for the event loop, so the panel is not destroyed under an event still
        // being handled. The pointer is cleared at once, which makes late progress signals
        // harmless to it.
        FProgresso->deleteLater();
        FProgresso = nullptr;
    }
    for (auto botao : {QWizard::BackButton, QWizard::FinishButton, QWizard::CancelButton})
        button(botao)->setEnabled(true);
    FUi->lblCliqueConcluir->show();
}

}  // namespace vela
