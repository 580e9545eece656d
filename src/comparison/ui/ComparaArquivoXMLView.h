#pragma once
// "Comparar com o Arquivo Gerado": the open quarter against a file it generated (the last one
// by default, another send, or any file) or two files, item by item in a grid with filters by
// contract type, segmentation and group and a total line, the totals per group beside it, and
// the rows shown printed or saved through the report engine.
#include "comparison/Comparacao.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace Ui {
class ComparaArquivoXMLView;
}

namespace vela {

class TModeloComparacao;

class TComparaArquivoXMLView : public QDialog {
    Q_OBJECT
public:
    explicit TComparaArquivoXMLView(QWidget *parent = nullptr);
    ~TComparaArquivoXMLView() override;

    // Compares what the two choices name; a refusal is shown and leaves the grid empty.
    void Comparar();
    void Imprimir();
    void Salvar();

    const std::optional<TComparacao> &Resultado() const { return FComparacao; }
    TModeloComparacao *Modelo() const { return FModelo; }
    QComboBox *Arquivo() const;
    QComboBox *Com() const;
    QComboBox *FiltroContratacao() const;
    QComboBox *FiltroSegmentacao() const;
    QComboBox *FiltroGrupo() const;
    QTableView *Grade() const;
    QTableWidget *Grupos() const;
    QLabel *Resumo() const;

private:
    void CarregarArquivos();
    // "Outro arquivo...": asks for a file; false when none was chosen.
    bool EscolherArquivo(QComboBox *combo);
    void Filtrar();
    void MostrarGrupos();
    TFiltroComparacao Filtro() const;
    QString TextoFiltro() const;

    std::unique_ptr<Ui::ComparaArquivoXMLView> FUi;
    TModeloComparacao *FModelo;
    std::optional<TComparacao> FComparacao;
};

}  // namespace vela
