/*
 * Runs a schema check on one file picked from a list of radio buttons, keeping the window
 * responsive meanwhile. Paths and schemas are collected first and become options when the dialog
 * is shown. Validar takes the selected path, Executar picks the schema and runs the check on a
 * background task inside a nested event loop, and Mostrar reports the outcome from FUserCanceled
 * and FAlertList. CancelarValidacao reaches the running check through FInterromper, FProgresso and
 * FPergunta, which are set while Executar waits and null otherwise.
 */
#include "submission/ui/KRFrmValidaXML.h"

#include "framework/Errors.h"
#include "framework/ui/PerguntaCancelamento.h"
#include "framework/ui/ZNFrmProgress.h"
#include "framework/ui/ZNWindows.h"
#include "import/ui/TarefaSegundoPlano.h"
#include "submission/EnderecosANS.h"
#include "submission/VerificaArquivoSIP.h"
#include "submission/ZNXMLValid.h"
#include "ui_KRFrmValidaXML.h"

#include <QButtonGroup>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vela {
namespace {

const QString kTituloErros = QStringLiteral("Erros de validação do XML");

}  // namespace

TKRFrmValidaXML::TKRFrmValidaXML(QWidget *parent)
    : TZNfrmDialog(parent), FUi(std::make_unique<Ui::KRFrmValidaXML>()), FGrupo(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("TKRFrmValidaXML"));
    setWindowTitle(QStringLiteral("Validar arquivo XML gerado"));
    FUi->setupUi(Body());
    ButtonOK()->setText(QStringLiteral("&Validar"));
    connect(FUi->btnOutroArquivo, &QPushButton::clicked, this, &TKRFrmValidaXML::EscolherArquivo);
    resize(520, 240);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header has just
// a forward declaration.
TKRFrmValidaXML::~TKRFrmValidaXML() = default;

// A hidden dialog just remembers the path, and showEvent makes the option later; a visible one
// needs the option at once.
void TKRFrmValidaXML::AddArquivo(const QString &path)
{
    FArquivos << path;
    if (isVisible())
        AdicionarOpcao(path);
}

void TKRFrmValidaXML::AddListaArquivo(const QStringList &paths)
{
    for (const QString &path : paths)
        AddArquivo(path);
}

void TKRFrmValidaXML::AddSchema(const QString &location) { AddSchema(location, QString(), QString(), QString()); }

void TKRFrmValidaXML::AddSchema(const QString &location, const QString &nameSpace, const QString &complement,
                                const QString &extension)
{
    // The model takes the extension before the complement, the reverse of the parameter order.
    // Both are strings, so a swap would compile unnoticed.
    FListXMLSchemas.push_back({location, nameSpace, extension, complement});
}

void TKRFrmValidaXML::showEvent(QShowEvent *event)
{
    // Opened without a schema (from the menu): the SIP message's.
    if (FListXMLSchemas.empty())
        AddSchema(EnderecoSchemaSIP(), QString(), QString(), QStringLiteral(".xsip"));
    // Options are built on a show that finds none, so hiding and showing the dialog again neither
    // duplicates them nor resets the user's choice.
    if (FGrupo->buttons().isEmpty()) {
        for (const QString &path : std::as_const(FArquivos))
            AdicionarOpcao(path);
        if (!FGrupo->buttons().isEmpty())
            FGrupo->buttons().first()->setChecked(true);
    }
    TZNfrmDialog::showEvent(event);
}

QRadioButton *TKRFrmValidaXML::AdicionarOpcao(const QString &path)
{
    auto *opcao = new QRadioButton(QFileInfo(path).fileName(), FUi->rbnArquivo);
    // The label shows the bare file name, so the full path travels in this property;
    // ArquivoSelecionado and Legendas read it back.
    opcao->setProperty("arquivo", path);
    opcao->setToolTip(path);
    // The files above the button that adds one.
    auto *layout = static_cast<QVBoxLayout *>(FUi->rbnArquivo->layout());
    // Inserting at count - 1 places the option before the layout's last item, so files keep the
    // order in which they were added.
    layout->insertWidget(layout->count() - 1, opcao);
    FGrupo->addButton(opcao);
    Legendas();
    return opcao;
}

