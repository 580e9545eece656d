#pragma once
// The validation run's window ("Validando dados do SIP"): runs the fourteen rules of the open
// registration on a thread of its own (with a connection of its own), shows the rules done and
// the number of entries, lets the user cancel and closes itself at the end. The findings go
// into the caller's table, which the caller reads after the window closed.
#include <QDialog>
#include <memory>

namespace Ui {
class ValidaMovimentoProcessaView;
}

namespace vela {

class TTabelaErros;
class TTarefaSegundoPlano;
class TValidaMovimento;

class TValidaMovimentoProcessaView : public QDialog {
    Q_OBJECT
public:
    TValidaMovimentoProcessaView(TTabelaErros &tabela, QWidget *parent = nullptr);
    ~TValidaMovimentoProcessaView() override;

    bool Cancelar() const { return FCancelar; }
    bool OcorreuErro() const { return FOcorreuErro; }
    int QtdErros() const { return FQtdErros; }
    int QtdAvisos() const { return FQtdAvisos; }
    // The run, for tests that replace a rule before it starts.
    TValidaMovimento &Motor() const { return *FMotor; }

public slots:
    // The button "Cancelar": the run stops at its next check.
    void CancelarValidacao();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Iniciar();
    void Progresso();
    void Terminou();

    std::unique_ptr<Ui::ValidaMovimentoProcessaView> FUi;
    std::unique_ptr<TValidaMovimento> FMotor;
    std::unique_ptr<TTarefaSegundoPlano> FTarefa;
    bool FIniciada = false;
    bool FTerminou = false;
    bool FCancelar = false;
    bool FOcorreuErro = false;
    int FQtdErros = 0;
    int FQtdAvisos = 0;
};

}  // namespace vela
