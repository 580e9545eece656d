/*
 * Runs the conversion of a submission file on a background task and shows its progress in two
 * bars. Showing the window starts ConverterXML through a timer; the task writes into a shared
 * TResultado, and Terminou copies that into the public fields and closes the window or leaves it
 * open with the errors. Cancelling a running conversion only asks the task to stop, and the window
 * closes when the task reports back.
 */
#include "import/ui/ImportaMovimentoConverteView.h"

#include "framework/ui/ZNWindows.h"
#include "import/ImportacaoExecucao.h"
#include "import/ImportaMovimentoConverte.h"
#include "import/LeCabecalhoArquivoConferencia.h"
#include "import/ui/TarefaSegundoPlano.h"
#include "ui_ImportaMovimentoConverteView.h"

#include <QTimer>

namespace vela {

// Held by both the window and the task's closure through a shared_ptr, so it lives as long as
// either needs it. The window reads it only in Terminou, after the task has ended.
struct TImportaMovimentoConverteView::TResultado {
    bool convertido = false;
    bool cancelado = false;
    QStringList erros;
    QString arquivo;
};

TImportaMovimentoConverteView::TImportaMovimentoConverteView(QWidget *parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ImportaMovimentoConverteView>())
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TImportaMovimentoConverteView"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(FUi->btnCancelar, &QPushButton::clicked, this, &TImportaMovimentoConverteView::Cancelar);
}

TImportaMovimentoConverteView::~TImportaMovimentoConverteView() = default;

bool TImportaMovimentoConverteView::Executando() const { return FTarefa && FTarefa->Executando(); }

void TImportaMovimentoConverteView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The conversion starts once the window is on the screen.
    if (!FIniciado)
        QTimer::singleShot(1, this, &TImportaMovimentoConverteView::ConverterXML);
}

void TImportaMovimentoConverteView::ConverterXML()
{
    // A direct call and the timer of showEvent can both arrive here; only the first starts a task.
    if (FIniciado)
        return;
    FIniciado = true;
    FUi->mNomeArquivo->setPlainText(FNomeArquivo);
    FResultado = std::make_shared<TResultado>();
    FTarefa = new TTarefaSegundoPlano(this);
    connect(FTarefa, &TTarefaSegundoPlano::Progresso, this, &TImportaMovimentoConverteView::AtualizarProgresso);
    connect(FTarefa, &TTarefaSegundoPlano::Concluida, this, &TImportaMovimentoConverteView::Terminou);
    // The closure takes copies of the file name and the result pointer, so the thread touches no
    // field of the window. The observer is a plain pointer into FTarefa, which must therefore
    // outlive the run.
    FTarefa->IniciarComConexao(
        [resultado = FResultado, nome = FNomeArquivo, observador = &FTarefa->Observador()](TZNConnection &) {
            // A cut or damaged file is refused before anything is converted.
            const QString estrutura = TLeCabecalhoArquivoConferencia::ConferirXMLBemFormado(nome);
            if (!estrutura.isEmpty()) {
                resultado->erros << estrutura;
                return;
            }
            TImportaMovimentoConverte conversor(TImportacaoExecucao::NomesDosItens());
            conversor.AddObserver(observador);
            conversor.FNomeArquivo = nome;
            resultado->convertido = conversor.ConverterXML();
            resultado->cancelado = conversor.FCancelar;
            resultado->erros = conversor.SlErro;
            // The converter's own FNomeArquivo is read back after the run, since it then names the
            // converted file.
            resultado->arquivo = conversor.FNomeArquivo;
        });
}

void TImportaMovimentoConverteView::AtualizarProgresso()
{
    if (!FTarefa)
        return;
    const TSubjectInfo info = FTarefa->Observador().Ultimo();
    QProgressBar *barra = info.GlobalPosition == TImportaMovimentoConverte::kEtapaCorte ? FUi->pb1 : FUi->pb2;
    // Only the latest report is looked at, so the first bar's last step may go unseen; it is
    // filled as soon as the second stage reports.
    if (barra == FUi->pb2 && FUi->pb1->value() < FUi->pb1->maximum())
        FUi->pb1->setValue(FUi->pb1->maximum());
    // A maximum of 0 would turn the bar into a busy indicator, hence at least 1.
    if (barra->maximum() != qMax(1, info.Max))
        barra->setMaximum(qMax(1, info.Max));
    barra->setValue(qBound(0, info.Position, barra->maximum()));
}

void TImportaMovimentoConverteView::Terminou()
{
    AtualizarProgresso();
    const TResultado &resultado = *FResultado;
    QStringList erros = resultado.erros;
    if (!FTarefa->Erro().isEmpty())
        erros << FTarefa->Erro();
    FCancelar = resultado.cancelado;
    SlErro = erros;
    FTotalErros = static_cast<int>(erros.size());
    // Listeners run before the message boxes below block. FCancelar, SlErro and FTotalErros are
    // set by now; FConvertido and FNomeArquivo follow only on success.
    emit ConversaoTerminada();
    if (FCancelar) {
        ZNWindows::Warning(TImportaMovimentoConverte::CanceledMessage(), TImportaMovimentoConverte::CanceledCaption(),
                           this);
        // The base version is named because this class's own reject leads to Cancelar.
        QDialog::reject();
        return;
    }
    if (FTotalErros > 0) {
        // The window stays until the user presses "Cancelar".
        ZNWindows::Warning(erros.join(QStringLiteral("\r\n")), TImportaMovimentoConverte::LoadErrorCaption(), this);
        return;
    }
    FConvertido = resultado.convertido;
    FNomeArquivo = resultado.arquivo;
    FUi->pb2->setValue(FUi->pb2->maximum());
    QDialog::accept();
}

void TImportaMovimentoConverteView::Cancelar()
{
    if (Executando()) {
        FTarefa->Observador().Cancelar();
        return;
    }
    QDialog::reject();
}

// Escape and the title bar's close button arrive here too, so they also stop a running conversion
// instead of closing the window over it.
void TImportaMovimentoConverteView::reject() { Cancelar(); }

}  // namespace vela
