/*
 * Creates and drives the cell editors of the entry grid. A cell with a button gets a
 * TCampoComBotao, whose Acionado signal runs the matching chooser and commits the result; other
 * cells get a plain line edit. Text travels from the model through setEditorData and back through
 * setModelData, which reports what the model could not read. Since the keyboard focus sits in the
 * inner field of a composite editor, key events are caught there and passed on in the name of the
 * whole widget.
 */
#include "entry/ui/LancamentoEditDelegate.h"

#include "entry/ui/LancamentoEditModel.h"
#include "framework/ui/ZNWindows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace vela {

TCampoComBotao::TCampoComBotao(const QString &mask, const QString &buttonName, QWidget *parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FBotao(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FEdit->setInputMask(mask);
    FEdit->setFrame(false);
    FEdit->setAlignment(Qt::AlignCenter);
    FBotao->setText(QStringLiteral("..."));
    FBotao->setAccessibleName(buttonName);
    FBotao->setToolTip(buttonName + QStringLiteral(" (F4)"));
    // Clicking the button must not take the focus from the text field: the editing session goes on
    // there while the chooser is opened.
    FBotao->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FEdit, 1);
    layout->addWidget(FBotao);
    // The view gives the focus to the editor it received, which is this widget; the proxy hands it
    // to the text field so that typing works at once.
    setFocusProxy(FEdit);
    FEdit->installEventFilter(this);
    connect(FBotao, &QToolButton::clicked, this, &TCampoComBotao::Acionado);
}

bool TCampoComBotao::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // F4 and Alt+Down act like a click on the button. Returning true keeps the key from
        // reaching the text field.
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier)) {
            emit Acionado();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TLancamentoEditDelegate::TLancamentoEditDelegate(TLancamentoEditModel &model, Escolha trimestre, Escolha uf,
                                                 QObject *parent)
    : QStyledItemDelegate(parent), FModel(model), FTrimestre(std::move(trimestre)), FUF(std::move(uf))
{
}

// Gives null for a widget that is neither kind of editor; the callers here use the result
// unchecked, so createEditor must go on producing only these two.
QLineEdit *TLancamentoEditDelegate::Edit(QWidget *editor)
{
    if (auto *campo = qobject_cast<TCampoComBotao *>(editor))
        return campo->Edit();
    return qobject_cast<QLineEdit *>(editor);
}

QWidget *TLancamentoEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                               const QModelIndex &index) const
{
    const int column = index.column();
    if (column == TLancamentoEditModel::Ocorrencia || column == TLancamentoEditModel::UF) {
        const bool trimestre = column == TLancamentoEditModel::Ocorrencia;
        auto *campo = new TCampoComBotao(trimestre ? QStringLiteral("9999/99; ") : QStringLiteral(">AA; "),
                                         TLancamentoEditModel::BotaoCelula(column), parent);
        // The view filters only the widget returned from here, but keys arrive at the inner field,
        // so the delegate must watch that one too. The cast is needed because createEditor is
        // const.
        campo->Edit()->installEventFilter(const_cast<TLancamentoEditDelegate *>(this));
        connect(campo, &TCampoComBotao::Acionado, this, [this, campo, trimestre] {
            const QString value = trimestre ? FTrimestre() : FUF();
            // Empty means the chooser was cancelled: the text typed so far stays and nothing is
            // committed.
            if (value.isEmpty())
                return;
            campo->Edit()->setText(value);
            // Writes the choice to the model at once, without closing the editor.
            emit const_cast<TLancamentoEditDelegate *>(this)->commitData(campo);
        });
        return campo;
    }
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

void TLancamentoEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QLineEdit *edit = Edit(editor);
    QString text = index.data(Qt::EditRole).toString();
    // The beneficiaries are one national figure per quarter of occurrence: the one already
    // stored is offered.
    if (index.column() == TLancamentoEditModel::Beneficiarios) {
        // A suggestion above 0 replaces the cell's own text, even when the cell already holds a
        // figure; otherwise that text is kept.
        const qint64 sugerido = FModel.BeneficiarioSugerido(index.row());
        if (sugerido > 0)
            text = QString::number(sugerido);
    }
    edit->setText(text);
    edit->selectAll();
}

void TLancamentoEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // setData also returns false for a cell that may not be edited, and then ErroValor is empty.
    // The warning appears only when the text could not be read as a figure.
    if (!model->setData(index, Edit(editor)->text(), Qt::EditRole) && !FModel.ErroValor().isEmpty())
        ZNWindows::Warning(FModel.ErroValor(), QStringLiteral("Atenção"), editor->window());
}

void TLancamentoEditDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                   const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool TLancamentoEditDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    // The field of a field with a button speaks for its whole editor; the view knows only
    // the whole one, which gets its own events.
    auto *campo = qobject_cast<TCampoComBotao *>(editor ? editor->parentWidget() : nullptr);
    // Other events of an inner field, such as losing the focus, are left alone: the base class
    // would try to close the inner field, which the view does not know as an editor.
    if (event->type() != QEvent::KeyPress)
        return campo ? false : QStyledItemDelegate::eventFilter(object, event);
    // From here on the signals must carry the widget that createEditor returned.
    if (campo)
        editor = campo;
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // The commit has to precede the close, or the typed text would be lost. EditNextItem makes
        // Enter open the next cell, as Tab does.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
    case Qt::Key_Backtab:
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditPreviousItem);
        return true;
    case Qt::Key_Escape:
        // A plain editor leaves Escape to the base class. For a composite one it is answered here,
        // without a commit, because the base class would name the inner field.
        if (!campo)
            break;
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace vela
