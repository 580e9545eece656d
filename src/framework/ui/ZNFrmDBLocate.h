#pragma once
// The locate dialog: finds the first row of a grid whose value in a chosen column matches
// a text (whole value or beginning, with or without case) and makes it the current row.
#include "framework/ui/ZNForms.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableView;

namespace vela {

// Field name of a grid column, kept in the model's horizontal header under this role
// (the display label is the header text).
constexpr int kZNFieldNameRole = Qt::UserRole + 1;

class TZNFrmDBLocate : public TZNfrmDialog {
    Q_OBJECT
public:
    TZNFrmDBLocate(QTableView *grid, const QString &defaultField, const QString &initialText,
                   QWidget *parent = nullptr);

    QListWidget *Campos() const { return FCampos; }
    QLineEdit *Texto() const { return FTexto; }
    QCheckBox *DiferenciarMaiusculas() const { return FMaiusculas; }
    QCheckBox *CampoInteiro() const { return FCampoInteiro; }

    // The first matching row of the grid's model, or -1.
    int Localizar(int column, const QString &text) const;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTableView *FGrid;
    QListWidget *FCampos;
    QLineEdit *FTexto;
    QCheckBox *FMaiusculas;
    QCheckBox *FCampoInteiro;
};

}  // namespace vela
