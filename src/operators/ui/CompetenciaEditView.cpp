/*
 * Keeps a dialog's controls and a TCompetenciaEdit's model in step while a registration is created
 * or corrected, then saves it. The controls are built in the constructor, but the model is loaded
 * by Preparar on the first showing, once the action is known. Clicks on the boxes and a new plan
 * type go straight into the model, and the enabling rules are then applied and shown; the other
 * fields are collected by LerControles when a handler or the save needs them. Until loading
 * succeeds FEdit is null, which the handlers test before they use it. OK runs Salvar, and the
 * dialog closes when that returns true without an error.
 */
#include "operators/ui/CompetenciaEditView.h"

#include "db/Sessao.h"
#include "db/dmdb.h"
#include "framework/Errors.h"
#include "framework/ZNString.h"
#include "db/ui/FrmPesquisa.h"
#include "framework/ui/ProcessandoView.h"
#include "framework/ui/ZNWindows.h"
#include "operators/CompetenciaEdit.h"
#include "framework/ui/TratarErro.h"
#include "sip/CompetenciaTrimestral.h"
#include "totals/RecalculaTotais.h"
#include "totals/ui/RecalculaTotaisProcessaView.h"
#include "ui_CompetenciaIdentificacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vela {

using namespace RegrasOperadora;

namespace {

// Each hint holds a title and a body parted by a vertical bar, which MostrarDica splits at the
// first one, so a title cannot contain a bar.
const QString kHintTipoApontamento = QStringLiteral(
    "Tipo Apontamento|Operadoras Médicas até 99.999 beneficiários podem declarar<br>Agregada Nacional ou por UF, "
    "acima somente por UF.<br>Operadoras Exclusivamente Odontológicas até 49.999 podem declarar<br>Agregada "
    "Nacional ou por UF, acima somente por UF.");
const QString kHintNaoComercializa = QStringLiteral(
    "Ativa, porém não comercializando Plano|Operadoras que tenham seu registro Ativo junto à ANS,<br>porém ainda não "
    "estejam comercializando seus produtos");
const QString kHintTrimestre = QStringLiteral(
    "Trimestre de Reconhecimento|Indica quando a prestação do serviço foi reconhecida,  pode ser igual ou  "
    "<br>diferente do Trimestre de Ocorrência que é quando ocorreu o fato");

// Strips the display mask so that the model gets bare digits: "12345-6" becomes "123456". Text
// without digits gives an empty string.
QString Digitos(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

// The recalculation after movement was removed, inside the save's transaction, in the
// automatic recalculation window (the run of the quarter's opening: it cannot be cancelled).
bool RecalcularTotais(QWidget *parent)
{
    // Declared before the recalculation that observes through it, so it is destroyed after it.
    TRecalculaTotaisProcessaView janela(parent);
    TRecalculaTotais recalculo(TSessao::Instance().Chave());
    recalculo.FAutomatico = true;
    recalculo.AddObserver(&janela);
    const bool concluido = recalculo.Recalcular();
    janela.hide();
    return concluido;
}

}  // namespace

// Nothing is loaded here because SetAction is called after construction; the title is that of a
// new registration until Preparar finds an existing one.
TCompetenciaEditView::TCompetenciaEditView(QWidget *parent)
    : TZNfrmDialog(parent), FUi(std::make_unique<Ui::CompetenciaIdentificacao>())
{
    setObjectName(QStringLiteral("CompetenciaEditView"));
    setWindowTitle(QStringLiteral("Nova Operadora e Trimestre"));
    auto *layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CriarIdentificacao());
    layout->addWidget(CriarContratacoes());
}

// Defined here, where TCompetenciaEdit and the generated form class are complete types, as the
// unique_ptr members need them to be when they delete.
TCompetenciaEditView::~TCompetenciaEditView() = default;

