/*
 * Runs one XML generation per dialog on a background task and reports its outcome. The first show
 * starts the task through a timer; its signals then drive Progresso and finally Terminou on the
 * dialog. Until Terminou has run, closing the dialog only requests cancellation, because the task
 * is still using FGeracao and FResultado.
 */
#include "submission/ui/GeraXmlProcessaView.h"

#include "db/Sessao.h"
#include "framework/ZNString.h"
#include "framework/ui/ZNForms.h"
#include "framework/ui/ZNWindows.h"
#include "import/ui/TarefaSegundoPlano.h"
#include "submission/GeraXmlDialogo.h"
#include "ui_GeraXmlProcessaView.h"

#include <QTimer>
#include <QVBoxLayout>

namespace vela {

TGeraXmlProcessaView::TGeraXmlProcessaView(const QString &nomeArquivoXML, int sequencial, QWidget *parent)
    : QDialog(parent),
      FUi(std::make_unique<Ui::GeraXmlProcessaView>()),
      FGeracao(std::make_unique<TGeraXml>(TSessao::Instance().Chave(), nomeArquivoXML, sequencial)),
      FTarefa(std::make_unique<TTarefaSegundoPlano>())
{
    setObjectName(QStringLiteral("TGeraXmlProcessaView"));
    setWindowTitle(QStringLiteral("Gerando XML do SIP"));
    auto *layout = new QVBoxLayout(this);
    auto *corpo = new QWidget(this);
    FUi->setupUi(corpo);
    layout->addWidget(corpo);
    new TZNFormKeys(this);
    resize(520, 210);
    FUi->edtNomeArquivo->setText(nomeArquivoXML);
    FGeracao->AddObserver(&FTarefa->Observador());
    connect(FUi->Button1, &QPushButton::clicked, this, &TGeraXmlProcessaView::reject);
    connect(FTarefa.get(), &TTarefaSegundoPlano::Progresso, this, &TGeraXmlProcessaView::Progresso);
    connect(FTarefa.get(), &TTarefaSegundoPlano::Concluida, this, &TGeraXmlProcessaView::Terminou);
}

// The task's lambda holds raw pointers to FGeracao and FResultado, so the task is destroyed first.
// Left to member order, FResultado, declared after it, would go before it.
TGeraXmlProcessaView::~TGeraXmlProcessaView() { FTarefa.reset(); }

void TGeraXmlProcessaView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, but the generation must start only once.
    if (FIniciada)
        return;
    FIniciada = true;
    FCancelar = false;
    // Lets the show event finish, so the work starts from the event loop.
    QTimer::singleShot(1, this, &TGeraXmlProcessaView::Iniciar);
}

void TGeraXmlProcessaView::Iniciar()
{
    TGeraXml *geracao = FGeracao.get();
    // Written by the work's thread, read here only after it ended.
    std::optional<TResultadoGeracao> *resultado = &FResultado;
    FTarefa->IniciarComConexao([geracao, resultado](TZNConnection &) {
        // The priority of the thread that does the work, restored when it ends.
        const TPrioridadeElevada prioridade;
        *resultado = geracao->GerarArquivo();
    });
}

void TGeraXmlProcessaView::Progresso()
{
    const TSubjectInfo info = FTarefa->Observador().Ultimo();
    // A maximum of 0 would turn the bar into Qt's busy indicator, hence at least 1. With Max 0 and
    // Position 3 the lower bar shows 1 of 1, while the labels keep 3 and 0.
    FUi->pbGlobal->setMaximum(std::max<int>(1, static_cast<int>(info.GlobalMax)));
    FUi->pbGlobal->setValue(info.GlobalPosition);
    FUi->pb->setMaximum(std::max(1, info.Max));
    FUi->pb->setValue(std::clamp(info.Position, 0, std::max(1, info.Max)));
    FUi->lblAtual->setText(ZNNumber::FormatInteger(QStringLiteral("###,##0"), info.Position));
    FUi->lbltotal->setText(ZNNumber::FormatInteger(QStringLiteral("###,##0"), info.Max));
}

// The button, Esc and the window's close box all arrive here.
void TGeraXmlProcessaView::reject()
{
    if (!FTerminou) {
        // Cancel (also before the work has started): the loops stop at their next check; the
        // window closes when the work has.
        FCancelar = true;
        FUi->Button1->setEnabled(false);
        FTarefa->Observador().Cancelar();
        return;
    }
    QDialog::reject();
}

void TGeraXmlProcessaView::Terminou()
{
    // Set before any message box opens, so that from now on reject really closes the dialog.
    FTerminou = true;
    Progresso();
    for (const QString &aviso : FGeracao->Avisos())
        ZNWindows::Warning(aviso, TGeraXml::kTituloNivel, this);
    // A missing result counts as a failure even when the task gives no error text.
    if (!FTarefa->Erro().isEmpty() || !FResultado) {
        // Nothing was recorded; the window stays until the user closes it.
        FFalhou = true;
        FCancelar = true;
        ZNWindows::Error(FTarefa->Erro(), QString(), this);
        // Cancelling may have disabled the button, which is now needed to close the window.
        FUi->Button1->setEnabled(true);
        FUi->Button1->setFocus();
        return;
    }
    // The outcome decides, not the click: a cancel that came too late to stop the work leaves this
    // false.
    FCancelar = *FResultado == TResultadoGeracao::Cancelado;
    if (FCancelar)
        ZNWindows::Warning(FGeracao->Mensagem(), FGeracao->Titulo(), this);
    else
        ZNWindows::Information(FGeracao->Mensagem(), FGeracao->Titulo(), this);
    // Also reached after a cancellation, so callers must read Resultado rather than the dialog
    // code.
    QDialog::accept();
}

}  // namespace vela
