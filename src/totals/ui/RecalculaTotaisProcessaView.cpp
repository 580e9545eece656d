/*
 * Runs the automatic recalculation behind a modal window with two progress bars. Executar passes
 * the window as observer to recalcularTotais, and the reports arrive in Update, which shows the
 * window at the first one; a run without reports never makes it appear.
 */
#include "totals/ui/RecalculaTotaisProcessaView.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ui/ZNWindows.h"
#include "totals/RecalculoAutomatico.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vela {

TRecalculaTotaisProcessaView::TRecalculaTotaisProcessaView(QWidget *parent)
    : QDialog(parent ? parent : ZNWindows::MainWindow())
{
    setObjectName(QStringLiteral("TRecalculaTotaisProcessaView"));
    setWindowTitle(QStringLiteral("Recalculando Totais"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // With no close button and Esc swallowed in keyPressEvent, the user cannot dismiss the window
    // during the run.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(new QLabel(QStringLiteral("Verificando estrutura dos dados"), this));
    FEstrutura = new QProgressBar(this);
    layout->addWidget(FEstrutura);
    layout->addSpacing(6);
    layout->addWidget(new QLabel(QStringLiteral("Recalculando os totais"), this));
    FTotais = new QProgressBar(this);
    layout->addWidget(FTotais);
    setFixedSize(420, 150);
}

void TRecalculaTotaisProcessaView::Update(const TSubject &subject)
{
    if (!FMostrada) {
        FMostrada = true;
        show();
        ZNWindows::CenterOver(this, parentWidget());
    }
    const TSubjectInfo &info = subject.FSubjectInfo;
    // The first bar follows the current stage, the second the stages of the whole run.
    if (FEstrutura->maximum() != info.Max)
        FEstrutura->setMaximum(qMax(0, info.Max));
    // Kept within 0 and the maximum, because QProgressBar ignores a value outside its range.
    FEstrutura->setValue(qBound(0, info.Position, qMax(0, info.Max)));
    // The global maximum is unsigned, so it is capped to fit the int the bar takes.
    const int globalMax = static_cast<int>(qMin<quint32>(info.GlobalMax, INT_MAX));
    if (FTotais->maximum() != globalMax)
        FTotais->setMaximum(globalMax);
    FTotais->setValue(qBound(0, info.GlobalPosition, globalMax));
    // The run holds the GUI thread, so the bars repaint only if events are handled here.
    QCoreApplication::processEvents();
}

void TRecalculaTotaisProcessaView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog would take Esc as a rejection and hide the window in mid-run.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TRecalculaTotaisProcessaView::Executar(QWidget *parent)
{
    TRecalculaTotaisProcessaView view(parent);
    bool ran = false;
    try {
        ran = recalcularTotais(TSessao::Instance().Chave(), &view);
    } catch (const std::exception &error) {
        // Hidden first, so the application-modal window does not stay up behind the error box.
        // `ran` is still false then.
        view.hide();
        ZNWindows::Error(ErrorMessage(error), QStringLiteral("Erro"), parent);
    }
    view.hide();
    return ran;
}

}  // namespace vela
