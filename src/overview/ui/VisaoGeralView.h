#pragma once
// The home page of an open quarter: where the quarter stands at a glance. The registration,
// the movement per contract type and segmentation with the figures of the top items, the item
// groups against the previous quarter (charts and table, changes beyond the options' threshold
// marked), the net expense of the last quarters held, the validation state, the last file
// generated and the next step as a link that runs its command. Every figure comes from one
// call of the core (VisaoGeral::Calcular), the same that `vela resumo` prints.
#include "framework/ui/ZNForms.h"
#include "overview/VisaoGeral.h"

#include <memory>
#include <optional>

class QChartView;
class QCommandLinkButton;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace Ui {
class VisaoGeralView;
}

namespace vela {

class TVisaoGeralView : public TZNfrmForm {
    Q_OBJECT
public:
    explicit TVisaoGeralView(QWidget *parent = nullptr);
    ~TVisaoGeralView() override;

    // Reads the figures of the open registration again and shows them.
    Q_INVOKABLE void Atualizar();
    // The report of the page in the report preview (print, save, mail).
    void Imprimir();

    // The figures on screen; none before the first reading or after a failed one.
    const std::optional<TVisaoGeral> &Visao() const { return FVisao; }

    QCommandLinkButton *BotaoProximoPasso() const;
    QPushButton *BotaoImprimir() const;
    QPushButton *BotaoAtualizar() const;
    QLabel *RotuloValidacao() const;
    QLabel *RotuloArquivo() const;
    // "Alterado desde o último arquivo gerado: N itens" (a link to the comparison) or "Sem
    // alterações desde o último arquivo gerado"; filled a moment after the page shows.
    QLabel *RotuloAlteracoes() const;
    QLabel *RotuloDestaque() const;
    QTreeWidget *Quadros() const;
    QTableWidget *Grupos() const;
    QChartView *GraficoEventos() const;
    QChartView *GraficoDespesa() const;
    QChartView *GraficoHistorico() const;

signals:
    // The next-step link asks the main window to run one of its commands ("acValidaMovimento").
    void ComandoSolicitado(const QString &acao);

private:
    void Mostrar(const TVisaoGeral &visao);
    void MostrarSituacao(const TVisaoGeral &visao);
    void MostrarQuadros(const TVisaoGeral &visao);
    void MostrarGrupos(const TVisaoGeral &visao);
    void MostrarGraficos(const TVisaoGeral &visao);
    void MostrarAlteracoes(quint64 leitura);

    std::unique_ptr<Ui::VisaoGeralView> FUi;
    std::optional<TVisaoGeral> FVisao;
    // Each reading of the page; a comparison left from an older one is dropped.
    quint64 FLeitura = 0;
};

}  // namespace vela
