#pragma once
// Message boxes, file dialogs and modal runs of the screens, all through one place so that
// tests can answer them without a person (see TZNDialogSeam).
#include "framework/AlertList.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vela {

enum class TMessageKind { Information, Warning, Error, Question };

// One message box as it was asked for.
struct TMessageRecord {
    TMessageKind kind = TMessageKind::Warning;
    QString caption;
    QString text;  // as given, "\r\n" line breaks kept
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// One file dialog as it was asked for.
struct TFileDialogRecord {
    bool save = false;
    QString caption;
    QString directory;
    QString filter;  // Qt form ("SIP (*.sipd)")
};

// Test seam. While installed, message boxes are not shown: each is recorded and answered
// with the next queued answer, or else with its default button (the first of its buttons
// when it has none). File dialogs return the next queued name, or "" (cancel) when none.
// Modal screens run through ExecModal call the dialog handler instead of exec().
class TZNDialogSeam {
public:
    using DialogHandler = std::function<int(QDialog &dialog)>;
    using MessageHandler = std::function<QMessageBox::StandardButton(const TMessageRecord &record)>;

    static void Install();
    static void Uninstall();
    static bool Installed();

    static void SetNextAnswer(QMessageBox::StandardButton answer);
    static void SetNextFileName(const QString &fileName);
    // Called with every dialog run through ExecModal; returns its result (QDialog::Accepted
    // or Rejected). Without a handler, a dialog under the seam is rejected at once.
    static void SetDialogHandler(DialogHandler handler);
    // Called with every message box, as long as it would be open (the code that asked waits
    // for it); its answer is the box's answer, before any queued one. Empty: none.
    static void SetMessageHandler(MessageHandler handler);
    // True while a message handler stands for the boxes on the screen.
    static bool ShowsMessages();

    static const QList<TMessageRecord> &Messages();
    static const QList<TFileDialogRecord> &FileDialogs();
    // Class names of the dialogs run through ExecModal, in order.
    static const QStringList &Dialogs();
    static void ClearRecords();

    // Used by ZNWindows.
    static QMessageBox::StandardButton Answer(const TMessageRecord &record);
    static QString FileName(const TFileDialogRecord &record);
    static int RunDialog(QDialog &dialog);
};

// RAII installation of the seam for one test.
class TZNDialogSeamScope {
public:
    TZNDialogSeamScope() { TZNDialogSeam::Install(); }
    ~TZNDialogSeamScope() { TZNDialogSeam::Uninstall(); }
    TZNDialogSeamScope(const TZNDialogSeamScope &) = delete;
    TZNDialogSeamScope &operator=(const TZNDialogSeamScope &) = delete;
};

class ZNWindows {
public:
    ZNWindows() = delete;

    // The window dialogs centre on and message boxes belong to (the main window); when
    // none was set, the application's active window.
    static void SetMainWindow(QWidget *window);
    static QWidget *MainWindow();

    // Message boxes. Texts keep the program's "\r\n" breaks; they are shown as line breaks.
    static void Information(const QString &text, const QString &caption, QWidget *parent = nullptr);
    // Warning icon; caption "Atenção" when empty.
    static void Warning(const QString &text, const QString &caption = QString(), QWidget *parent = nullptr);
    // Error icon; caption "Erro" when empty.
    static void Error(const QString &text, const QString &caption = QString(), QWidget *parent = nullptr);
    // Yes/No question, No the default unless told otherwise; returns the button pressed.
    static QMessageBox::StandardButton
    Question(const QString &text, const QString &caption,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::No, QWidget *parent = nullptr);
    // True when the question was answered Yes.
    static bool Confirm(const QString &text, const QString &caption,
                        QMessageBox::StandardButton defaultButton = QMessageBox::No, QWidget *parent = nullptr);

    // AlertBox(Text, Caption): one message, warning icon, "Atenção" when no caption; 0.
    static int AlertBox(const QString &text, const QString &caption = QString());
    // AlertBox(Alertlist, ...): the alert dialog, modal; QDialog::Accepted when the user
    // pressed "Continuar", Rejected otherwise.
    static int AlertBox(const TZNAlertList &alertList, const QString &reportTitle = QString(),
                        const QString &msgHeader = DefaultAlertHeader(), const QString &caption = QString(),
                        bool showErrorCode = false);
    static QString DefaultAlertHeader();

    // MessageBox(Text, Caption): warning icon, OK. With buttons: those buttons, returns
    // the one pressed. A list of lines is joined with line breaks.
    static QMessageBox::StandardButton MessageBox(const QString &text, const QString &caption,
                                                  QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                  TMessageKind kind = TMessageKind::Warning);
    static QMessageBox::StandardButton MessageBox(const QStringList &lines, const QString &caption,
                                                  QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // The general form behind all of the above. `opened`, when given, gets the box just before
    // it waits for the answer (not under the test seam), so that its owner can close it.
    static QMessageBox::StandardButton Show(const TMessageRecord &record, QWidget *parent = nullptr,
                                            const std::function<void(QMessageBox &box)> &opened = {});

    // File dialogs. `filter` may be in the program's form ("SIP (*.sipd)|*.sipd|...") or
    // Qt's; "" when cancelled.
    static QString GetOpenFileName(const QString &caption, const QString &directory, const QString &filter,
                                   QWidget *parent = nullptr);
    static QString GetSaveFileName(const QString &caption, const QString &directory, const QString &filter,
                                   QWidget *parent = nullptr);
    static QString GetExistingDirectory(const QString &caption, const QString &directory, QWidget *parent = nullptr);
    // "SIP (*.sipd)|*.sipd|Todos (*.*)|*.*" -> "SIP (*.sipd);;Todos (*.*)".
    static QString QtFilter(const QString &filter);

    // Runs a dialog modally (or hands it to the test seam); returns its result.
    static int ExecModal(QDialog &dialog);

    // Centres a window on the screen's work area, or on `over` when given.
    static void CenterOnScreen(QWidget *window);
    static void CenterOver(QWidget *window, QWidget *over);
};

}  // namespace vela
