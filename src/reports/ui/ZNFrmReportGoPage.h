#pragma once
// "Ir para a página": asks for a page number between 1 and the page count; a number over
// the count is refused and the dialog stays open.
#include "framework/ui/ZNForms.h"

#include <memory>

class QSpinBox;

namespace Ui {
class ZNFrmReportGoPage;
}

namespace vela {

class TZNFrmReportGoPage : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TZNFrmReportGoPage(QWidget *parent = nullptr);
    ~TZNFrmReportGoPage() override;

    void SetPageCount(int count, int current = 1);
    int PageCount() const { return FPageCount; }
    // The chosen page (1-based).
    int Page() const;
    QSpinBox *EditPagina() const;

    // Runs the dialog; the chosen page, or 0 when cancelled.
    static int Executar(int pageCount, int current, QWidget *parent = nullptr);

    void accept() override;

private:
    std::unique_ptr<Ui::ZNFrmReportGoPage> FUi;
    int FPageCount = 1;
};

}  // namespace vela
