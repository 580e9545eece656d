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

    QLineEdit *Registro() const { return dbeId_Operadora; }
    QToolButton *BotaoPesquisa() const { return btnPesquisa; }
    QLineEdit *CNPJ() const { return dbeCNPJ; }
    QLineEdit *Nome() const { return dbeNome; }
    QSpinBox *Beneficiarios() const { return dbeQuantidade_Beneficiarios; }
    QComboBox *TipoPlano() const { return dbcTipoPlanoAssistencia; }
    QComboBox *TipoApontamento() const { return cbTipoApontamento; }
    QComboBox *Trimestre() const { return cbTrimestre; }
    QCheckBox *NaoComercializa() const { return dbckNao_Comercializa_Plano; }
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
    QLabel *CriarDica(const QString &texto);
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

    QLineEdit *dbeId_Operadora;
    QToolButton *btnPesquisa;
    QLineEdit *dbeCNPJ;
    QLineEdit *dbeNome;
    QSpinBox *dbeQuantidade_Beneficiarios;
    QComboBox *dbcTipoPlanoAssistencia;
    QComboBox *cbTipoApontamento;
    QCheckBox *dbckNao_Comercializa_Plano;
    QComboBox *cbTrimestre;
    std::array<QCheckBox *, 3> FContratacao{};
    std::array<std::array<QCheckBox *, 4>, 3> FSegmentacao{};
    std::array<QLabel *, 3> FDicas{};
};

}  // namespace vela
