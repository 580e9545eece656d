#pragma once
// The automatic recalculation window: shown when an operator and quarter are opened for
// the first time in this data file; it appears with the first progress report of the run
// and closes when the run ends.
#include "framework/Subject.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace vela {

class TRecalculaTotaisProcessaView : public QDialog, public IObserver {
    Q_OBJECT
public:
    explicit TRecalculaTotaisProcessaView(QWidget *parent = nullptr);

    // Runs the once-per-quarter check of the open operator and quarter; shows the error
    // box on failure. True when the recalculation ran.
    static bool Executar(QWidget *parent);

    void Update(const TSubject &subject) override;
    bool UserCanceled() override { return false; }

    QProgressBar *Estrutura() const { return FEstrutura; }
    QProgressBar *Totais() const { return FTotais; }
    bool Mostrada() const { return FMostrada; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QProgressBar *FEstrutura;
    QProgressBar *FTotais;
    bool FMostrada = false;
};

}  // namespace vela
