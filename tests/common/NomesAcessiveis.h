#pragma once
// What assistive technology sees of a window: the controls a person can operate that it
// would read without a name. Header only: included by the screen test programs alone.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace vela::test {

inline bool Interativo(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::List:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ColumnHeader:
        return true;
    default:
        return false;
    }
}

// "role objectName" of every visible interactive control under the window without a name.
inline QStringList SemNomeAcessivel(QWidget &janela)
{
    QStringList semNome;
    const std::function<void(QAccessibleInterface *, int)> visitar = [&](QAccessibleInterface *node, int depth) {
        if (!node || !node->isValid() || depth > 40)
            return;
        const QAccessible::State state = node->state();
        if (state.invisible || state.offscreen)
            return;
        if (Interativo(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
            const QObject *object = node->object();
            semNome << QStringLiteral("%1 %2").arg(int(node->role())).arg(object ? object->objectName() : QString());
        }
        for (int i = 0; i < node->childCount(); ++i)
            visitar(node->child(i), depth + 1);
    };
    visitar(QAccessible::queryAccessibleInterface(&janela), 0);
    return semNome;
}

// The name assistive technology reads for a cell of a table or tree.
inline QString TextoAcessivelCelula(QWidget &grade, int row, int column)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&grade);
    if (!table || !table->tableInterface())
        return QString();
    QAccessibleInterface *cell = table->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QString();
}

}  // namespace vela::test
