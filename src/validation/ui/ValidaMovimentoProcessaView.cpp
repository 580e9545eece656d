#include "validation/ui/ValidaMovimentoProcessaView.h"

#include "db/Sessao.h"
#include "framework/ui/ZNForms.h"
#include "framework/ui/ZNWindows.h"
#include "import/ui/TarefaSegundoPlano.h"
#include "ui_ValidaMovimentoProcessaView.h"
#include "validation/ValidaMovimento.h"

#include <QTimer>
#include <QVBoxLayout>

namespace vela {
namespace {

// Rule 09 walks every entry: its own bar moves while it runs.
constexpr int kRegraLinhas = 9;

}  // namespace

TValidaMovimentoProcessaView::TValidaMovimentoProcessaView(TTabelaErros &tabela, QWidget *parent)
    : QDialog(parent),
      FUi(std::make_unique<Ui::ValidaMovimentoProcessaView>()),
      FMotor(std::make_unique<TValidaMovimento>(TSessao::Instance().Chave(), tabela)),
      FTarefa(std::make_unique<TTarefaSegundoPlano>())
{
    setObjectName(QStringLiteral("TValidaMovimentoProcessaView"));
    setWindowTitle(QStringLiteral("Validando dados do SIP"));
    auto *layout = new QVBoxLayout(this);
    auto *corpo = new QWidget(this);
    FUi->setupUi(corpo);
    layout->addWidget(corpo);
    FUi->pbAux->setVisible(false);
    new TZNFormKeys(this);
    resize(420, 150);
    FMotor->AddObserver(&FTarefa->Observador());
    connect(FUi->btnCancelar, &QPushButton::clicked, this, &TValidaMovimentoProcessaView::CancelarValidacao);
    connect(FTarefa.get(), &TTarefaSegundoPlano::Progresso, this, &TValidaMovimentoProcessaView::Progresso);
    connect(FTarefa.get(), &TTarefaSegundoPlano::Concluida, this, &TValidaMovimentoProcessaView::Terminou);
}

TValidaMovimentoProcessaView::~TValidaMovimentoProcessaView()
{
    // A run still going is asked to stop and waited for before its engine goes.
    FTarefa.reset();
}

void TValidaMovimentoProcessaView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FIniciada)
        return;
    FIniciada = true;
    FCancelar = false;
    FOcorreuErro = false;
    // Starts once the window is on the screen.
    QTimer::singleShot(1, this, &TValidaMovimentoProcessaView::Iniciar);
}

void TValidaMovimentoProcessaView::Iniciar()
{
    TValidaMovimento *motor = FMotor.get();
    FTarefa->IniciarComConexao([motor](TZNConnection &) { motor->Validar(); });
}

void TValidaMovimentoProcessaView::Progresso()
{
    const TSubjectInfo info = FTarefa->Observador().Ultimo();
    FUi->pb->setValue(qBound(0, info.Position, FUi->pb->maximum()));
    FUi->lblRegra->setText(info.VarText);
    FUi->pbAux->setVisible(info.Position == kRegraLinhas);
    // Counted before the first rule, so it is there from the first notice on.
    FUi->lblTotalApontamentos->setText(FMotor->TextoTotalApontamentos());
}

void TValidaMovimentoProcessaView::CancelarValidacao()
{
    FCancelar = true;
    FUi->btnCancelar->setEnabled(false);
    FTarefa->Observador().Cancelar();
}

void TValidaMovimentoProcessaView::reject()
{
    // Esc and the close button cancel the run (also before it started); the window closes
    // when it has stopped.
    if (!FTerminou)
        CancelarValidacao();
    else
        QDialog::reject();
}

void TValidaMovimentoProcessaView::Terminou()
{
    FTerminou = true;
    FUi->lblTotalApontamentos->setText(FMotor->TextoTotalApontamentos());
    FQtdErros = FMotor->QtdErros();
    FQtdAvisos = FMotor->QtdAvisos();
    FOcorreuErro = FMotor->OcorreuErro() || !FTarefa->Erro().isEmpty();
    FCancelar = FCancelar || FMotor->Cancelar();
    if (FOcorreuErro) {
        ZNWindows::Error(FMotor->OcorreuErro() ? FMotor->MensagemErro() : FTarefa->Erro(), QStringLiteral("Erro"),
                         this);
    } else if (FCancelar) {
        FQtdErros = 0;
        FQtdAvisos = 0;
        ZNWindows::Warning(TValidaMovimento::kMensagemCancelado, QStringLiteral("Cancelado"), this);
    }
    QDialog::accept();
}

}  // namespace vela
