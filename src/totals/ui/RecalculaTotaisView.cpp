/*
 * Lets the user start the full recalculation by hand. The constructor sets up the texts and the
 * button; accept calls Recalcular, which joins the engine to a progress window for the length of
 * the run and reports whether it completed.
 */
#include "totals/ui/RecalculaTotaisView.h"

#include "db/Sessao.h"
#include "framework/ui/ZNFrmProgress.h"
#include "framework/ui/TratarErro.h"
#include "totals/RecalculaTotais.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>

namespace vela {

TRecalculaTotaisView::TRecalculaTotaisView(QWidget *parent) : TZNfrmDialogWH(parent)
{
    setObjectName(QStringLiteral("TRecalculaTotaisView"));
    setWindowTitle(QStringLiteral("Recalcultar Totais"));
    SetHeader({QStringLiteral("Esta opção irá recalcular os totais Apontados, bem como corrigir alguns "
                              "problemas.<br/><br/> "),
               QStringLiteral("<B>O processo de recálculo pode ser demorado  devido a quantidade de  "
                              "Apontamentos.</B>")});
    SetHeaderPicture(StandardPicture(QStyle::SP_BrowserReload, 32));
    ButtonOK()->setText(QStringLiteral("&Recalcular"));
    ButtonOK()->setDefault(true);
    Body()->hide();
    resize(460, 190);
}

bool TRecalculaTotaisView::Recalcular()
{
    TZNFrmProgress progress(this);
    progress.FTitleText = QStringLiteral("Recalculando");
    progress.FShowProgressGlobal = true;
    progress.FShowVarText = true;
    progress.SetGlobalText(QStringLiteral("Processamento Global"));
    progress.SetText(QStringLiteral("Processamento Atual"));
    progress.SetProgressInformation();
    progress.EnableModalMode();
    progress.show();
    // Stays false when the engine fails before the assignment, so accept keeps the dialog open.
    bool completed = false;
    // Keeps a second run from being started with the buttons while this one is under way.
    Buttons()->setEnabled(false);
    TratarErro(this, [&] {
        TRecalculaTotais engine(TSessao::Instance().Chave());
        engine.AddObserver(&progress);
        // Both are needed: the engine must report success and must not have been cancelled.
        completed = engine.Recalcular(true) && !engine.Cancelado();
    });
    Buttons()->setEnabled(true);
    progress.DisableModalMode();
    progress.Finish();
    return completed;
}

void TRecalculaTotaisView::accept()
{
    if (Recalcular())
        TZNfrmDialogWH::accept();
}

}  // namespace vela
