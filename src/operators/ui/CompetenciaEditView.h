#pragma once
// The operator-and-quarter editor: registers an operator for a quarter ("NOVO") or
// corrects the open registration ("EDITAR"). The rules are TCompetenciaEdit's; the dialog
// keeps its controls and the model in step.
#include "framework/ui/ZNForms.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace Ui {
class CompetenciaIdentificacao;
}

namespace vela {

class TCompetenciaEdit;

class TCompetenciaEditView : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TCompetenciaEditView(QWidget *parent = nullptr);
    ~TCompetenciaEditView() override;

    // "EDITAR" edits the open registration; anything else creates a new one. Set before showing.
    void SetAction(const QString &action) { FAction = action; }
    const QString &Action() const { return FAction; }

    // The loading of the first showing (done once); the tests call it directly.
    void Preparar();
    bool Carregou() const { return LCarregou; }
    TCompetenciaEdit &Edit() { return *FEdit; }

    QLineEdit *Registro() const;
    QToolButton *BotaoPesquisa() const;
    QLineEdit *CNPJ() const;
    QLineEdit *Nome() const;
    QSpinBox *Beneficiarios() const;
    QComboBox *TipoPlano() const;
    QComboBox *TipoApontamento() const;
    QComboBox *Trimestre() const;
    QCheckBox *NaoComercializa() const;
    // Contract types 1 to 3 and segmentations 1 to 4.
    QCheckBox *Contratacao(int tipo) const { return FContratacao.at(tipo - 1); }
    QCheckBox *Segmentacao(int tipo, int segmentacao) const { return FSegmentacao.at(tipo - 1).at(segmentacao - 1); }
    QLabel *Dica(int indice) const { return FDicas.at(indice); }

public slots:
    // Checks and saves ("&OK"); stays open when a check fails or a question is refused.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *CriarIdentificacao();
    QWidget *CriarContratacoes();
    static void MostrarDica(QLabel *label, const QString &texto);
    void LerControles();
    void MostrarModelo();
    void MostrarCaixas();
    void AplicarHabilitacao();
    void SairRegistro();
    void SairBeneficiarios();
    void PesquisarOperadora();
    void ClicarContratacao(int tipo, bool marcado);
    void ClicarSegmentacao(int tipo, int segmentacao, bool marcado);
    bool Salvar();

    QString FAction;
    std::unique_ptr<TCompetenciaEdit> FEdit;
    bool LCarregou = false;
    bool FPreparado = false;

    // The identification fields, laid out in CompetenciaIdentificacao.ui.
    std::unique_ptr<Ui::CompetenciaIdentificacao> FUi;
    std::array<QCheckBox *, 3> FContratacao{};
    std::array<std::array<QCheckBox *, 4>, 3> FSegmentacao{};
    std::array<QLabel *, 3> FDicas{};
};

}  // namespace vela
