/*
 * Keeps a process-wide map from normalised class names to factories and opens the screens those
 * factories build. The ways of opening a screen all go through Create, and differ in who owns the
 * result: a free window deletes itself on close, a modal run frees the screen before returning,
 * and a docked screen belongs to its container. Modal runs are handed to ZNWindows, so the dialog
 * seam can answer them too. Factories must be registered before a screen is asked for.
 */
#include "framework/ui/ZNViewRouter.h"

#include "framework/Errors.h"
#include "framework/ui/ZNWindows.h"

#include <QDialog>
#include <QMap>
#include <QVBoxLayout>

namespace vela {

namespace {

struct Entry {
    QString name;
    TZNViewRouter::Factory factory;
};

QMap<QString, Entry> &Registry()
{
    static QMap<QString, Entry> registry;
    return registry;
}

// Each access to the registry goes through this key, so " TOpcaoView " and "topcaoview" reach the
// same entry. The spelling as registered is kept in Entry::name.
QString Key(const QString &name) { return name.trimmed().toLower(); }

}  // namespace

void TZNViewRouter::Register(const QString &className, Factory factory)
{
    Registry().insert(Key(className), {className.trimmed(), std::move(factory)});
}

void TZNViewRouter::Unregister(const QString &className) { Registry().remove(Key(className)); }

bool TZNViewRouter::IsRegistered(const QString &className) { return Registry().contains(Key(className)); }

// The names come out in the order of their lower-case keys, not in the order of registration.
QStringList TZNViewRouter::RegisteredNames()
{
    QStringList names;
    for (const Entry &entry : Registry())
        names.append(entry.name);
    return names;
}

QString TZNViewRouter::ViewNameForAction(const QString &actionName)
{
    return QStringLiteral("T") + actionName.mid(2) + QStringLiteral("View");
}

QString TZNViewRouter::ClassNameOf(const char *qualifiedName)
{
    QString name = QString::fromLatin1(qualifiedName);
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? name.mid(colon + 1) : name;
}

QString TZNViewRouter::NotRegisteredMessage(const QString &className)
{
    return QStringLiteral("Não foi possível mostrar a View \"") + className + QLatin1Char('"');
}

// An unknown name, an empty factory and a factory that returns null all raise the same error, so
// callers never receive a null pointer.
QWidget *TZNViewRouter::Create(const QString &className, QWidget *parent)
{
    const auto found = Registry().constFind(Key(className));
    if (found == Registry().constEnd() || !found->factory)
        throw Error(NotRegisteredMessage(className));
    QWidget *view = found->factory(parent);
    if (!view)
        throw Error(NotRegisteredMessage(className));
    return view;
}

QPointer<QWidget> TZNViewRouter::Show(const QString &className)
{
    QWidget *view = Create(className, nullptr);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    // Centred after show() because the frame geometry includes the title bar and borders only once
    // the window is on screen.
    ZNWindows::CenterOnScreen(view);
    return view;
}

int TZNViewRouter::ShowModal(const QString &className, QWidget *parent)
{
    QWidget *owner = parent ? parent : ZNWindows::MainWindow();
    QWidget *view = Create(className, owner);
    // The modal run owns the screen whatever its own close policy says.
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    // Frees the screen on every way out, exceptions included, until the holder's layout takes it
    // over below.
    std::unique_ptr<QWidget> guard(view);
    if (auto *dialog = qobject_cast<QDialog *>(view)) {
        // Swaps only the window type bits for Qt::Dialog and keeps the other hints.
        dialog->setWindowFlags((dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        return ZNWindows::ExecModal(*dialog);
    }
    QDialog holder(owner);
    // Under the seam this run is recorded as "QDialog", the holder's class, so the copied object
    // name is what can identify the screen to a handler.
    holder.setObjectName(view->objectName());
    holder.setWindowTitle(view->windowTitle());
    auto *layout = new QVBoxLayout(&holder);
    layout->setContentsMargins(0, 0, 0, 0);
    view->setWindowFlags(Qt::Widget);
    layout->addWidget(guard.release());
    // A screen that closes itself ends the run.
    QPointer<QWidget> alive(view);
    const auto ended = QObject::connect(view, &QObject::destroyed, &holder, &QDialog::reject);
    // Takes the larger value per dimension: a hint of 400x300 and a size of 640x280 give 640x300.
    holder.resize(view->sizeHint().expandedTo(view->size()));
    const int result = ZNWindows::ExecModal(holder);
    // Disconnected first, so that the delete below does not call reject() on a holder that has
    // already finished. The QPointer is null if the screen was destroyed during the run, and
    // deleting null does nothing.
    QObject::disconnect(ended);
    delete alive.data();
    return result;
}

void TZNViewRouter::Dock(QWidget *view, QWidget *container)
{
    view->setParent(container);
    // setParent() does nothing when the container is already the parent, as in ShowDocked, so this
    // call is what turns a dialog into an embedded child. Changing parent or flags hides a widget,
    // hence the show() at the end.
    view->setWindowFlags(Qt::Widget);
    QLayout *layout = container->layout();
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(view);
    view->show();
}

QPointer<QWidget> TZNViewRouter::ShowDocked(const QString &className, QWidget *container)
{
    QWidget *view = Create(className, container);
    Dock(view, container);
    return view;
}

}  // namespace vela
