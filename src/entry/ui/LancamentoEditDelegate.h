#pragma once
// The cell editors of the entry editor: the quarter of occurrence and the UF with a mask
// and a button (also F4) that opens their dialogs, figures as plain text. Enter moves on to
// the next cell like Tab.
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <functional>

class QToolButton;

namespace vela {

class TLancamentoEditModel;

// A masked field with a button beside it.
class TCampoComBotao : public QWidget {
    Q_OBJECT
public:
    TCampoComBotao(const QString &mask, const QString &buttonName, QWidget *parent);
    QLineEdit *Edit() const { return FEdit; }
    QToolButton *Botao() const { return FBotao; }

signals:
    void Acionado();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *FEdit;
    QToolButton *FBotao;
};

class TLancamentoEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Each returns the chosen value, or empty when the dialog was cancelled.
    using Escolha = std::function<QString()>;
    TLancamentoEditDelegate(TLancamentoEditModel &model, Escolha trimestre, Escolha uf, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The text field of one of this delegate's editors.
    static QLineEdit *Edit(QWidget *editor);

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    TLancamentoEditModel &FModel;
    Escolha FTrimestre;
    Escolha FUF;
};

}  // namespace vela
