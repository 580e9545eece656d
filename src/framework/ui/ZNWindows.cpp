/*
 * Routes message boxes, file dialogs and modal runs through a few functions that first check
 * whether the test seam is installed. With the seam, a request is recorded and answered from
 * handlers, queues or defaults; without it, the real Qt dialog runs and keyboard focus is then
 * handed back to a visible window. The message helpers only fill in a record and end in Show,
 * while modal dialogs end in ExecModal. The seam's state and the main window pointer are
 * process-wide, and the seam must be installed before the code that asks, since Install clears
 * what was queued earlier.
 */
#include "framework/ui/ZNWindows.h"

#include "framework/ui/ZNFrmAlertList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace vela {

namespace {

// Answers and file names are queues taken from the front; messages, file dialogs and dialogs are
// logs that grow until ClearRecords, Install or Uninstall.
struct SeamState {
    bool installed = false;
    QList<QMessageBox::StandardButton> answers;
    QStringList fileNames;
    TZNDialogSeam::DialogHandler handler;
    TZNDialogSeam::MessageHandler messageHandler;
    QList<TMessageRecord> messages;
    QList<TFileDialogRecord> fileDialogs;
    QStringList dialogs;
};

SeamState &Seam()
{
    static SeamState state;
    return state;
}

// A QPointer, so a destroyed main window reads as null and MainWindow() falls back to the active
// window instead of returning a dangling pointer.
QPointer<QWidget> &MainWindowPointer()
{
    static QPointer<QWidget> window;
    return window;
}

// Applied only to the text handed to the real box; the seam's records keep "\r\n", so tests
// compare against the text as the program wrote it.
QString Shown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QString ClassName(const QObject &object)
{
    QString name = QString::fromLatin1(object.metaObject()->className());
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? name.mid(colon + 1) : name;
}

// Can still be null when no main window is set and no window is active; the dialog then has no
// parent.
QWidget *Owner(QWidget *parent) { return parent ? parent : ZNWindows::MainWindow(); }

// After a dialog or message box closed: the keyboard goes back to the dialog still open
// beneath it, else to its owner's window, else to the main window. A window manager does
// not always give it back (and without one nobody does); the first key, a menu's Alt
// mnemonic, then went nowhere.
void DevolverTeclado(QWidget *owner)
{
    QWidget *alvo = QApplication::activeModalWidget();
    if (!alvo && owner)
        alvo = owner->window();
    // An owner that is hidden or already closed cannot take the keyboard, so the main window is
    // tried. If that is missing or hidden too, nothing is activated.
    if (!alvo || !alvo->isVisible())
        alvo = ZNWindows::MainWindow();
    if (alvo && alvo->isVisible())
        alvo->activateWindow();
}

}  // namespace

// ---- seam ----------------------------------------------------------------------------

void TZNDialogSeam::Install()
{
    // Replaces the whole state, so answers, handlers and records from an earlier use are gone.
    // Installations do not nest: a second Install clears the first, and one Uninstall ends both.
    Seam() = SeamState();
    Seam().installed = true;
}

void TZNDialogSeam::Uninstall() { Seam() = SeamState(); }

bool TZNDialogSeam::Installed() { return Seam().installed; }

void TZNDialogSeam::SetNextAnswer(QMessageBox::StandardButton answer) { Seam().answers.append(answer); }

void TZNDialogSeam::SetNextFileName(const QString &fileName) { Seam().fileNames.append(fileName); }

void TZNDialogSeam::SetDialogHandler(DialogHandler handler) { Seam().handler = std::move(handler); }

void TZNDialogSeam::SetMessageHandler(MessageHandler handler) { Seam().messageHandler = std::move(handler); }

bool TZNDialogSeam::ShowsMessages() { return static_cast<bool>(Seam().messageHandler); }

// This and the two accessors below return the live lists, not snapshots. Their contents change
// with the next dialog and vanish on Install, Uninstall or ClearRecords, so copy them to keep
// them.
const QList<TMessageRecord> &TZNDialogSeam::Messages() { return Seam().messages; }

const QList<TFileDialogRecord> &TZNDialogSeam::FileDialogs() { return Seam().fileDialogs; }

const QStringList &TZNDialogSeam::Dialogs() { return Seam().dialogs; }

void TZNDialogSeam::ClearRecords()
{
    Seam().messages.clear();
    Seam().fileDialogs.clear();
    Seam().dialogs.clear();
}

