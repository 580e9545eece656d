#pragma once
// Opens a screen by its class name. Each screen class is registered once at program start
// (the program's RegisterViews); names are looked up ignoring case.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace vela {

class TZNViewRouter {
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    // Registers a factory under a class name ("TOpcaoView"); a later registration of the
    // same name replaces the earlier one.
    static void Register(const QString &className, Factory factory);
    // Registers T under its class name without namespace; T(QWidget *parent) must exist.
    template <class T> static void Register()
    {
        Register(ClassNameOf(T::staticMetaObject.className()), [](QWidget *parent) { return new T(parent); });
    }
    static void Unregister(const QString &className);
    static bool IsRegistered(const QString &className);
    static QStringList RegisteredNames();
    // "acOpcao" -> "TOpcaoView": the action name without its first two letters.
    static QString ViewNameForAction(const QString &actionName);
    // "vela::TOpcaoView" -> "TOpcaoView".
    static QString ClassNameOf(const char *qualifiedName);

    // "Não foi possível mostrar a View \"<name>\"".
    static QString NotRegisteredMessage(const QString &className);

    static std::unique_ptr<TZNViewRouter> New() { return std::make_unique<TZNViewRouter>(); }

    // Creates the screen (raises the not-registered error for an unknown name) with the
    // given parent; the caller owns it.
    static QWidget *Create(const QString &className, QWidget *parent = nullptr);

    // Creates, centres on the screen and shows it as a window of its own; it is freed when
    // closed.
    QPointer<QWidget> Show(const QString &className);
    // Creates, gives it a dialog border, centres it, runs it modally (through
    // ZNWindows::ExecModal) and frees it; returns the result (QDialog::Accepted/Rejected).
    // A screen that is not a QDialog is run inside one.
    int ShowModal(const QString &className, QWidget *parent = nullptr);
    // Creates it without border, filling `container`, and shows it there. The container's
    // previous docked screen is left to the caller.
    QPointer<QWidget> ShowDocked(const QString &className, QWidget *container);
    // Docks an already created screen the same way.
    static void Dock(QWidget *view, QWidget *container);
};

}  // namespace vela
