/*
 * Collects the folder, sequence number and options for an XML file and takes the user through
 * producing it. The first show fills the reference grid, proposes a sequence number and loads the
 * saved options into the widgets. Accepting copies the widgets into FDialogo, runs the checks,
 * generates the file in a modal dialog, then validates it and offers the submission page if those
 * boxes are ticked. The dialog does not close on accept, so another file can be generated straight
 * away.
 */
#include "submission/ui/GeraXmlView.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ui/AbrirNoSistema.h"
#include "framework/ui/ZNWindows.h"
#include "framework/ui/TratarErro.h"
#include "submission/EnderecosANS.h"
#include "submission/TabelaReferencia.h"
#include "submission/ui/GeraXmlProcessaView.h"
#include "submission/ui/KRFrmValidaXML.h"
#include "ui_GeraXmlView.h"
#include "validation/ui/ValidaMovimentoView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace vela {

TGeraXmlView::TGeraXmlView(QWidget *parent)
    : TZNfrmDialogWH(parent), FUi(std::make_unique<Ui::GeraXmlView>()), FDialogo(TSessao::Instance().Chave())
{
    setObjectName(QStringLiteral("TGeraXmlView"));
    setWindowTitle(QStringLiteral("Gerar o Arquivo XML"));
    FUi->setupUi(Body());
    SetHeader({QStringLiteral("Através desta opção você pode gerar o XML do SIP.<br/><br/>"),
               QStringLiteral("O mesmo trimestre de Reconhecimento pode ser enviado várias vezes. "),
               QStringLiteral("Quando isto ocorrer, o anterior que estava na ANS será substituído, valendo o último "
                              "enviado.")});
    SetHeaderPicture(StandardPicture(QStyle::SP_ArrowForward, 32));
    FUi->btnGetUltimoSequencial->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(FUi->btnGetUltimoSequencial, &QToolButton::clicked, this, &TGeraXmlView::BtnGetUltimoSequencialClick);
    connect(FUi->btnPasta, &QToolButton::clicked, this, &TGeraXmlView::EscolherPasta);
    resize(720, 480);
}

// Defined here because destroying FUi needs the complete Ui::GeraXmlView type, which the header
// only has to declare.
TGeraXmlView::~TGeraXmlView() = default;

void TGeraXmlView::showEvent(QShowEvent *event)
{
    TZNfrmDialogWH::showEvent(event);
    if (FPreparado)
        return;
    // Set before loading, so a failed load is not repeated at the next show.
    FPreparado = true;
    TratarErro(this, [this] {
        PreencherReferencia();
        BtnGetUltimoSequencialClick();
        // Has to run before the two lines below, which copy the loaded folder and validation
        // choice into the widgets.
        FDialogo.Opcoes(QStringLiteral("Carregar"));
        FUi->dbePasta_xml->setText(FDialogo.PastaXml);
        FUi->cbxValidarXML->setChecked(FDialogo.ValidarXML);
    });
    FUi->dbePasta_xml->setFocus();
}

// Fills one row per contract type: its name in column 0 and its four segmentations in columns 1 to
// 4.
void TGeraXmlView::PreencherReferencia()
{
    QTableWidget *grid = FUi->gridReferencia;
    grid->setColumnCount(5);
    grid->setHorizontalHeaderLabels({QStringLiteral("Tipo Contratação"), QStringLiteral("Ambulatorial"),
                                     QStringLiteral("Hospitalar"), QStringLiteral("Hospitalar com Obstetrícia"),
                                     QStringLiteral("Odontológica")});
    const int larguras[] = {160, 90, 90, 170, 90};
    for (int coluna = 0; coluna < 5; ++coluna)
        grid->setColumnWidth(coluna, larguras[coluna]);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    const QIcon marca = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const std::vector<TLinhaReferencia> linhas = TabelaReferenciaGeracao(TSessao::Instance().Chave());
    grid->setRowCount(static_cast<int>(linhas.size()));
    for (int row = 0; row < static_cast<int>(linhas.size()); ++row) {
        const TLinhaReferencia &linha = linhas[static_cast<size_t>(row)];
        grid->setItem(row, 0, new QTableWidgetItem(linha.Tipo_Contratacao));
        for (int s = 0; s < 4; ++s) {
            auto *item = new QTableWidgetItem;
            // The raw value stays on the item, whatever it is; only the value 1 also gets a mark,
            // and other values leave the cell looking empty.
            item->setData(Qt::UserRole, linha.segmentacoes[static_cast<size_t>(s)]);
            if (linha.segmentacoes[static_cast<size_t>(s)] == 1) {
                item->setIcon(marca);
                // The mark is only an icon, so this gives screen readers something to read.
                item->setData(Qt::AccessibleTextRole, QStringLiteral("Sim"));
            }
            // Shifted by one because column 0 holds the contract type: segmentacoes[0] goes under
            // "Ambulatorial". The grid takes ownership of the item.
            grid->setItem(row, s + 1, item);
        }
    }
}

void TGeraXmlView::BtnGetUltimoSequencialClick()
{
    // Replaces whatever was typed with the proposed number; also called on the first show.
    FUi->edtSequencial->setValue(TGeraXmlDialogo::ProximoSequencial(TSessao::Instance().Chave()));
}

void TGeraXmlView::EscolherPasta()
{
    const QString pasta = ZNWindows::GetExistingDirectory(QStringLiteral("Pasta para Gerar o XML do SIP"),
                                                          FUi->dbePasta_xml->text(), this);
    // An empty answer means the user cancelled, and the current folder is kept.
    if (!pasta.isEmpty())
        FUi->dbePasta_xml->setText(QDir::toNativeSeparators(pasta));
}

