#pragma once
// "Trimestre de Ocorrência": turns a date into the calendar quarter it falls in. It only
// converts; whether the quarter may be entered is checked when the row is saved.
#include "framework/ui/ZNForms.h"

#include <QDate>
#include <memory>

namespace Ui {
class DataParaTrimestreView;
}

namespace vela {

class TDataParaTrimestreView : public TZNfrmDialogWH {
    Q_OBJECT
public:
    explicit TDataParaTrimestreView(QWidget *parent = nullptr);
    ~TDataParaTrimestreView() override;

    void SetData(const QDate &date);
    QDate Data() const;
    // The quarter of the date, AAAATT; six blanks for a date that is not valid.
    QString Trimestre() const;

    // Shows the dialog; the chosen quarter as AAAA/TT, empty when cancelled.
    static QString Escolher(QWidget *parent);

private:
    std::unique_ptr<Ui::DataParaTrimestreView> FUi;
};

}  // namespace vela