QLineEdit *TCompetenciaEditView::Registro() const { return FUi->dbeId_Operadora; }
QToolButton *TCompetenciaEditView::BotaoPesquisa() const { return FUi->btnPesquisa; }
QLineEdit *TCompetenciaEditView::CNPJ() const { return FUi->dbeCNPJ; }
QLineEdit *TCompetenciaEditView::Nome() const { return FUi->dbeNome; }
QSpinBox *TCompetenciaEditView::Beneficiarios() const { return FUi->dbeQuantidade_Beneficiarios; }
QComboBox *TCompetenciaEditView::TipoPlano() const { return FUi->dbcTipoPlanoAssistencia; }
QComboBox *TCompetenciaEditView::TipoApontamento() const { return FUi->cbTipoApontamento; }
QComboBox *TCompetenciaEditView::Trimestre() const { return FUi->cbTrimestre; }
QCheckBox *TCompetenciaEditView::NaoComercializa() const { return FUi->dbckNao_Comercializa_Plano; }

// Shows the title in bold above the body in the tooltip and keeps both parts as properties of the
// label. A text without a bar would appear as title and body alike.
void TCompetenciaEditView::MostrarDica(QLabel *label, const QString &texto)
{
    label->setPixmap(StandardPicture(QStyle::SP_MessageBoxInformation, 16));
    const qsizetype bar = texto.indexOf(QLatin1Char('|'));
    label->setToolTip(QStringLiteral("<b>") + texto.left(bar) + QStringLiteral("</b><br>") + texto.mid(bar + 1));
    label->setProperty("hintTitle", texto.left(bar));
    label->setProperty("hintText", texto.mid(bar + 1));
}

QWidget *TCompetenciaEditView::CriarIdentificacao()
{
    auto *box = new QWidget(Body());
    FUi->setupUi(box);
    // The entries are the constants the rules use, so the chosen text can go into the model
    // unchanged.
    FUi->dbcTipoPlanoAssistencia->addItems({kMedicoHospitalar, kExclusivamenteOdontologica});
    FUi->cbTipoApontamento->addItems({kAgregadaNacional, kPorUF});
    FUi->cbTrimestre->addItems(
        TCompetenciaTrimestral::GetLista(QStringLiteral("201001"), QStringLiteral("203004"), true));
    FDicas = {FUi->lblDicaTipoApontamento, FUi->lblDicaNaoComercializa, FUi->lblDicaTrimestre};
    MostrarDica(FDicas[0], kHintTipoApontamento);
    MostrarDica(FDicas[1], kHintNaoComercializa);
    MostrarDica(FDicas[2], kHintTrimestre);

    // Connected after the combos are filled, because the first item added to an empty combo
    // changes its index. The same handlers also return early while there is no model.
    connect(FUi->dbeId_Operadora, &QLineEdit::editingFinished, this, &TCompetenciaEditView::SairRegistro);
    connect(FUi->btnPesquisa, &QToolButton::clicked, this, &TCompetenciaEditView::PesquisarOperadora);
    connect(FUi->dbeQuantidade_Beneficiarios, &QSpinBox::editingFinished, this,
            &TCompetenciaEditView::SairBeneficiarios);
    // The clicked signal comes from the user's action and not from setChecked, so MostrarCaixas
    // can redraw the box without coming back here.
    connect(FUi->dbckNao_Comercializa_Plano, &QCheckBox::clicked, this, [this](bool checked) {
        if (!FEdit)
            return;
        FEdit->Model().Nao_Comercializa_Plano = checked ? 1 : 0;
        AplicarHabilitacao();
    });
    // This signal is also sent when code changes the index, which is why MostrarModelo blocks it
    // while filling the combo.
    connect(FUi->dbcTipoPlanoAssistencia, &QComboBox::currentIndexChanged, this, [this] {
        if (!FEdit)
            return;
        FEdit->Model().Tipo_Plano = FUi->dbcTipoPlanoAssistencia->currentText();
        AplicarHabilitacao();
    });
    return box;
}

