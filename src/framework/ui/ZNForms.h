#pragma once
// Base forms of the screens. Keyboard: Enter and the down arrow move to the next control,
// the up arrow to the previous one, Esc closes the window. Enter on a push button presses
// it; multi-line editors, lists, grids, combo boxes and spin boxes keep their own arrows
// (and grids and multi-line editors their Enter). In a dialog, Enter in a field with the
// property "znEnterAccepts" is the dialog's OK.
#include <QDialog>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vela {

// The keyboard behaviour for any widget tree; the base forms install it on themselves.
class TZNFormKeys : public QObject {
    Q_OBJECT
public:
    explicit TZNFormKeys(QWidget *form);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Handle(QWidget *focus, int key, Qt::KeyboardModifiers modifiers);
    QWidget *FForm;
};

// A screen: a window of its own (centred in the screen's work area when it has no parent)
// or docked in a container. It frees itself when closed (Qt::WA_DeleteOnClose), so create
// it with new and follow it with a QPointer. Esc closes it only when it is a window.
class TZNfrmForm : public QWidget {
    Q_OBJECT
public:
    explicit TZNfrmForm(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool FCentred = false;
};

// A dialog with "&OK" (Accepted) and "&Cancelar" (Rejected) at the bottom, centred on the
// main window. Build the content in Body(). Not freed on close: the opener owns it
// (on the stack or in a unique_ptr) and runs it with ZNWindows::ExecModal.
// To check before closing, override accept() and call TZNfrmDialog::accept() when fine.
class TZNfrmDialog : public QDialog {
    Q_OBJECT
public:
    explicit TZNfrmDialog(QWidget *parent = nullptr);

    QWidget *Body() const { return FBody; }
    QPushButton *ButtonOK() const { return FButtonOK; }
    QPushButton *ButtonCancelar() const { return FButtonCancelar; }
    // The bottom row, to add more buttons (they go left of OK and Cancelar).
    QDialogButtonBox *Buttons() const { return FButtons; }

protected:
    void showEvent(QShowEvent *event) override;
    QVBoxLayout *MainLayout() const { return FMainLayout; }

private:
    QVBoxLayout *FMainLayout;
    QWidget *FBody;
    QDialogButtonBox *FButtons;
    QPushButton *FButtonOK;
    QPushButton *FButtonCancelar;
    bool FCentred = false;
};

// The same with a white header: lines of HTML text and a picture on the right.
class TZNfrmDialogWH : public TZNfrmDialog {
    Q_OBJECT
public:
    explicit TZNfrmDialogWH(QWidget *parent = nullptr);

    // Each line is a piece of HTML; the first one is usually bold ("<b>Title</b>").
    void SetHeader(const QStringList &lines);
    void SetHeaderPicture(const QPixmap &picture);
    QWidget *Header() const { return FHeader; }
    QLabel *HeaderText() const { return FHeaderText; }

private:
    QWidget *FHeader;
    QLabel *FHeaderText;
    QLabel *FHeaderPicture;
};

// A standard icon of the style at a size (the headers' pictures).
QPixmap StandardPicture(int standardPixmap, int size);

}  // namespace vela
