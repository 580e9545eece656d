#pragma once
// The processing window ("Processando"): what is being done, a progress bar and a running
// animation. A timer keeps it in front and repaints the label while the work runs on the
// GUI thread. It also observes a TSubject (Max, Position and VarText).
#include "framework/Subject.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace vela {

class TProcessandoView : public QDialog, public IObserver {
    Q_OBJECT
public:
    explicit TProcessandoView(QWidget *parent = nullptr);

    void SetAcao(const QString &text);
    QString Acao() const;
    // max 0 shows a running bar.
    void SetProgresso(int position, int max);

    void Update(const TSubject &subject) override;
    bool UserCanceled() override { return false; }

    QLabel *AcaoLabel() const { return FAcao; }
    QProgressBar *ProgressBar() const { return FProgress; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Tick();

    QLabel *FAcao;
    QProgressBar *FProgress;
    QProgressBar *FAnimation;
    QTimer *FTimer;
};

}  // namespace vela
