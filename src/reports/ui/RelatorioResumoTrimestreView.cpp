/*
 * Prepares the quarter summary report with an optional block of additional text. The check box
 * drives the memo through MostrarAdicionais, and OK passes the memo's content to the report as its
 * description.
 */
#include "reports/ui/RelatorioResumoTrimestreView.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ui/ZNWindows.h"
#include "reports/RptResumoTrimestre.h"
#include "reports/ui/ReportPreview.h"
#include "ui_RelatorioResumoTrimestreView.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace vela {

TRelatorioResumoTrimestreView::TRelatorioResumoTrimestreView(QWidget *parent)
    : TZNfrmDialog(parent), FUi(std::make_unique<Ui::RelatorioResumoTrimestreView>())
{
    setObjectName(QStringLiteral("TRelatorioResumoTrimestreView"));
    setWindowTitle(QStringLiteral("Relatório - Resumo do Trimestre"));
    FUi->setupUi(Body());
    FUi->lblTrimestre->setText(QStringLiteral("Trimestre Reconhecimento: ") +
                               TSessao::Instance().Chave().TrimestreFormatado());
    FUi->Memo1->setEnabled(false);
    connect(FUi->chkAdicionais, &QCheckBox::toggled, this, &TRelatorioResumoTrimestreView::MostrarAdicionais);
    resize(460, 360);
}

TRelatorioResumoTrimestreView::~TRelatorioResumoTrimestreView() = default;

void TRelatorioResumoTrimestreView::MostrarAdicionais()
{
    const bool show = FUi->chkAdicionais->isChecked();
    FUi->Memo1->setEnabled(show);
    try {
        // The text is fetched before the memo is touched, so if that throws, the memo keeps its
        // former content although it has already been enabled.
        FUi->Memo1->setPlainText(show ? TRptResumoTrimestre::DadosAdicionais(TSessao::Instance().Chave()) : QString());
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
    }
}

void TRelatorioResumoTrimestreView::accept()
{
    try {
        TRptResumoTrimestre relatorio(TSessao::Instance().Chave());
        relatorio.FmostraDadosAdicionais = FUi->chkAdicionais->isChecked();
        // Fetched again so that the report carries the data as it is at OK and not as it was when
        // the box was ticked; this replaces what the memo held.
        if (relatorio.FmostraDadosAdicionais)
            FUi->Memo1->setPlainText(TRptResumoTrimestre::DadosAdicionais(TSessao::Instance().Chave()));
        relatorio.FDescricao = FUi->Memo1->toPlainText();
        TVELALib::ReportPreview(relatorio.Imprimir(), TRptResumoTrimestre::NomeArquivo(TSessao::Instance().Chave()),
                                this);
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        // Leaves the dialog open with its choices, as only a run without an error reaches the base
        // accept().
        return;
    }
    TZNfrmDialog::accept();
}

}  // namespace vela
