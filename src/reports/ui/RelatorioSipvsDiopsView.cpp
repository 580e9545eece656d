/*
 * Collects the file path and the report kind for the comparison of SIP and DIOPS, and runs it on
 * OK. The constructor adapts the choices to the session's quarter and fills in the default path,
 * which Procurar can replace. The comparison reports back through a result with a kind, and
 * accept() turns that kind into a message, a silent return or the preview.
 */
#include "reports/ui/RelatorioSipvsDiopsView.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ui/ZNWindows.h"
#include "reports/RelatorioSipVsDiops.h"
#include "reports/ui/ReportPreview.h"
#include "ui_RelatorioSipvsDiopsView.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace vela {

TRelatorioSipvsDiopsView::TRelatorioSipvsDiopsView(QWidget *parent)
    : TZNfrmDialog(parent), FUi(std::make_unique<Ui::RelatorioSipvsDiopsView>())
{
    setObjectName(QStringLiteral("TRelatorioSipvsDiopsView"));
    setWindowTitle(QStringLiteral("Relatório - Conferência SIP x DIOPS"));
    FUi->setupUi(Body());
    const QString trimestre = TSessao::Instance().Chave().trimestre;
    // When the quarter has no summary, its button is hidden and the other kind is checked, so the
    // dialog does not open with a hidden choice selected.
    if (!TRelatorioSipvsDiops::ResumoDisponivel(trimestre)) {
        FUi->rdgResumo->hide();
        FUi->rdgJustificativa->setChecked(true);
    }
    try {
        FUi->edtNomeArquivo->setText(TRelatorioSipvsDiops::CaminhoPadrao());
    } catch (const std::exception &error) {
        // A default path that can't be read is only reported; the dialog still opens and a path
        // can be typed or browsed for.
        ZNWindows::Error(ErrorMessage(error), QString(), this);
    }
    connect(FUi->btnProcurar, &QToolButton::clicked, this, &TRelatorioSipvsDiopsView::Procurar);
    setFocusProxy(FUi->edtNomeArquivo);
}

TRelatorioSipvsDiopsView::~TRelatorioSipvsDiopsView() = default;

void TRelatorioSipvsDiopsView::Procurar()
{
    const QString path =
        ZNWindows::GetOpenFileName(QStringLiteral("Arquivo de Banco de Dados"), FUi->edtNomeArquivo->text(),
                                   TRelatorioSipvsDiops::FiltroArquivo(), this);
    // An empty answer, as after cancelling, leaves the path already in the field.
    if (!path.trimmed().isEmpty())
        FUi->edtNomeArquivo->setText(path);
}

void TRelatorioSipvsDiopsView::accept()
{
    using TTipo = TResultadoSipVsDiops::TTipo;
    // isHidden() tells whether the button itself was hidden, while isVisible() would also be false
    // whenever the dialog is not on the screen. Anything but a shown and checked summary button
    // means the justification.
    const TTipoRelatorioSipVsDiops tipo = !FUi->rdgResumo->isHidden() && FUi->rdgResumo->isChecked()
                                              ? TTipoRelatorioSipVsDiops::ResumoConferencia
                                              : TTipoRelatorioSipVsDiops::JustificativaDiferenca;
    TResultadoSipVsDiops resultado;
    try {
        const TSessao &sessao = TSessao::Instance();
        resultado = TRelatorioSipvsDiops::Executar(
            sessao.Chave(), sessao.Dados().nome, FUi->edtNomeArquivo->text(), tipo, [this](const QString &pergunta) {
                return ZNWindows::Confirm(pergunta, QStringLiteral("Atenção"), QMessageBox::No, this);
            });
        // Only Relatorio breaks out of the switch and goes on to close the dialog. Aviso and Erro
        // put the keyboard back in the path field, and Cancelado returns without a message.
        switch (resultado.tipo) {
        case TTipo::Aviso:
            ZNWindows::Warning(resultado.texto, resultado.titulo, this);
            FUi->edtNomeArquivo->setFocus();
            return;
        case TTipo::Erro:
            ZNWindows::Error(resultado.texto, resultado.titulo, this);
            FUi->edtNomeArquivo->setFocus();
            return;
        case TTipo::Cancelado:
            return;
        case TTipo::Relatorio:
            TVELALib::ReportPreview(resultado.relatorio, resultado.nomeArquivo, this);
            break;
        }
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        return;
    }
    TZNfrmDialog::accept();
}

}  // namespace vela
