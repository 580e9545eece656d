#pragma once
// "Relatório - Analítico de Movimento": every movement row of the open quarter in a grid
// loaded once; a header click sorts, the filter narrows the rows in memory, "Imprimir"
// prints what the grid shows in its order.
#include <QDialog>
#include <QTimer>
#include <memory>

class QTableView;

namespace Ui {
class RelatorioAnaliticoView;
}

namespace vela {

class TAnaliticoModel;

class TRelatorioAnaliticoView : public QDialog {
    Q_OBJECT
public:
    explicit TRelatorioAnaliticoView(QWidget *parent = nullptr);
    ~TRelatorioAnaliticoView() override;

    TAnaliticoModel *Model() const { return FModel; }
    QTableView *Grid() const;

    void ClicarColuna(int column);
    // Applies the filter typed (also done by itself a moment after typing stops).
    void AplicarFiltro();
    void LimparFiltros();
    void Imprimir();

private:
    void Carregar();
    void MostrarLinhas();

    std::unique_ptr<Ui::RelatorioAnaliticoView> FUi;
    TAnaliticoModel *FModel;
    QTimer FFiltroTimer;
};

}  // namespace vela
