/*
 * Gives forms and dialogs a common keyboard: Enter and the arrows move between fields, Escape
 * closes. The base classes create a TZNFormKeys for themselves, which marks the form with the
 * property "znFormKeys" and filters the key presses of the whole application. OwningForm finds the
 * nearest marked form around the focused widget, so that of several open forms only its own filter
 * acts. Handle then decides by key, after asking whether the control needs that key itself; a true
 * result stops the event there.
 */
#include "framework/ui/ZNForms.h"

#include "framework/ui/ZNWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vela {

namespace {

// Walks up the parents because the focus may sit on an inner part, such as the line edit of a spin
// box.
bool KeepsArrows(QWidget *focus)
{
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// A field whose Enter is the dialog's OK (the property "znEnterAccepts" on it or on the
// control it belongs to, like the spin box of its line edit).
bool EnterAccepts(QWidget *focus)
{
    // The window itself is not asked, so the property has no effect when set on the dialog.
    for (QWidget *w = focus; w && !w->isWindow(); w = w->parentWidget())
        if (w->property("znEnterAccepts").toBool())
            return true;
    return false;
}

// The nearest text box decides: an editable one needs Enter for a new line, a read-only one lets
// the focus move on.
bool KeepsEnter(QWidget *focus)
{
    if (qobject_cast<QAbstractItemView *>(focus))
        return true;
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (auto *text = qobject_cast<QTextEdit *>(w))
            return !text->isReadOnly();
        if (auto *text = qobject_cast<QPlainTextEdit *>(w))
            return !text->isReadOnly();
        if (qobject_cast<QAbstractItemView *>(w))
            return true;  // an editor open in a grid
        if (w->isWindow())
            break;
    }
    return false;
}

// The nearest base form holding the widget.
QWidget *OwningForm(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        // Tested before isWindow, since a form may be the window itself. A window without the mark
        // gives null, and its keys stay as Qt handles them.
        if (w->property("znFormKeys").toBool())
            return w;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// The next (or previous) control of the form in the tab order.
void MoveFocus(QWidget *focus, bool next)
{
    QWidget *form = OwningForm(focus);
    if (!form)
        return;
    QWidget *w = focus;
    // The focus chain is a ring through the whole window, so it also passes controls outside an
    // embedded form. The walk ends on coming back to the start; the count bounds it should that
    // not happen.
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == focus)
            return;
        if ((w == form || form->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(form) && !w->focusProxy()) {
            // The Tab reason makes a line edit select its text, as the Tab key does.
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

}  // namespace

TZNFormKeys::TZNFormKeys(QWidget *form) : QObject(form), FForm(form)
{
    form->setProperty("znFormKeys", true);
    // As a child of the form, the filter is destroyed with it, and Qt then drops it from the
    // application.
    qApp->installEventFilter(this);
}

bool TZNFormKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Only the first delivery, to the focus widget: not again when it travels up to the parents.
    QWidget *focus = QApplication::focusWidget();
    // With no focused widget, a key sent to the form itself is still taken, so Escape works.
    if (focus ? widget != focus : widget != FForm)
        return false;
    if (OwningForm(widget) != FForm)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    return Handle(widget, key->key(), key->modifiers());
}

bool TZNFormKeys::Handle(QWidget *focus, int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's Enter carries KeypadModifier, which is not tested here, so it works like
    // Return.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QPushButton *>(focus)) {
            button->click();
            return true;
        }
        if (auto *dialog = qobject_cast<QDialog *>(FForm); dialog && EnterAccepts(focus)) {
            dialog->accept();
            return true;
        }
        if (KeepsEnter(focus))
            return false;
        MoveFocus(focus, true);
        // Consumed even when no other field takes the focus, so that Enter does not go on to the
        // dialog's default button.
        return true;
    case Qt::Key_Down:
        if (KeepsArrows(focus))
            return false;
        MoveFocus(focus, true);
        return true;
    case Qt::Key_Up:
        if (KeepsArrows(focus))
            return false;
        MoveFocus(focus, false);
        return true;
    case Qt::Key_Escape:
        // An open list needs Escape to close itself first.
        if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->view()->isVisible())
            return false;
        if (!FForm->isWindow())
            return false;
        if (auto *dialog = qobject_cast<QDialog *>(FForm))
            dialog->reject();
        else
            FForm->close();
        return true;
    default:
        return false;
    }
}

