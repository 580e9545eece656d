#pragma once
// "Validar o Movimento": validates the open registration and lists its findings, errors
// first, with a type filter, the full text of the selected one, the way to the entry editor
// on the movement a finding names, and printing. In automatic mode (the SIP file generation)
// it validates at once and its close button reads "Continuar >>"; the caller reads FQtdErros.
#include "validation/TabelaErros.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace Ui {
class ValidaMovimentoView;
}

namespace vela {

class TModeloErrosValidacao;
class TValidaMovimentoProcessaView;

class TValidaMovimentoView : public QDialog {
    Q_OBJECT
public:
    explicit TValidaMovimentoView(QWidget *parent = nullptr);
    ~TValidaMovimentoView() override;

    // Set by the caller before showing.
    bool FAutomatico = false;
    int FQtdErros = 0;
    int FQtdAviso = 0;

    // "Validar": the run window, then the counts, the grid and the notices.
    void Validar();
    void Filtrar(TFiltroTipo filtro);
    // The link "Formulário Apontamento" (and a double-click while it shows): the entry editor
    // on the selected finding's item, segmentation and contract type.
    void AbrirApontamento();
    void Imprimir();
    // Whether the selected finding names a movement the editor can open.
    bool LinkVisivel() const;

    // A hook for tests: called with the run window before it is shown.
    using PrepararExecucao = std::function<void(TValidaMovimentoProcessaView &)>;
    static void SetPrepararExecucao(PrepararExecucao preparar);

    const TTabelaErros &Tabela() const { return FTabela; }
    const TModeloErrosValidacao &Modelo() const { return *FModelo; }
    QTableView *Grid() const;
    QPlainTextEdit *Detalhe() const;
    QLabel *Link() const;
    QLabel *TextoQtdErros() const;
    QLabel *TextoQtdAvisos() const;
    QPushButton *BotaoImprimir() const;
    QPushButton *BotaoValidar() const;
    QPushButton *BotaoFechar() const;
    QRadioButton *Filtro(TFiltroTipo filtro) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MostrarAchado();
    void MostrarContagens();

    std::unique_ptr<Ui::ValidaMovimentoView> FUi;
    TTabelaErros FTabela;
    TModeloErrosValidacao *FModelo;
    bool FValidou = false;
};

}  // namespace vela