// A schema model with an extension adds its complement to the names of the files it serves.
void TKRFrmValidaXML::Legendas()
{
    for (QAbstractButton *opcao : FGrupo->buttons()) {
        // The caption is rebuilt from the path, not from the current text, so repeated calls do
        // not pile up complements. With extension ".xml" and complement "(X)", "a.xml" becomes
        // "a.xml (X)" however often this runs.
        QString legenda = QFileInfo(opcao->property("arquivo").toString()).fileName();
        for (const TKRValidaXMLModel &modelo : FListXMLSchemas)
            if (!modelo.FExtension.isEmpty() && !modelo.FComplement.isEmpty() &&
                legenda.endsWith(modelo.FExtension, Qt::CaseInsensitive))
                legenda += QLatin1Char(' ') + modelo.FComplement;
        opcao->setText(legenda);
    }
}

void TKRFrmValidaXML::EscolherArquivo()
{
    const QString path = ZNWindows::GetOpenFileName(QStringLiteral("Arquivo XML a ser validado"), QString(),
                                                    QStringLiteral("Arquivos do SIP (*.xsip)|*.xsip|Arquivos XML "
                                                                   "(*.xml)|*.xml|Todos (*.*)|*.*"),
                                                    this);
    if (path.isEmpty())
        return;
    // Stored directly instead of through AddArquivo, because the new button is needed here to
    // select it. Checking it unchecks the previous one, as the group is exclusive.
    FArquivos << path;
    AdicionarOpcao(path)->setChecked(true);
}

QString TKRFrmValidaXML::ArquivoSelecionado() const
{
    QAbstractButton *opcao = FGrupo->checkedButton();
    return opcao ? opcao->property("arquivo").toString() : QString();
}

// OK starts a check instead of closing the dialog. Validar calls the base class accept when the
// window has to close, which avoids coming back here.
void TKRFrmValidaXML::accept() { Validar(); }

bool TKRFrmValidaXML::Validar()
{
    const QString arquivo = ArquivoSelecionado();
    if (arquivo.trimmed().isEmpty()) {
        ZNWindows::Warning(QStringLiteral("Informe o arquivo que deseja validar"),
                           QStringLiteral("Arquivo não informado"), this);
        return false;
    }
    if (!QFileInfo::exists(arquivo)) {
        ZNWindows::Warning(QStringLiteral("O arquivo informado não existe.") + kLineBreak + kLineBreak +
                               QStringLiteral("Arquivo: ") + arquivo,
                           QStringLiteral("Arquivo não encontrado"), this);
        return false;
    }
    // Executar runs a nested event loop, so these controls could otherwise start a second check or
    // change the options during the first.
    for (QWidget *controle : {static_cast<QWidget *>(ButtonOK()), static_cast<QWidget *>(FUi->cbxValidarTodoXML),
                              static_cast<QWidget *>(FUi->rbnArquivo)})
        controle->setEnabled(false);
    // Alerts and the cancel flag describe the latest run, so both are reset before it starts.
    FAlertList.Clear();
    FUserCanceled = false;
    const bool valido = Executar(arquivo);
    for (QWidget *controle : {static_cast<QWidget *>(ButtonOK()), static_cast<QWidget *>(FUi->cbxValidarTodoXML),
                              static_cast<QWidget *>(FUi->rbnArquivo)})
        controle->setEnabled(true);
    Mostrar(valido);
    // Closes after the message whatever the result was, including a failed or cancelled check.
    if (FecharFormTerminado)
        TZNfrmDialog::accept();
    return valido;
}

