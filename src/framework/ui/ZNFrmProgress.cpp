/*
 * Shows the progress of a long operation and turns the cancel button into a question and a flag
 * the operation can read. Mostrar puts each record into the bars and labels; Update does the same
 * and then lets pending events run. The display switches are plain fields that take effect through
 * SetProgressInformation, called at construction and at each show. Escape, close requests and
 * reject have no effect until Finish sets FClosing, so the owner decides when the window goes
 * away.
 */
#include "framework/ui/ZNFrmProgress.h"

#include "framework/ui/PerguntaCancelamento.h"
#include "framework/ui/ZNWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vela {

namespace {

// The fixed heights are what lets LayoutHeight work out the window by subtraction: 45 + 60 + 58 +
// 58 + 56 = 277, which is kFullHeight.
QWidget *Panel(QWidget *parent, int height, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedHeight(height);
    return panel;
}

// A fixed label and, 5 pixels to its right, the variable label; the bar below.
void BarPanel(QWidget *panel, QLabel *&fixed, QLabel *&variable, QProgressBar *&bar)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 4, 12, 4);
    auto *labels = new QHBoxLayout;
    labels->setSpacing(5);
    fixed = new QLabel(panel);
    variable = new QLabel(panel);
    labels->addWidget(fixed);
    // The stretch gives the variable label all the free width, so the fixed one stays at its
    // natural size.
    labels->addWidget(variable, 1);
    layout->addLayout(labels);
    bar = new QProgressBar(panel);
    bar->setTextVisible(true);
    bar->setRange(0, 100);
    bar->setValue(0);
    layout->addWidget(bar);
}

}  // namespace

TZNFrmProgress::TZNFrmProgress(QWidget *parent)
    : QDialog(parent ? parent : ZNWindows::MainWindow()), FPergunta(new TPerguntaCancelamento(this))
{
    setObjectName(QStringLiteral("TZNFrmProgress"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Only removes the button from the frame; close requests from elsewhere are stopped in
    // closeEvent.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FPanelHeader = Panel(this, kHeaderHeight, "PHeader");
    FPanelHeader->setAutoFillBackground(true);
    QPalette palette = FPanelHeader->palette();
    palette.setColor(QPalette::Window, Qt::white);
    FPanelHeader->setPalette(palette);
    auto *headerLayout = new QHBoxLayout(FPanelHeader);
    headerLayout->setContentsMargins(12, 4, 12, 4);
    FHeaderText = new QLabel(FPanelHeader);
    QFont bold = FHeaderText->font();
    bold.setBold(true);
    FHeaderText->setFont(bold);
    headerLayout->addWidget(FHeaderText);

    FPanelAnimation = Panel(this, kAnimationHeight, "PAnimacao");
    auto *animationLayout = new QVBoxLayout(FPanelAnimation);
    animationLayout->setContentsMargins(12, 12, 12, 12);
    FMarquee = new QProgressBar(FPanelAnimation);
    FMarquee->setRange(0, 0);  // always running
    FMarquee->setTextVisible(false);
    animationLayout->addWidget(FMarquee);

    FPanelProgress = Panel(this, kProgressHeight, "PProgresso");
    BarPanel(FPanelProgress, FText, FVarText, FProgress);
    FPanelGlobal = Panel(this, kGlobalHeight, "PProgressoGlobal");
    BarPanel(FPanelGlobal, FGlobalText, FVarGlobalText, FGlobal);

    FPanelCancel = Panel(this, kCancelHeight, "PCancelar");
    auto *cancelLayout = new QHBoxLayout(FPanelCancel);
    cancelLayout->setContentsMargins(12, 8, 12, 12);
    cancelLayout->addStretch(1);
    FButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), FPanelCancel);
    FButtonCancelar->setObjectName(QStringLiteral("btnCancelar"));
    FButtonCancelar->setAutoDefault(false);
    cancelLayout->addWidget(FButtonCancelar);
    connect(FButtonCancelar, &QPushButton::clicked, this, &TZNFrmProgress::Cancelar);

    layout->addWidget(FPanelHeader);
    layout->addWidget(FPanelAnimation);
    layout->addWidget(FPanelGlobal);
    layout->addWidget(FPanelProgress);
    layout->addWidget(FPanelCancel);
    layout->addStretch(1);
    setFixedWidth(460);
    // Must come last, as it touches the panels and labels created above.
    SetProgressInformation();
}

TZNFrmProgress::~TZNFrmProgress() = default;

// The event run repaints the window and delivers clicks, so Cancelar or any other handler may run
// inside this call, before the operation goes on.
void TZNFrmProgress::Update(const TSubject &subject)
{
    Mostrar(subject.FSubjectInfo);
    QCoreApplication::processEvents();
}

void TZNFrmProgress::Mostrar(const TSubjectInfo &info)
{
    if (FShowProgress) {
        // The maximum goes first because QProgressBar ignores a value outside its range: with the
        // old maximum of 100, a position of 300 out of 500 would be lost.
        if (FProgress->maximum() != info.Max)
            FProgress->setMaximum(qMax(0, info.Max));
        // Position 120 with a maximum of 100 shows as 100. A negative maximum counts as 0, and a
        // range of 0 to 0 makes the bar a busy indicator.
        FProgress->setValue(qBound(0, info.Position, qMax(0, info.Max)));
    }
    if (FShowProgressGlobal) {
        // The global maximum is unsigned and the bar takes an int: 3,000,000,000 is capped at
        // 2,147,483,647 instead of turning negative.
        const int globalMax = static_cast<int>(qMin<quint32>(info.GlobalMax, INT_MAX));
        if (FGlobal->maximum() != globalMax)
            FGlobal->setMaximum(globalMax);
        FGlobal->setValue(qBound(0, info.GlobalPosition, globalMax));
    }
    if (FShowVarText)
        FVarText->setText(info.VarText);
}

