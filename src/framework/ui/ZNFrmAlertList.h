#pragma once
// The alert dialog: the errors and warnings of a check, "Continuar" only without errors.
// Usually opened through ZNWindows::AlertBox.
#include "framework/AlertList.h"
#include "framework/ui/ZNForms.h"

#include <functional>

class QLabel;
class QStatusBar;
class QTableWidget;

namespace vela {

class TZNFrmAlertList : public TZNfrmDialogWH {
    Q_OBJECT
public:
    // Prints the list ("Imprimir"); set by the program once the report preview exists.
    using PrintHandler = std::function<void(const TZNAlertList &list, const QString &reportTitle, QWidget *parent)>;
    static void SetPrintHandler(PrintHandler handler);

    explicit TZNFrmAlertList(QWidget *parent = nullptr);

    // The list is read when the dialog is shown (or by Load); an empty one when none.
    void SetAlertList(const TZNAlertList *list) { FAlertList = list; }
    void SetReportTitle(const QString &title) { FReportTitle = title; }
    void SetHeaderText(const QString &text);
    void SetShowErrorCode(bool show) { FShowErrorCode = show; }

    // Fills the grid, the counters and the buttons from the list (done on show).
    void Load();

    QTableWidget *Grid() const { return FGrid; }
    QPushButton *ButtonImprimir() const { return FButtonImprimir; }
    QPushButton *ButtonContinuar() const { return ButtonOK(); }
    QString ErrorCountText() const;
    QString WarningCountText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Imprimir();

    const TZNAlertList *FAlertList = nullptr;
    TZNAlertList FEmpty;
    QString FReportTitle;
    bool FShowErrorCode = false;
    QTableWidget *FGrid;
    QPushButton *FButtonImprimir;
    QStatusBar *FStatus;
    QLabel *FErrorCount;
    QLabel *FWarningCount;
};

}  // namespace vela
