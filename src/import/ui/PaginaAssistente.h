#pragma once
// A page of the import wizard whose "next" can be held back by the wizard (a submission
// file of another operator leaves only "back" and "cancel").
#include <QWizardPage>

namespace vela {

class TPaginaAssistente : public QWizardPage {
    Q_OBJECT
public:
    explicit TPaginaAssistente(QWidget *parent = nullptr) : QWizardPage(parent) {}

    bool isComplete() const override { return FCompleta && QWizardPage::isComplete(); }
    void SetCompleta(bool completa)
    {
        if (completa == FCompleta)
            return;
        FCompleta = completa;
        emit completeChanged();
    }

private:
    bool FCompleta = true;
};

}  // namespace vela
