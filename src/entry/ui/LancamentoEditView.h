#pragma once
// "Apontamento de Ocorrências": the movement rows of one item under one contract type and
// segmentation of the open registration, one per quarter of occurrence and UF. A figure
// typed into a cell is saved at once with its roll-up (one transaction through the entry
// service); refusals come in one box and leave the row to be corrected.
#include "framework/ui/ZNForms.h"

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

namespace Ui {
class LancamentoEditView;
}

namespace vela {

class TLancamentoEdit;
class TLancamentoEditModel;
class TLancamentoEditDelegate;

class TLancamentoEditView : public TZNfrmDialogWH {
    Q_OBJECT
public:
    explicit TLancamentoEditView(QWidget *parent = nullptr);
    ~TLancamentoEditView() override;

    // Reads the item, its rows and totals.
    Q_INVOKABLE void Abrir(int tipoContratacao, int segmentacao, const QString &idItem);
    // Makes the row of this quarter of occurrence and UF current, when there is one.
    Q_INVOKABLE void Posicionar(const QString &ocorrencia, const QString &uf);
    // Opens the editor modally on the item (and on one of its rows); its result.
    static int Executar(QWidget *parent, int tipoContratacao, int segmentacao, const QString &idItem,
                        const QString &ocorrencia = QString(), const QString &uf = QString());

    void Incluir();
    // Saves the row being edited; false when it was refused (it stays to be corrected).
    bool Salvar();
    // Gives the edit up; with nothing being edited, closes the window.
    void Desfazer();
    void Excluir();
    // Closes the window after the question about a pending row; false when it stays.
    bool Fechar();

    // The person changed some value since the window opened.
    bool FIsDataChange = false;

    QTableView *Grid() const;
    TLancamentoEditModel &Model() const { return *FModel; }
    QPushButton *Botao(const QString &name) const;
    QLineEdit *TotalEventos() const;
    QLineEdit *TotalDespesa() const;
    QLabel *SomaEventos() const;
    QLabel *SomaDespesa() const;
    QMenu *Menu() const { return FMenu; }

public slots:
    // Esc: an open cell is reverted, then a pending row is given up, then the window closes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CriarMenu();
    void ConfigurarGrid();
    void AtualizarBotoes();
    void AtualizarTotais();
    void ValorAlterado(int column);
    void LinhaAlterada(int row);
    int LarguraNecessaria(int column) const;
    // `pedido`: asked for by an edit; a cell typed in since keeps what is being typed there.
    bool SalvarLinha(bool pedido);
    struct TCelulaAberta;
    TCelulaAberta CelulaAberta(QWidget *editor) const;
    void Reabrir(const TCelulaAberta &celula);
    // A save asked for by an edit (a figure typed, the row left): several requests before
    // it runs, or while a save is running or refused, are one save.
    void PedirSalvar();
    bool ConfirmarFechamento();
    QWidget *EditorAberto() const;
    bool TeclaNoGrid(int key, Qt::KeyboardModifiers modifiers);
    QString EscolherUF();

    std::unique_ptr<Ui::LancamentoEditView> FUi;
    std::unique_ptr<TLancamentoEdit> FEdit;
    TLancamentoEditModel *FModel = nullptr;
    TLancamentoEditDelegate *FDelegate = nullptr;
    QMenu *FMenu = nullptr;
    bool FMostrado = false;
    // From the start of a save until its refusal, if any, has been shown.
    bool FGravando = false;
    bool FSalvarPedido = false;
};

}  // namespace vela