// Each check that fails returns early, leaving the dialog open with the user's entries intact. The
// base accept is not called on any path.
void TGeraXmlView::accept()
{
    FDialogo.PastaXml = FUi->dbePasta_xml->text().trimmed();
    FDialogo.Sequencial = FUi->edtSequencial->value();
    FDialogo.ValidarXML = FUi->cbxValidarXML->isChecked();
    const TChaveRegistro chave = TSessao::Instance().Chave();
    std::optional<TAvisoGeracao> aviso = TGeraXmlDialogo::VerificarPreCondicoes(FDialogo.PastaXml, FDialogo.Sequencial);
    // Looked up only when the folder and number have passed the first check, so the user sees one
    // warning at a time.
    if (!aviso)
        aviso = TGeraXmlDialogo::VerificarSequencialLivre(chave, FDialogo.Sequencial);
    if (aviso) {
        ZNWindows::Warning(aviso->mensagem, aviso->titulo, this);
        return;
    }
    // The movement is validated before anything is written, unless FDialogo is set to skip it;
    // errors there end the attempt.
    if (!FDialogo.EnviarXMLSemValidar && !ValidarMovimento())
        return;
    // A name of its own for every file, so that a second one does not replace the first.
    FDialogo.NomeArquivoXml =
        TGeraXmlDialogo::NomeArquivoProposto(chave.operadora, chave.trimestre, FDialogo.Relogio());
    const QString arquivo = QDir(FDialogo.PastaXml).filePath(FDialogo.NomeArquivoXml);
    TGeraXmlProcessaView geracao(arquivo, FDialogo.Sequencial, this);
    ZNWindows::ExecModal(geracao);
    // After a failure Resultado is empty, and an empty optional does not equal Gerado, so failure
    // and cancellation both give false.
    const bool gerado = geracao.Resultado() == TResultadoGeracao::Gerado;
    FUltimoArquivo = gerado ? arquivo : QString();
    // Saved whatever the outcome of the generation, so the chosen folder and option are kept even
    // after a cancelled run.
    TratarErro(this, [this] { FDialogo.Opcoes(QStringLiteral("Salvar")); });
    if (gerado && FUi->cbxValidarXML->isChecked())
        ValidarArquivo(arquivo);
    if (gerado && FUi->chkEnviarXML->isChecked())
        OferecerPaginaEnvio(arquivo);
    FUi->edtSequencial->setValue(FDialogo.Sequencial + 1);
}

// Runs the movement validation modally and returns true only when it counted no errors; otherwise
// it warns the user and returns false.
bool TGeraXmlView::ValidarMovimento()
{
    TValidaMovimentoView validacao(this);
    validacao.FAutomatico = true;
    ZNWindows::ExecModal(validacao);
    if (validacao.FQtdErros <= 0)
        return true;
    ZNWindows::Warning(TGeraXmlDialogo::kErroValidacao + kLineBreak + TGeraXmlDialogo::kCorrigir,
                       QStringLiteral("Erro"), this);
    return false;
}

// Checks the generated file against the SIP schema in its own window. The file and schema are
// added before the window runs. Nothing is returned, so accept goes on to offer the submission
// page whatever the check found.
void TGeraXmlView::ValidarArquivo(const QString &arquivo)
{
    TKRFrmValidaXML janela(this);
    janela.AddArquivo(arquivo);
    janela.AddSchema(EnderecoSchemaSIP());
    janela.FecharFormTerminado = true;
    ZNWindows::ExecModal(janela);
}

void TGeraXmlView::OferecerPaginaEnvio(const QString &arquivo)
{
    // Copied before the question is asked, because its text says the name is already there; it
    // stays on the clipboard if the user answers no.
    QApplication::clipboard()->setText(arquivo);
    const QString pergunta =
        QStringLiteral("A página para envio do arquivo gerado, será aberta automaticamente.") + kLineBreak +
        QStringLiteral("O nome do arquivo já está na área de transferência, use Ctrl+V ou Colar") + kLineBreak +
        kLineBreak + QStringLiteral("no campo da página onde o nome do mesmo é solicitado.") + kLineBreak + kLineBreak +
        QStringLiteral("Abrir página ?");
    if (!ZNWindows::Confirm(pergunta, QStringLiteral("Página de Envio"), QMessageBox::Yes, this))
        return;
    // Recorded even when a dialog seam is installed; in that case the address is kept but no page
    // is opened.
    FPaginaAberta = QUrl(EnderecoPaginaEnvioSIP());
    if (!TZNDialogSeam::Installed())
        AbrirNoSistema(FPaginaAberta);
}

// These accessors hand out widgets without exposing the Ui class. The form keeps ownership, so the
// pointers are valid only while it exists.
QTableWidget *TGeraXmlView::Grid() const { return FUi->gridReferencia; }
QLineEdit *TGeraXmlView::Pasta() const { return FUi->dbePasta_xml; }
QSpinBox *TGeraXmlView::Sequencial() const { return FUi->edtSequencial; }
QToolButton *TGeraXmlView::BotaoPasta() const { return FUi->btnPasta; }
QToolButton *TGeraXmlView::BotaoSequencial() const { return FUi->btnGetUltimoSequencial; }
QCheckBox *TGeraXmlView::ValidarXML() const { return FUi->cbxValidarXML; }
QCheckBox *TGeraXmlView::EnviarXML() const { return FUi->chkEnviarXML; }

}  // namespace vela
