#pragma once
// Grid helpers: the default read-only layout of list grids and the column lists that give
// a grid its labels, widths, visibility and display masks.
#include "db/ZNEntityModel.h"
#include "framework/ColunaLista.h"

#include <QStyledItemDelegate>
#include <QString>
#include <vector>

class QAbstractItemView;
class QTableView;
class QTreeView;

namespace vela {

// Column lists are the entity layer's TZNField/TZNFieldList (db/ZNEntityModel.h): field
// name, type (QMetaType), size, label ("|" becomes a line break), width in characters,
// edit mask (numeric: the part before ";" is the display format) and visibility.

// Shows a value through a mask: numbers with the display format of a numeric mask,
// right-aligned; texts with an edit mask ("#####-#;0; ").
class TZNMaskDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TZNMaskDelegate(const QString &mask, bool numeric, QObject *parent = nullptr);
    QString displayText(const QVariant &value, const QLocale &locale) const override;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QString FMask;
    bool FNumeric;
};

namespace ZNGrid {

// Read-only (no editing), whole-row selection, data rows 20 and headers 22 pixels high,
// with the row indicator. Plain views size their columns to the text.
void SetDefaultGridLayout(QTableView *view);
void SetDefaultGridLayout(QTreeView *view);

// Applies the column list to the view's current model: the model's columns are matched by
// field name (their original header text, ignoring case); labels, widths, masks and
// visibility come from the list; columns not in the list are hidden.
void ConfGridFromFieldList(QTableView *view, const TZNFieldList &fields);
// The same from the registration lists' columns (text fields, edit masks).
void ConfGridFromColunas(QTableView *view, const std::vector<TColunaLista> &colunas);
TZNFieldList FieldListFromColunas(const std::vector<TColunaLista> &colunas);

// Formats one value as a column of the list would show it.
QString FormatField(const TZNField &field, const QVariant &value);

// The width a column needs to show `texto` whole in the view's cells (in bold when asked),
// the style's cell margins included.
int LarguraParaTexto(const QAbstractItemView *view, const QString &texto, bool negrito = false);
// The widest figures the number columns of the data file can hold, as the grids show them:
// an INTEGER count ("2.147.483.647"), a DECIMAL(15,2) shown as a count ("9.999.999.999.999")
// and as an amount ("9.999.999.999.999,99").
QString MaiorInteiro();
QString MaiorContagemDecimal();
QString MaiorValorDecimal();

}  // namespace ZNGrid

}  // namespace vela
