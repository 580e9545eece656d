#pragma once
// The report preview: pages are laid out in slices on the window's thread, the first page
// shows as soon as it is complete while the status bar counts the rest; then the window
// navigates, zooms, finds a text, prints, saves to a file and hands the report to e-mail.
#include "reports/ReportLayout.h"
#include "reports/ZNReportLib.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QToolButton;

namespace Ui {
class ZNfrmFastReport;
}

namespace vela {

class TReportPageView;

class TZNfrmFastReport : public QDialog {
    Q_OBJECT
public:
    explicit TZNfrmFastReport(const TZNReport &report, QWidget *parent = nullptr);
    ~TZNfrmFastReport() override;

    // True once every page is laid out (the status bar reads "Pronto").
    bool Pronto() const { return FCarregou; }
    bool Cancelado() const { return FUserCancel; }
    // Every page; complete only when Pronto().
    const TReportDocument &Document() const { return FDocument; }
    int PageCount() const { return FDocument.PageCount(); }
    // The page shown, 0-based.
    int PaginaAtual() const { return FPaginaAtual; }
    QString Status() const;
    TReportPageView *PageView() const { return FPageView; }
    QToolButton *Botao(const QString &name) const;

    void IrPara(int page);
    void PrimeiraPagina() { IrPara(0); }
    void PaginaAnterior() { IrPara(FPaginaAtual - 1); }
    void ProximaPagina() { IrPara(FPaginaAtual + 1); }
    void UltimaPagina() { IrPara(PageCount() - 1); }
    void SetZoom(double zoom);
    double Zoom() const;

    // The toolbar's actions.
    void IrParaPagina();
    void Localizar();
    void Imprimir();
    void Salvar();
    void EnviarEmail(const QString &description);
    // Stops a running preparation and closes.
    void Sair();

    void reject() override;

private:
    void ConfigurarBarra();
    void Preparar();
    void Passo();
    void Concluir();
    void HabilitarAcoes(bool enabled);
    void MostrarPagina();
    void SalvarComo(const QString &fileName, const QString &description);

    std::unique_ptr<Ui::ZNfrmFastReport> FUi;
    TZNReport FReport;
    std::unique_ptr<TReportLayout> FLayout;
    TReportDocument FDocument;
    TReportPageView *FPageView = nullptr;
    QTimer FTimer;
    bool FCarregou = false;
    bool FUserCancel = false;
    int FNumPageLoad = 0;
    int FPaginaAtual = 0;
};

}  // namespace vela