// The record is logged before the answer is chosen, so a handler already finds the current message
// in Messages(). The order is handler, queued answer, default button, then first button; while a
// handler is set, queued answers stay untouched.
QMessageBox::StandardButton TZNDialogSeam::Answer(const TMessageRecord &record)
{
    Seam().messages.append(record);
    if (Seam().messageHandler) {
        // Copy: the handler may replace itself.
        const MessageHandler handler = Seam().messageHandler;
        return handler(record);
    }
    if (!Seam().answers.isEmpty())
        return Seam().answers.takeFirst();
    if (record.defaultButton != QMessageBox::NoButton)
        return record.defaultButton;
    // Standard buttons are single bits, so "first" means the lowest bit and not the order on
    // screen. Yes (0x4000) and No (0x10000) without a default give Yes. ZNWindows::MessageBox
    // passes no default and can end here, whereas Confirm passes No unless told otherwise.
    for (int bit = 0; bit < 32; ++bit) {
        const auto button = static_cast<QMessageBox::StandardButton>(1u << bit);
        if (record.buttons.testFlag(button))
            return button;
    }
    return QMessageBox::Ok;
}

// Open, save and directory dialogs share this one queue, so names must be queued in the order in
// which the dialogs will be asked for.
QString TZNDialogSeam::FileName(const TFileDialogRecord &record)
{
    Seam().fileDialogs.append(record);
    return Seam().fileNames.isEmpty() ? QString() : Seam().fileNames.takeFirst();
}

// The dialog is logged even when no handler is set. exec() is not called here, so a handler has to
// work on the dialog directly and return the result itself.
int TZNDialogSeam::RunDialog(QDialog &dialog)
{
    Seam().dialogs.append(ClassName(dialog));
    if (!Seam().handler)
        return QDialog::Rejected;
    // Copy: the handler may replace itself.
    DialogHandler handler = Seam().handler;
    return handler(dialog);
}

// ---- windows -------------------------------------------------------------------------

void ZNWindows::SetMainWindow(QWidget *window) { MainWindowPointer() = window; }

QWidget *ZNWindows::MainWindow()
{
    if (MainWindowPointer())
        return MainWindowPointer();
    return QApplication::activeWindow();
}