void TZNFrmProgress::Embutir(QWidget *container)
{
    setParent(container, Qt::Widget);
    // Undoes both halves of the constructor's setFixedWidth so that the container sets the width;
    // the height stays fixed by SetProgressInformation.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    if (container->layout())
        container->layout()->addWidget(this);
}

void TZNFrmProgress::SetText(const QString &text) { FText->setText(text); }
void TZNFrmProgress::SetVarText(const QString &text) { FVarText->setText(text); }
void TZNFrmProgress::SetGlobalText(const QString &text) { FGlobalText->setText(text); }
void TZNFrmProgress::SetVarGlobalText(const QString &text) { FVarGlobalText->setText(text); }

void TZNFrmProgress::SetCaption(const QString &text)
{
    // Kept as well as shown, because showEvent sets the window title from this field again.
    FTitleText = text;
    setWindowTitle(text);
    FHeaderText->setText(text);
}

// Asks isHidden and not isVisible: before the window is shown no child is visible, and every panel
// would be subtracted. With the default switches the animation and global panels are hidden,
// giving 277 - 60 - 58 = 159.
int TZNFrmProgress::LayoutHeight() const
{
    int height = kFullHeight;
    if (FPanelHeader->isHidden())
        height -= kHeaderHeight;
    if (FPanelAnimation->isHidden())
        height -= kAnimationHeight;
    if (FPanelProgress->isHidden())
        height -= kProgressHeight;
    if (FPanelGlobal->isHidden())
        height -= kGlobalHeight;
    if (FPanelCancel->isHidden())
        height -= kCancelHeight;
    return height;
}

void TZNFrmProgress::SetProgressInformation()
{
    FPanelAnimation->setVisible(FShowAnimateImage);
    // The animation takes the header's place.
    FPanelHeader->setVisible(!FShowAnimateImage);
    FPanelProgress->setVisible(FShowProgress);
    FPanelGlobal->setVisible(FShowProgressGlobal);
    FPanelCancel->setVisible(FCanCancel);
    // A text given through SetVarText keeps its label visible even with the switch off.
    FVarText->setVisible(FShowVarText || !FVarText->text().isEmpty());
    // Comes after the visibility changes, which LayoutHeight reads.
    setFixedHeight(LayoutHeight());
}

void TZNFrmProgress::showEvent(QShowEvent *event)
{
    setWindowTitle(FTitleText);
    // A header text already set by SetCaption is kept; otherwise the title stands in.
    if (FHeaderText->text().isEmpty())
        FHeaderText->setText(FTitleText);
    // Picks up switches the owner changed since construction, before the window is centred by its
    // size.
    SetProgressInformation();
    QDialog::showEvent(event);
    // Once embedded by Embutir it is no longer a window and its place belongs to the container.
    if (isWindow())
        ZNWindows::CenterOver(this, parentWidget());
}

void TZNFrmProgress::keyPressEvent(QKeyEvent *event)
{
    // Swallowed here because QDialog would turn Escape into a reject.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TZNFrmProgress::reject()
{
    // Escape and the window manager do not close a running process.
    if (FClosing)
        QDialog::reject();
}

void TZNFrmProgress::closeEvent(QCloseEvent *event)
{
    if (!FClosing)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TZNFrmProgress::Acompanhar(TSinalCancelamento *sinal) { FPergunta->Acompanhar(sinal); }

// The open question is closed first, and FClosing then lets close and reject through and stops
// further cancels. DisableModalMode shows a visible window again, so hide has to come after it.
// FClosing is not reset, so a window serves one run; it is hidden here, not freed.
void TZNFrmProgress::Finish()
{
    FPergunta->Encerrar();
    FClosing = true;
    DisableModalMode();
    hide();
}

void TZNFrmProgress::Cancelar()
{
    // A second request, or one after Finish, asks nothing.
    if (FUserCanceled || FClosing)
        return;
    // The question may outlive this window (the operation ended and its owner freed it).
    const QPointer<TZNFrmProgress> vivo(this);
    // Once vivo is null no member may be touched, so this test precedes every later use of the
    // object.
    if (!FPergunta->Perguntar(FCancelTextMsg, QStringLiteral("Cancelar")) || !vivo)
        return;
    // The button and the flag are set ahead of the message, so that an operation asking
    // UserCanceled while it is open already gets true.
    FButtonCancelar->setEnabled(false);
    FUserCanceled = true;
    ZNWindows::Warning(QStringLiteral("Processo cancelado pelo usuário."), QStringLiteral("Cancelado"));
}

void TZNFrmProgress::EnableModalMode()
{
    // Input to every other window is blocked while this one is shown.
    if (windowModality() == Qt::ApplicationModal)
        return;
    // Qt applies a new modality to a visible window only after it is hidden and shown again. A
    // hidden window stays hidden.
    const bool visible = isVisible();
    if (visible)
        hide();
    setWindowModality(Qt::ApplicationModal);
    if (visible)
        show();
}

void TZNFrmProgress::DisableModalMode()
{
    if (windowModality() == Qt::NonModal)
        return;
    // The same hide and show as in EnableModalMode; showing runs showEvent again, which also
    // centres the window anew.
    const bool visible = isVisible();
    if (visible)
        hide();
    setWindowModality(Qt::NonModal);
    if (visible)
        show();
}

}  // namespace vela
