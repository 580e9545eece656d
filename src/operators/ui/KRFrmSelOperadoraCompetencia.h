#pragma once
// The operator-and-quarter selection dialog: lists the registrations of the data file with
// an operator filter and a quarter limit, chooses the one to work on, opens the editor for
// a new one and deletes one.
#include "framework/ui/ZNForms.h"
#include "operators/SelOperadoraCompetencia.h"

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace Ui {
class KRFrmSelOperadoraCompetencia;
}

namespace vela {

// What the dialog left behind for its opener.
struct TSelecaoOperadora {
    int resultado = 0;          // QDialog::Accepted when a registration was chosen
    bool excluiuAtual = false;  // a confirmed deletion removed the open registration
    QString operadora;          // the chosen registration (with Accepted)
    QString trimestre;          // the chosen quarter AAAATT (with Accepted)
};

class TKRFrmSelOperadoraCompetencia : public TZNfrmDialogWH {
    Q_OBJECT
public:
    explicit TKRFrmSelOperadoraCompetencia(QWidget *parent = nullptr);
    ~TKRFrmSelOperadoraCompetencia() override;

    // Creates the dialog, runs it modally (through ZNWindows::ExecModal) and frees it.
    // `frmNovo` is the class name of the editor "&Novo" opens through the view router.
    static TSelecaoOperadora Executar(QWidget *parent = nullptr,
                                      const QString &frmNovo = QStringLiteral("TCompetenciaEditView"));

    void SetFrmNovo(const QString &className) { FFrmNovo = className; }
    bool ExcluiuAtual() const { return FSel.ExcluiuAtual(); }
    // The registration of the current row, if any.
    const TRegistroOperadora *Atual() const;
    const std::vector<TRegistroOperadora> &Exibidos() const { return FExibidos; }

    // Loads the list, the combos and the current row (done once, when first shown).
    void Preparar();
    // Records the current row as the choice; false (after the warning) when there is none.
    bool Selecionar();
    void Novo();
    void Excluir();
    void AplicarFiltro();

    QComboBox *ComboOperadora() const;
    QComboBox *ComboTrimestre() const;
    QRadioButton *Ultimos4() const;
    QRadioButton *Ultimos8() const;
    QRadioButton *Todos() const;
    QRadioButton *Especificar() const;
    QTableView *Grid() const;
    QPushButton *BotaoNovo() const { return btnNovo; }
    QPushButton *BotaoExcluir() const { return btnDelete; }

signals:
    // A confirmed deletion removed the open operator and quarter.
    void ExcluiuRegistroAtual();

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Conectar();
    void Recarregar();
    void PreencherCombos();
    void MostrarLinhas(const QString &chaveAtual);
    QString ChaveAtual() const;
    TLimiteLista Limite() const;
    void HabilitarAcoes();

    TSelOperadoraCompetencia FSel;
    QString FFrmNovo = QStringLiteral("TCompetenciaEditView");
    std::vector<TRegistroOperadora> FLista;
    std::vector<TRegistroOperadora> FExibidos;
    bool FPreparado = false;

    // The filters and the grid, laid out in KRFrmSelOperadoraCompetencia.ui.
    std::unique_ptr<Ui::KRFrmSelOperadoraCompetencia> FUi;
    QStandardItemModel *FModel;
    QPushButton *btnNovo;
    QPushButton *btnDelete;
};

}  // namespace vela