QMessageBox::StandardButton ZNWindows::Show(const TMessageRecord &record, QWidget *parent,
                                            const std::function<void(QMessageBox &box)> &opened)
{
    if (TZNDialogSeam::Installed()) {
        // Read before Answer because the handler may remove itself while it runs. Focus is handed
        // back only when a handler stood in for a visible box; queued and default answers leave it
        // alone.
        const bool naTela = TZNDialogSeam::ShowsMessages();
        const QMessageBox::StandardButton answer = TZNDialogSeam::Answer(record);
        if (naTela)
            DevolverTeclado(Owner(parent));
        return answer;
    }
    QMessageBox::Icon icon = QMessageBox::Warning;
    switch (record.kind) {
    case TMessageKind::Information:
        icon = QMessageBox::Information;
        break;
    case TMessageKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case TMessageKind::Error:
        icon = QMessageBox::Critical;
        break;
    case TMessageKind::Question:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox box(icon, record.caption, Shown(record.text), record.buttons, Owner(parent));
    // Without a default button in the record, the choice is left to QMessageBox.
    if (record.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(record.defaultButton);
    // Portuguese captions on the standard buttons.
    const std::pair<QMessageBox::StandardButton, const char *> captions[] = {
        {QMessageBox::Yes, "&Sim"},       {QMessageBox::No, "&Não"},        {QMessageBox::Cancel, "&Cancelar"},
        {QMessageBox::Ok, "&OK"},         {QMessageBox::Abort, "&Abortar"}, {QMessageBox::Retry, "&Repetir"},
        {QMessageBox::Ignore, "&Ignorar"}};
    // button() returns null for buttons the box does not have, so the table can list more than
    // were asked for. The captions are decoded as UTF-8 for the "ã" in "Não".
    for (const auto &[button, caption] : captions)
        if (QAbstractButton *widget = box.button(button))
            widget->setText(QString::fromUtf8(caption));
    // Runs after the box is fully set up and before exec() blocks. The box lives on this stack
    // frame, so a pointer kept by the callback is invalid once Show returns.
    if (opened)
        opened(box);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    DevolverTeclado(Owner(parent));
    return answer;
}

// Unlike Warning and Error, an empty caption is passed on as it is.
void ZNWindows::Information(const QString &text, const QString &caption, QWidget *parent)
{
    Show({TMessageKind::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

void ZNWindows::Warning(const QString &text, const QString &caption, QWidget *parent)
{
    Show({TMessageKind::Warning, caption.isEmpty() ? QStringLiteral("Atenção") : caption, text, QMessageBox::Ok,
          QMessageBox::Ok},
         parent);
}

void ZNWindows::Error(const QString &text, const QString &caption, QWidget *parent)
{
    Show({TMessageKind::Error, caption.isEmpty() ? QStringLiteral("Erro") : caption, text, QMessageBox::Ok,
          QMessageBox::Ok},
         parent);
}

QMessageBox::StandardButton ZNWindows::Question(const QString &text, const QString &caption,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton, QWidget *parent)
{
    return Show({TMessageKind::Question, caption, text, buttons, defaultButton}, parent);
}

// Only Yes counts as true; any other answer, including one queued in the seam, is false.
bool ZNWindows::Confirm(const QString &text, const QString &caption, QMessageBox::StandardButton defaultButton,
                        QWidget *parent)
{
    return Question(text, caption, QMessageBox::Yes | QMessageBox::No, defaultButton, parent) == QMessageBox::Yes;
}

int ZNWindows::AlertBox(const QString &text, const QString &caption)
{
    Warning(text, caption);
    return 0;
}

QString ZNWindows::DefaultAlertHeader()
{
    return QStringLiteral(
        "Os erros são impeditivos de continuar, os aviso apenas alertam para uma possível situação de erro");
}

int ZNWindows::AlertBox(const TZNAlertList &alertList, const QString &reportTitle, const QString &msgHeader,
                        const QString &caption, bool showErrorCode)
{
    TZNFrmAlertList dialog(MainWindow());
    // The dialog receives the address of the caller's list, which outlives it because the dialog
    // is local to this call.
    dialog.SetAlertList(&alertList);
    dialog.SetReportTitle(reportTitle);
    dialog.SetHeaderText(msgHeader);
    // An empty caption leaves the title the dialog gave itself.
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.SetShowErrorCode(showErrorCode);
    return ExecModal(dialog);
}

QMessageBox::StandardButton ZNWindows::MessageBox(const QString &text, const QString &caption,
                                                  QMessageBox::StandardButtons buttons, TMessageKind kind)
{
    // NoButton means that no default is requested, so under the seam an unanswered box gives its
    // first button.
    return Show({kind, caption, text, buttons, QMessageBox::NoButton});
}

QMessageBox::StandardButton ZNWindows::MessageBox(const QStringList &lines, const QString &caption,
                                                  QMessageBox::StandardButtons buttons)
{
    return MessageBox(lines.join(QStringLiteral("\r\n")), caption, buttons);
}

// Text without "|" is taken to be in Qt's form already and returned unchanged. Otherwise the parts
// are read as pairs of label and patterns.
QString ZNWindows::QtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // The bound i + 1 < size drops an unpaired last part, such as the empty one left by a trailing
    // "|".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses in the label, so they are added when missing:
        // "Texto|*.txt;*.csv" becomes "Texto (*.txt *.csv)". A label that already has a "(" is
        // kept, and its pattern part is then not used.
        if (!label.contains(QLatin1Char('(')))
            label += QStringLiteral(" (") + patterns + QLatin1Char(')');
        entries.append(label);
    }
    return entries.join(QStringLiteral(";;"));
}

QString ZNWindows::GetOpenFileName(const QString &caption, const QString &directory, const QString &filter,
                                   QWidget *parent)
{
    // Converted before the seam is checked, so the records hold the same filter that the real
    // dialog would get.
    const QString qtFilter = QtFilter(filter);
    if (TZNDialogSeam::Installed())
        return TZNDialogSeam::FileName({false, caption, directory, qtFilter});
    const QString name = QFileDialog::getOpenFileName(Owner(parent), caption, directory, qtFilter);
    DevolverTeclado(Owner(parent));
    return name;
}

QString ZNWindows::GetSaveFileName(const QString &caption, const QString &directory, const QString &filter,
                                   QWidget *parent)
{
    const QString qtFilter = QtFilter(filter);
    if (TZNDialogSeam::Installed())
        return TZNDialogSeam::FileName({true, caption, directory, qtFilter});
    // The callers ask their own overwrite questions.
    const QString name = QFileDialog::getSaveFileName(Owner(parent), caption, directory, qtFilter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    DevolverTeclado(Owner(parent));
    return name;
}

QString ZNWindows::GetExistingDirectory(const QString &caption, const QString &directory, QWidget *parent)
{
    // Recorded like an open dialog with an empty filter; the record has no field that marks a
    // directory request.
    if (TZNDialogSeam::Installed())
        return TZNDialogSeam::FileName({false, caption, directory, QString()});
    const QString name = QFileDialog::getExistingDirectory(Owner(parent), caption, directory);
    DevolverTeclado(Owner(parent));
    return name;
}

// The caller keeps ownership of the dialog, which still exists after the run, so its fields can be
// read once this returns. Under the seam the handler's result is returned and focus is not
// touched.
int ZNWindows::ExecModal(QDialog &dialog)
{
    if (TZNDialogSeam::Installed())
        return TZNDialogSeam::RunDialog(dialog);
    const int result = dialog.exec();
    DevolverTeclado(dialog.parentWidget());
    return result;
}

void ZNWindows::CenterOnScreen(QWidget *window)
{
    // Falls back to the primary screen, and does nothing when there is no screen at all.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out space reserved by the system, such as a taskbar. For an area
    // of 1920x1040 at (0, 0) and a frame of 800x600, the window moves to (560, 220).
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    // move() places the frame's corner, not the client area's, which is why the frame rectangle is
    // the one centred.
    window->move(frame.topLeft());
}

void ZNWindows::CenterOver(QWidget *window, QWidget *over)
{
    // A hidden window has no useful position on screen, so it is treated like a missing one.
    if (!over || !over->isVisible()) {
        CenterOnScreen(window);
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace vela