// The check on its thread, while a progress window waits with the user interface running.
bool TKRFrmValidaXML::Executar(const QString &arquivo)
{
    // Without a usable schema the warning is given here and false is returned with no alerts, so
    // Mostrar stays silent afterwards.
    const TKRValidaXMLModel *modelo = EscolherSchema(FListXMLSchemas, arquivo);
    if (!modelo || modelo->FXSD.trimmed().isEmpty()) {
        ZNWindows::Warning(QStringLiteral("O arquivo XSD não foi informado. Para essa opção.") + kLineBreak +
                               QStringLiteral("A validação do XML não pode continuar"),
                           QStringLiteral("Aviso"), this);
        return false;
    }
    const QString schema = modelo->FXSD;
    const bool todos = !FUi->cbxValidarTodoXML->isChecked();
    // Shared ownership lets the task's function and FInterromper both hold the validator and the
    // error list, independent of which one lets go first.
    auto validador = std::make_shared<TZNXMLValid>();
    auto erros = std::make_shared<QStringList>();
    TTarefaSegundoPlano tarefa;
    TZNFrmProgress progresso(this);
    progresso.FShowAnimateImage = true;
    progresso.FShowProgress = false;
    progresso.SetText(QStringLiteral("Validando o arquivo XML..."));
    progresso.SetCaption(QStringLiteral("Validar arquivo XML gerado"));
    // Drops the progress window's own reactions to its cancel button, so that a click goes through
    // the confirmation question instead.
    disconnect(progresso.ButtonCancelar(), nullptr, &progresso, nullptr);
    connect(progresso.ButtonCancelar(), &QPushButton::clicked, this, &TKRFrmValidaXML::CancelarValidacao);
    FInterromper = [validador] { validador->Cancel(); };
    FProgresso = &progresso;
    // The check holds at its next element while the question is open.
    validador->AddObserver(&tarefa.Observador());
    TPerguntaCancelamento pergunta;
    pergunta.Acompanhar(&tarefa.Observador().Sinal());
    FPergunta = &pergunta;
    QEventLoop espera;
    // Connected before the task starts so that the end cannot be missed. The question is closed
    // first, since a check that has finished can no longer be cancelled.
    connect(&tarefa, &TTarefaSegundoPlano::Concluida, &espera, [&pergunta, &espera] {
        pergunta.Encerrar();
        espera.quit();
    });
    tarefa.Iniciar([validador, erros, arquivo, schema, todos] {
        *erros = ValidarArquivoEnvio(*validador, arquivo, schema, todos);
    });
    progresso.setWindowModality(Qt::ApplicationModal);
    progresso.show();
    // A quit that comes before exec has no effect on the loop, so entering it after the task had
    // ended could wait forever.
    if (tarefa.Executando())
        espera.exec();
    // These refer to this run and two of them point to local objects, so they are cleared before
    // the function returns.
    FInterromper = nullptr;
    FProgresso = nullptr;
    FPergunta = nullptr;
    progresso.Finish();
    // Tested before the task's error, so a check stopped by the user is reported as cancelled and
    // not as a failure.
    if (FUserCanceled)
        return false;
    if (!tarefa.Erro().isEmpty()) {
        ZNWindows::Error(QStringLiteral("Erro ao tentar validar o XML") + kLineBreak + kLineBreak + tarefa.Erro(),
                         QStringLiteral("Erro"), this);
        return false;
    }
    // Joining and splitting again gives one alert per line: an entry of two lines becomes two
    // alerts, and blank lines disappear.
    for (const QString &linha : erros->join(kLineBreak).split(kLineBreak, Qt::SkipEmptyParts))
        FAlertList.AddError(linha);
    return FAlertList.Count() == 0;
}

void TKRFrmValidaXML::CancelarValidacao()
{
    if (!FInterromper || !FPergunta)
        return;
    // The check may end while the question is open, which clears FInterromper; it is therefore
    // tested again after the answer.
    if (!FPergunta->Perguntar(QStringLiteral("Deseja cancelar o processo de validação do XML?"),
                              QStringLiteral("Cancelear validação"), FProgresso) ||
        !FInterromper)
        return;
    // Set before the stop request, so Executar finds the flag when the task ends. This method does
    // not wait for that end; the loop in Executar does.
    FUserCanceled = true;
    if (FProgresso)
        FProgresso->ButtonCancelar()->setEnabled(false);
    FInterromper();
}

void TKRFrmValidaXML::Mostrar(bool valido)
{
    // A false result with neither a cancel nor alerts shows nothing here, because Executar has
    // already displayed its own message.
    if (FUserCanceled) {
        ZNWindows::Warning(QStringLiteral("O Processo foi cancelado pelo usuário"),
                           QStringLiteral("Processo Cancelado"), this);
    } else if (valido) {
        ZNWindows::Information(QStringLiteral("O XML foi validado com sucesso!"), QStringLiteral("XML Validado"), this);
    } else if (FAlertList.Count() > 0) {
        ZNWindows::AlertBox(FAlertList, kTituloErros,
                            QStringLiteral("Ao validar o XML foram encontrados erros que deverão ser corrigidos."),
                            kTituloErros);
    }
}

QCheckBox *TKRFrmValidaXML::PrimeiroErro() const { return FUi->cbxValidarTodoXML; }

QList<QRadioButton *> TKRFrmValidaXML::Arquivos() const { return FUi->rbnArquivo->findChildren<QRadioButton *>(); }

}  // namespace vela
