#pragma once
// What a form's layout promises the keyboard user, as text a test can compare: the order
// in which Tab visits its controls and the label each control is announced by.
#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace vela::test {

// A control by its object name, or by its class and text when it has none.
inline QString NomeControle(const QWidget *widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return QString::fromLatin1(widget->metaObject()->className()) +
           (button ? QLatin1Char(':') + button->text() : QString());
}

// The controls Tab reaches inside `form`, in order, starting after the form itself.
inline QStringList CadeiaFoco(const QWidget &form)
{
    QStringList chain;
    for (QWidget *widget = form.nextInFocusChain(); widget && widget != &form; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && form.isAncestorOf(widget) && widget->isVisibleTo(&form))
            chain << NomeControle(widget);
    }
    return chain;
}

// "caption -> control" for every label of the form that has a buddy.
inline QStringList Rotulos(const QWidget &form)
{
    QStringList pairs;
    for (const QLabel *label : form.findChildren<QLabel *>())
        if (label->buddy())
            pairs << label->text() + QStringLiteral(" -> ") + NomeControle(label->buddy());
    return pairs;
}

}  // namespace vela::test
