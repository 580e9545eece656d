#pragma once
// The entry list ("Lançamentos") of one contract type of the open registration, docked in
// the main window: the item tree of the chosen segmentation with its totals, the
// segmentations the registration offers, the jumps to the lettered groups, and the entry
// editor on the current item (Enter, a double click or "Apontamento de Ocorrências...").
#include "framework/ui/ZNForms.h"

#include <QChar>
#include <memory>

class QAbstractButton;
class QAction;
class QMenu;
class QRadioButton;
class QTableView;

namespace Ui {
class LancamentoListView;
}

namespace vela {

class TLancamentoListModel;

class TLancamentoListView : public TZNfrmForm {
    Q_OBJECT
public:
    explicit TLancamentoListView(QWidget *parent = nullptr);
    ~TLancamentoListView() override;

    // The contract type (1 to 3) of the list, set before it is shown: reads the
    // segmentations offered and lists the first of them.
    Q_INVOKABLE void SetTipoContratacao(int tipo);
    // Reads the rows again, keeping the current item.
    Q_INVOKABLE void Atualizar();

    int TipoContratacao() const { return Fsegmentacao; }
    // The checked segmentation; 0 when none is.
    int Segmentacao() const;
    // Checks the segmentation (when offered) and lists it.
    void SelecionarSegmentacao(int segmentacao);
    // Lists the segmentation and makes the group's top-level row current.
    void IrParaGrupo(int segmentacao, QChar letra);
    // Opens the entry editor on the current item, then lists again on the same row.
    void AbrirEditor();
    // The current row's item; empty when none.
    QString ItemAtual() const;

    QTableView *Grid() const;
    const TLancamentoListModel &Model() const { return *FModel; }
    QRadioButton *Radio(int segmentacao) const;
    QAbstractButton *BotaoGrupo(int segmentacao, QChar letra) const;
    QAction *AcaoApontamento() const { return FAcaoApontamento; }
    QList<QAction *> AcoesGrupo(int segmentacao) const;
    QMenu *Menu() const { return FMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CriarAcoes();
    void ConfigurarGrid();
    void Carregar();
    void Posicionar(int row);
    bool TeclaNoGrid(int key, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<Ui::LancamentoListView> FUi;
    TLancamentoListModel *FModel;
    int Fsegmentacao = 0;
    int FCarregada = -1;
    QAction *FAcaoApontamento = nullptr;
    QMenu *FMenu = nullptr;
    QList<QList<QAction *>> FAcoesGrupo;
};

}  // namespace vela
