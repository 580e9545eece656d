/*
 * Asks for a page to jump to. Executar is the usual way in: it sets the range, runs the dialog and
 * turns the outcome into a page number or 0. Page numbers start at 1 here, so callers with a
 * zero-based index must convert both ways.
 */
#include "reports/ui/ZNFrmReportGoPage.h"

#include "framework/ui/ZNWindows.h"
#include "ui_ZNFrmReportGoPage.h"

#include <QLabel>
#include <QSpinBox>

namespace vela {

TZNFrmReportGoPage::TZNFrmReportGoPage(QWidget *parent)
    : TZNfrmDialog(parent), FUi(std::make_unique<Ui::ZNFrmReportGoPage>())
{
    setObjectName(QStringLiteral("TZNFrmReportGoPage"));
    setWindowTitle(QStringLiteral("Ir para a página"));
    FUi->setupUi(Body());
    setFocusProxy(FUi->edtPagina);
    // The page is typed and Enter goes there; the keyboard starts in the field.
    FUi->edtPagina->setProperty("znEnterAccepts", true);
    setTabOrder(FUi->edtPagina, ButtonOK());
    setTabOrder(ButtonOK(), ButtonCancelar());
    FUi->edtPagina->setFocus();
}

TZNFrmReportGoPage::~TZNFrmReportGoPage() = default;

void TZNFrmReportGoPage::SetPageCount(int count, int current)
{
    // At least 1, since std::clamp below needs an upper limit that is not under the lower one.
    // With 12 pages, a current page of 15 starts the field at 12.
    FPageCount = std::max(1, count);
    setWindowTitle(QStringLiteral("Selecionar uma página de 1 a ") + QString::number(FPageCount));
    FUi->edtPagina->setValue(std::clamp(current, 1, FPageCount));
    FUi->edtPagina->selectAll();
}

int TZNFrmReportGoPage::Page() const { return FUi->edtPagina->value(); }

QSpinBox *TZNFrmReportGoPage::EditPagina() const { return FUi->edtPagina; }

void TZNFrmReportGoPage::accept()
{
    // The spin box gets no maximum from SetPageCount, so a number over the count can be typed and
    // is caught here: with 12 pages, 13 is refused and selected for retyping.
    if (Page() > FPageCount) {
        ZNWindows::Show({TMessageKind::Warning, QStringLiteral("Atenção!"),
                         QStringLiteral("O número da página deve ser menor ou igual a ") + QString::number(FPageCount) +
                             QLatin1Char('.')},
                        this);
        FUi->edtPagina->setFocus();
        FUi->edtPagina->selectAll();
        return;
    }
    TZNfrmDialog::accept();
}

int TZNFrmReportGoPage::Executar(int pageCount, int current, QWidget *parent)
{
    TZNFrmReportGoPage dialog(parent);
    dialog.SetPageCount(pageCount, current);
    // The field is read while the dialog still exists; 0 tells the caller not to move.
    return ZNWindows::ExecModal(dialog) == QDialog::Accepted ? dialog.Page() : 0;
}

}  // namespace vela