// ---- TZNfrmForm ----------------------------------------------------------------------

TZNfrmForm::TZNfrmForm(QWidget *parent) : QWidget(parent)
{
    // Forms must be created with new, and a plain pointer to one must not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    new TZNFormKeys(this);
}

void TZNfrmForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Done once, so that a form hidden and shown again stays where the user put it.
    if (!FCentred && isWindow() && !parentWidget()) {
        FCentred = true;
        ZNWindows::CenterOnScreen(this);
    }
}

// ---- TZNfrmDialog --------------------------------------------------------------------

TZNfrmDialog::TZNfrmDialog(QWidget *parent) : QDialog(parent ? parent : ZNWindows::MainWindow())
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FMainLayout = new QVBoxLayout(this);
    FBody = new QWidget(this);
    FMainLayout->addWidget(FBody, 1);
    FButtons = new QDialogButtonBox(this);
    FButtonOK = FButtons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    FButtonCancelar = FButtons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    FButtonOK->setObjectName(QStringLiteral("btnOK"));
    FButtonCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Push buttons in a dialog are auto-default otherwise, and Enter could press one that is not
    // focused; TZNFormKeys clicks the focused button itself.
    FButtonOK->setAutoDefault(false);
    FButtonCancelar->setAutoDefault(false);
    FMainLayout->addWidget(FButtons);
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    new TZNFormKeys(this);
}

void TZNfrmDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FCentred) {
        FCentred = true;
        QWidget *main = ZNWindows::MainWindow();
        // A dialog that is itself the main window passes null, as it cannot be centred over
        // itself.
        ZNWindows::CenterOver(this, main != this ? main : nullptr);
    }
}

// ---- TZNfrmDialogWH ------------------------------------------------------------------

TZNfrmDialogWH::TZNfrmDialogWH(QWidget *parent) : TZNfrmDialog(parent)
{
    FHeader = new QWidget(this);
    FHeader->setObjectName(QStringLiteral("PHeader"));
    FHeader->setAutoFillBackground(true);
    QPalette palette = FHeader->palette();
    // Background and text colours are set together, so the header stays readable under a dark
    // theme.
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    FHeader->setPalette(palette);
    auto *layout = new QHBoxLayout(FHeader);
    layout->setContentsMargins(12, 8, 12, 8);
    FHeaderText = new QLabel(FHeader);
    FHeaderText->setTextFormat(Qt::RichText);
    FHeaderText->setWordWrap(true);
    FHeaderPicture = new QLabel(FHeader);
    FHeaderPicture->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(FHeaderText, 1);
    layout->addWidget(FHeaderPicture);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    MainLayout()->setContentsMargins(0, 0, 0, 9);
    MainLayout()->insertWidget(0, FHeader);
    MainLayout()->insertWidget(1, line);
    // The body and buttons keep the usual margins below the full-width header.
    Body()->setContentsMargins(9, 0, 9, 0);
    Buttons()->setContentsMargins(9, 0, 9, 0);
}

// The lines are read as HTML, so a plain "<" or "&" must arrive escaped.
void TZNfrmDialogWH::SetHeader(const QStringList &lines) { FHeaderText->setText(lines.join(QStringLiteral("<br>"))); }

void TZNfrmDialogWH::SetHeaderPicture(const QPixmap &picture) { FHeaderPicture->setPixmap(picture); }

// The number must be a QStyle::StandardPixmap value, as the cast checks nothing. The picture may
// come out smaller than asked.
QPixmap StandardPicture(int standardPixmap, int size)
{
    return qApp->style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)).pixmap(size, size);
}

}  // namespace vela
