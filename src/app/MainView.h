#pragma once
// The main window: on its first activation it reads the settings file and opens the last
// data file, creating the default one on the first run.
#include "framework/KRMain.h"

#include <QLabel>
#include <QMainWindow>

namespace vela {

class TMainView : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainView(QWidget *parent = nullptr);

    // The first activation's work, callable directly (tests, start-up).
    void FormActivate();
    bool AbrirBancoDados();
    TKRMain &Main() { return FMain; }

public slots:
    void RaiseFromOtherInstance();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowDataFileState();

    TKRMain FMain;
    bool lJaAtiva = false;
    bool FBancoValido = true;
    QLabel *FContent = nullptr;
    QLabel *FUserPanel = nullptr;
    QLabel *FPathPanel = nullptr;
};

}  // namespace vela
