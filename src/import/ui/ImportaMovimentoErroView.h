#pragma once
// The lines of a refused movement file with their messages: a filter (errors, all,
// warnings), the counts in the status bar, the whole line and its messages below the grid,
// and the printed list of the lines with errors.
#include "import/ImportacaoExecucao.h"

#include <QDialog>
#include <memory>

class QLabel;

namespace Ui {
class ImportaMovimentoErroView;
}

namespace vela {

class TRevisaoModel;

class TImportaMovimentoErroView : public QDialog {
    Q_OBJECT
public:
    explicit TImportaMovimentoErroView(QWidget *parent = nullptr);
    ~TImportaMovimentoErroView() override;

    // Reads the work table again with the chosen filter.
    void Filtrar();
    // "&Imprimir": "Somente Erros", then the error report in the report preview.
    void Imprimir();

    Ui::ImportaMovimentoErroView &Form() const { return *FUi; }
    TRevisaoModel &Modelo() const { return *FModelo; }
    int Erros() const { return FErros; }
    int Avisos() const { return FAvisos; }
    // Texts of the status bar's panels, in order.
    QStringList Status() const;

private:
    void MostrarLinha();
    void CriarStatus();

    std::unique_ptr<Ui::ImportaMovimentoErroView> FUi;
    TRevisaoModel *FModelo;
    QList<QLabel *> FStatus;
    int FErros = 0;
    int FAvisos = 0;
};

}  // namespace vela