// Lays out titles in row 0 and one row per contract type, with the type's own box in column 0.
// Types and segmentations count from 1 and match the grid's rows and columns, while the arrays
// count from 0: type 2 with segmentation 3 sits at row 2, column 3 and is stored in
// FSegmentacao[1][2].
QWidget *TCompetenciaEditView::CriarContratacoes()
{
    auto *box = new QGroupBox(Body());
    auto *grid = new QGridLayout(box);
    const QStringList titulos = {QStringLiteral("Forma Contratação"), QStringLiteral("Ambulatorial"),
                                 QStringLiteral("Hospitalar"), QStringLiteral("Hospitalar com Obstetrícia"),
                                 QStringLiteral("Odontológica")};
    for (int column = 0; column < titulos.size(); ++column) {
        auto *titulo = new QLabel(QStringLiteral("<b>") + titulos[column] + QStringLiteral("</b>"), box);
        grid->addWidget(titulo, 0, column, column == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
    }
    const QStringList contratacoes = {QStringLiteral("Individual e Familiar"), QStringLiteral("Coletivo Empresarial"),
                                      QStringLiteral("Coletivo por Adesão")};
    const QStringList nomesContratacao = {QStringLiteral("Individual_familiar"), QStringLiteral("Coletivo_empresarial"),
                                          QStringLiteral("Coletivo_por_Adesao")};
    // Kept apart from the names above because the spelling differs: the third type is
    // dbckColetivo_por_Adesao, but its segmentation boxes start with chk_coletivo_adesao_.
    const QStringList prefixos = {QStringLiteral("Individual_familiar"), QStringLiteral("coletivo_empresarial"),
                                  QStringLiteral("coletivo_adesao")};
    const QStringList segmentacoes = {QStringLiteral("ambulatorial"), QStringLiteral("hospitalar"),
                                      QStringLiteral("hospitalar_obstetricia"), QStringLiteral("odontologica")};
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        QCheckBox *contratacao = new QCheckBox(contratacoes[tipo - 1], box);
        contratacao->setObjectName(QStringLiteral("dbck") + nomesContratacao[tipo - 1]);
        FContratacao[tipo - 1] = contratacao;
        grid->addWidget(contratacao, tipo, 0);
        // The type is captured by value, as the loop variable no longer exists when the click
        // arrives.
        connect(contratacao, &QCheckBox::clicked, this,
                [this, tipo](bool checked) { ClicarContratacao(tipo, checked); });
        for (int seg = 1; seg <= kSegmentacoes; ++seg) {
            auto *caixa = new QCheckBox(box);
            caixa->setObjectName(QStringLiteral("chk_") + prefixos[tipo - 1] + QLatin1Char('_') +
                                 segmentacoes[seg - 1]);
            // These boxes have no text of their own, so row and column are joined into a name for
            // screen readers. Index seg fits because titulos[0] is the heading of the contract
            // column.
            caixa->setAccessibleName(contratacoes[tipo - 1] + QStringLiteral(" - ") + titulos[seg]);
            FSegmentacao[tipo - 1][seg - 1] = caixa;
            grid->addWidget(caixa, tipo, seg, Qt::AlignHCenter);
            connect(caixa, &QCheckBox::clicked, this,
                    [this, tipo, seg](bool checked) { ClicarSegmentacao(tipo, seg, checked); });
        }
    }
    return box;
}

