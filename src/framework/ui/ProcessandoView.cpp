/*
 * Shows progress while the work itself occupies the GUI thread, so painting has to be forced.
 * SetAcao repaints its label at once, and Update, after copying the subject's position and text,
 * lets pending events run, which also gives the timer its turn. While the work holds the thread
 * without processing events, Tick does not fire.
 */
#include "framework/ui/ProcessandoView.h"

#include "framework/ui/ZNWindows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vela {

TProcessandoView::TProcessandoView(QWidget *parent) : QDialog(parent ? parent : ZNWindows::MainWindow())
{
    setObjectName(QStringLiteral("TProcessandoView"));
    setWindowTitle(QStringLiteral("Processando"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    FAnimation = new QProgressBar(this);
    FAnimation->setRange(0, 0);
    FAnimation->setTextVisible(false);
    FAnimation->setFixedHeight(10);
    FAcao = new QLabel(this);
    FAcao->setObjectName(QStringLiteral("lblAcao"));
    FAcao->setWordWrap(true);
    FProgress = new QProgressBar(this);
    FProgress->setRange(0, 0);
    layout->addWidget(FAnimation);
    layout->addWidget(FAcao);
    layout->addWidget(FProgress);
    setFixedSize(420, 120);
    FTimer = new QTimer(this);
    FTimer->setInterval(250);
    connect(FTimer, &QTimer::timeout, this, &TProcessandoView::Tick);
    FTimer->start();
}

void TProcessandoView::SetAcao(const QString &text)
{
    FAcao->setText(text);
    FAcao->repaint();
}

QString TProcessandoView::Acao() const { return FAcao->text(); }

void TProcessandoView::SetProgresso(int position, int max)
{
    if (FProgress->maximum() != max)
        FProgress->setRange(0, qMax(0, max));
    // With max 10, position 12 shows as 10 and -1 as 0; a negative max counts as 0.
    FProgress->setValue(qBound(0, position, qMax(0, max)));
}

void TProcessandoView::Update(const TSubject &subject)
{
    const TSubjectInfo &info = subject.FSubjectInfo;
    SetProgresso(info.Position, info.Max);
    // An empty text leaves the last one in place, and an unchanged one costs no repaint.
    if (!info.VarText.isEmpty() && info.VarText != FAcao->text())
        SetAcao(info.VarText);
    // User input is handled here too, so other slots can run in the middle of the work.
    QCoreApplication::processEvents();
}

void TProcessandoView::keyPressEvent(QKeyEvent *event)
{
    // Nothing closes it but its owner.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Escape; accepting the event also keeps it from the parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TProcessandoView::Tick()
{
    if (isVisible()) {
        raise();
        FAcao->repaint();
    }
}

}  // namespace vela
