#pragma once
// The "Recalcular Totais" command dialog: explains what the recalculation does and, on
// "&Recalcular", runs it for the open registration in the progress window. It closes with
// OK only when the run completed; a cancelled or failed run leaves it open (and, since the
// run is one transaction, the data as it was).
#include "framework/ui/ZNForms.h"

namespace vela {

class TRecalculaTotaisView : public TZNfrmDialogWH {
    Q_OBJECT
public:
    explicit TRecalculaTotaisView(QWidget *parent = nullptr);

    // Runs the recalculation; true when it completed without being cancelled.
    bool Recalcular();

public slots:
    void accept() override;
};

}  // namespace vela