void TCompetenciaEditView::showEvent(QShowEvent *event)
{
    TZNfrmDialog::showEvent(event);
    // A registration that cannot be read leaves nothing to edit.
    if (!TratarErro(this, [this] { Preparar(); }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TCompetenciaEditView::Preparar()
{
    if (FPreparado)
        return;
    // Set before loading, so a failed load is not tried again by a later call.
    FPreparado = true;
    // Loaded into a local first: if Carregar throws, FEdit stays null and the handlers do nothing.
    auto edit = std::make_unique<TCompetenciaEdit>(FAction);
    edit->Carregar(TSessao::Instance().Chave());
    FEdit = std::move(edit);
    if (FEdit->Editando()) {
        setWindowTitle(QStringLiteral("Editar Operadora e Trimestre"));
        // Operator and quarter are the registration's key, so both are locked while editing. The
        // field is read-only and not disabled, and takes the button colour to look locked.
        FUi->dbeId_Operadora->setReadOnly(true);
        QPalette palette = FUi->dbeId_Operadora->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        FUi->dbeId_Operadora->setPalette(palette);
        FUi->btnPesquisa->hide();
        FUi->cbTrimestre->setEnabled(false);
    }
    MostrarModelo();
    AplicarHabilitacao();
    if (FEdit->Editando())
        FUi->dbeCNPJ->setFocus();
    else
        FUi->dbeId_Operadora->setFocus();
    // Set last, since ClicarSegmentacao shows its warning only once loading is complete.
    LCarregou = true;
}

// Writes the model to the controls without starting their handlers. The combos need blockers for
// that; the line edits and the spin box are connected through editingFinished, which setting a
// value from code does not send.
void TCompetenciaEditView::MostrarModelo()
{
    const TOperadoraModel &model = FEdit->Model();
    const QSignalBlocker b1(FUi->dbcTipoPlanoAssistencia);
    const QSignalBlocker b2(FUi->cbTipoApontamento);
    const QSignalBlocker b3(FUi->cbTrimestre);
    FUi->dbeId_Operadora->setText(ZNString::FormatMask(model.Id_Operadora, TFormatMask::fmRegistroANS));
    FUi->dbeCNPJ->setText(ZNString::FormatMask(model.CNPJ, TFormatMask::fmCNPJ));
    FUi->dbeNome->setText(model.Nome);
    FUi->dbeQuantidade_Beneficiarios->setValue(model.Quantidade_Beneficiarios);
    FUi->dbcTipoPlanoAssistencia->setCurrentIndex(FUi->dbcTipoPlanoAssistencia->findText(model.Tipo_Plano));
    // MatchFixedString ignores case, so a stored text in other capitals still finds its entry. A
    // text that is not in the list gives -1 and leaves the combo with no choice.
    FUi->cbTipoApontamento->setCurrentIndex(
        FUi->cbTipoApontamento->findText(model.Tipo_Apontamento, Qt::MatchFixedString));
    // The list holds formatted quarters, so the model's bare value is formatted before the search.
    // LerControles takes the bar out again.
    FUi->cbTrimestre->setCurrentIndex(
        FUi->cbTrimestre->findText(TCompetenciaTrimestral::MostrarFormatado(model.Id_Trimestre)));
    MostrarCaixas();
}

void TCompetenciaEditView::MostrarCaixas()
{
    const TOperadoraModel &model = FEdit->Model();
    // Qualified because the dialog's own NaoComercializa, which returns the check box, hides the
    // rule of that name.
    FUi->dbckNao_Comercializa_Plano->setChecked(RegrasOperadora::NaoComercializa(model));
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        Contratacao(tipo)->setChecked(ContratacaoMarcada(model, tipo));
        for (int seg = 1; seg <= kSegmentacoes; ++seg)
            Segmentacao(tipo, seg)->setChecked(SegmentacaoMarcada(model, tipo, seg));
    }
}

// Enables the boxes as the rules say, then redraws them from the model, because applying the rules
// also unchecks the disabled ones. Needs a loaded model.
void TCompetenciaEditView::AplicarHabilitacao()
{
    const THabilitacao habilitacao = FEdit->AplicarHabilitacao();
    for (int tipo = 1; tipo <= kTiposContratacao; ++tipo) {
        Contratacao(tipo)->setEnabled(habilitacao.contratacao[tipo - 1]);
        for (int seg = 1; seg <= kSegmentacoes; ++seg)
            Segmentacao(tipo, seg)->setEnabled(habilitacao.segmentacao[tipo - 1][seg - 1]);
    }
    MostrarCaixas();
}

// Copies the fields into the model. The contract and segmentation boxes are left out because each
// click has already written them there. While editing, operator and quarter are not read, so the
// key stays as loaded.
void TCompetenciaEditView::LerControles()
{
    TOperadoraModel &model = FEdit->Model();
    if (!FEdit->Editando())
        model.Id_Operadora = Digitos(FUi->dbeId_Operadora->text());
    model.CNPJ = Digitos(FUi->dbeCNPJ->text());
    model.Nome = FUi->dbeNome->text();
    // Takes in a number still being typed, which value() might not reflect yet.
    FUi->dbeQuantidade_Beneficiarios->interpretText();
    model.Quantidade_Beneficiarios = FUi->dbeQuantidade_Beneficiarios->value();
    model.Tipo_Plano = FUi->dbcTipoPlanoAssistencia->currentText();
    model.Tipo_Apontamento = FUi->cbTipoApontamento->currentText();
    model.Nao_Comercializa_Plano = FUi->dbckNao_Comercializa_Plano->isChecked() ? 1 : 0;
    if (!FEdit->Editando())
        model.Id_Trimestre = TCompetenciaTrimestral::ExcluirBarra(FUi->cbTrimestre->currentText());
}

void TCompetenciaEditView::SairRegistro()
{
    if (!FEdit || FEdit->Editando())
        return;
    // The other fields are stored first, since MostrarModelo below rewrites them all from the
    // model and would otherwise discard what was typed.
    LerControles();
    TratarErro(this, [this] { FEdit->InformarRegistro(FUi->dbeId_Operadora->text()); });
    MostrarModelo();
    AplicarHabilitacao();
}

void TCompetenciaEditView::PesquisarOperadora()
{
    if (!FEdit || FEdit->Editando())
        return;
    QString registro;
    if (!TratarErro(this, [&] { registro = TfrmPesquisa::Pesquisa(Tdmdb::Pesquisa_Operadora(), this); }) ||
        registro.isEmpty())
        return;
    // Setting the text does not send editingFinished, so SairRegistro is called directly.
    FUi->dbeId_Operadora->setText(ZNString::FormatMask(registro, TFormatMask::fmRegistroANS));
    SairRegistro();
}

// Applies to existing registrations only. The new number may change the reporting kind, so that
// combo alone is shown again.
void TCompetenciaEditView::SairBeneficiarios()
{
    if (!FEdit || !FEdit->Editando())
        return;
    LerControles();
    FEdit->AjustarTipoApontamento();
    const QSignalBlocker blocker(FUi->cbTipoApontamento);
    FUi->cbTipoApontamento->setCurrentIndex(
        FUi->cbTipoApontamento->findText(FEdit->Model().Tipo_Apontamento, Qt::MatchFixedString));
}

void TCompetenciaEditView::ClicarContratacao(int tipo, bool marcado)
{
    if (!FEdit)
        return;
    MarcarContratacao(FEdit->Model(), tipo, marcado);
    AplicarHabilitacao();
}

void TCompetenciaEditView::ClicarSegmentacao(int tipo, int segmentacao, bool marcado)
{
    if (!FEdit)
        return;
    // Checking Hospitalar com Obstetrícia while Hospitalar is checked unchecks Hospitalar and
    // returns true. The boxes are redrawn before the warning opens, so the user sees the result
    // behind it.
    const bool conflito = AlterarSegmentacao(FEdit->Model(), tipo, segmentacao, marcado);
    MostrarCaixas();
    if (conflito && LCarregou)
        ZNWindows::Warning(MensagemHospitalarObstetricia(), kTituloHospitalarObstetricia, this);
}

// An error reported by TratarErro, a failed check and a refused question all leave the dialog open
// with the entries kept.
void TCompetenciaEditView::accept()
{
    bool salvou = false;
    if (TratarErro(this, [&] { salvou = Salvar(); }) && salvou)
        TZNfrmDialog::accept();
}

bool TCompetenciaEditView::Salvar()
{
    // Does nothing after a showing; it loads the model when accept is called on a dialog that was
    // not shown.
    Preparar();
    if (!FEdit)
        return false;
    // Collected before the check, so that a field still holding the focus counts with its current
    // text.
    LerControles();
    if (!FEdit->Verificar()) {
        ZNWindows::AlertBox(FEdit->Alertas(), QString(), ZNWindows::DefaultAlertHeader(),
                            QStringLiteral("Informações inválidas"));
        return false;
    }
    if (!FEdit->Editando()) {
        // The progress window lives in this block and goes away when the creation ends, also when
        // it throws.
        TProcessandoView processando(this);
        processando.SetAcao(QStringLiteral("Criando estrutura de dados"));
        processando.show();
        FEdit->SalvarNovo(&processando);
        return true;
    }
    // The change is analysed before anything is saved, so a refusal leaves the stored data as it
    // was. No is the default answer.
    const TAlteracaoRegistro alteracao = FEdit->AnalisarAlteracao();
    if (alteracao.PrecisaConfirmar() &&
        !ZNWindows::Confirm(alteracao.Pergunta(), alteracao.Titulo(), QMessageBox::No, this))
        return false;
    // The recalculation is handed over as a function, to be run as part of the save; the result
    // decides whether the dialog closes.
    return FEdit->SalvarAlteracao(alteracao, [this] { return RecalcularTotais(this); });
}

}  // namespace vela
