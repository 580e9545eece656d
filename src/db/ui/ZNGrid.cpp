/*
 * Configures list grids and turns values into the text they show. Column lists reach
 * ConfGridFromFieldList, directly or converted from TColunaLista, and it matches them to the
 * model's columns, sets labels and widths and installs a TZNMaskDelegate where a plain display is
 * not enough. FormatField follows the same formatting rules as the delegate, so the accessible
 * text agrees with the painted one. A view needs its model before it is configured. The remaining
 * functions measure text and build the widest figures for sizing columns.
 */
#include "db/ui/ZNGrid.h"

#include "framework/ZNString.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

namespace vela {

namespace {

// Header role holding the original field name, kept because the displayed header text is replaced
// by the label.
constexpr int kFieldNameRole = Qt::UserRole + 77;

bool IsNumeric(QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// Keeps the part before the first semicolon: "#####-#;0; " gives "#####-#", and a mask without one
// is returned whole.
QString DisplayFormat(const QString &mask)
{
    const qsizetype semicolon = mask.indexOf(QLatin1Char(';'));
    return semicolon >= 0 ? mask.left(semicolon) : mask;
}

// Null gives an empty text rather than a zero, and a value without a format is shown as it is.
QString FormatNumber(const QString &mask, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    const QString format = DisplayFormat(mask);
    if (format.isEmpty())
        return value.toString();
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
        // Integers stay integers when the format has no decimal point, because a double cannot
        // hold every 64-bit value exactly. With a point in the format they go through FormatFloat
        // like the rest.
        if (!format.contains(QLatin1Char('.')))
            return ZNNumber::FormatInteger(format, value.toLongLong());
    }
    return ZNNumber::FormatFloat(format, value.toDouble());
}

}  // namespace

TZNMaskDelegate::TZNMaskDelegate(const QString &mask, bool numeric, QObject *parent)
    : QStyledItemDelegate(parent), FMask(mask), FNumeric(numeric)
{
}

// The order decides: numeric columns ignore the text rules, a mask wins over the date format, and
// an unmasked date gets dd/MM/yyyy. Whatever is left takes the default display. FormatField must
// be changed together with this.
QString TZNMaskDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (FNumeric)
        return FormatNumber(FMask, value);
    if (!FMask.isEmpty() && !value.isNull())
        return ZNString::FormatMaskText(value.toString(), FMask);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return QStyledItemDelegate::displayText(value, locale);
}

void TZNMaskDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call fills in the alignment from the model, so the numeric alignment has to be set
    // after it.
    QStyledItemDelegate::initStyleOption(option, index);
    if (FNumeric)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

namespace ZNGrid {

void SetDefaultGridLayout(QTableView *view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(false);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(true);
    // Fixed mode keeps the user from dragging rows to another height. The default and minimum
    // sizes are both 20 so that the two agree.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->verticalHeader()->setMinimumSectionSize(20);
    view->verticalHeader()->setFixedWidth(14);
    view->horizontalHeader()->setFixedHeight(22);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setHighlightSections(false);
}

void SetDefaultGridLayout(QTreeView *view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Unlike the table layout, the tree allows several rows to be selected.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Equal heights let the view measure one row instead of all of them. That holds because the
    // style sheet below gives items a fixed height, a tree having no vertical header to set it on.
    view->setUniformRowHeights(true);
    view->header()->setFixedHeight(22);
    view->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
}

// Counterpart of TZNMaskDelegate::displayText for callers without a view. It goes by the declared
// type of the field, where the delegate looks at the value's own type to recognise a date.
QString FormatField(const TZNField &field, const QVariant &value)
{
    if (IsNumeric(field.DataType))
        return FormatNumber(field.EditMask, value);
    if (!field.EditMask.isEmpty() && !value.isNull())
        return ZNString::FormatMaskText(value.toString(), field.EditMask);
    if (field.DataType == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return value.toString();
}

// Does nothing when the view has no model yet. It can run again on the same model, because
// matching uses the saved field name and not the label written by an earlier run.
void ConfGridFromFieldList(QTableView *view, const TZNFieldList &fields)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QFontMetrics metrics(view->font());
    const int charWidth = metrics.averageCharWidth();
    int twoLineHeader = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        QVariant name = model->headerData(column, Qt::Horizontal, kFieldNameRole);
        // First run on this column: the header still shows the field name, so it is saved before
        // the label overwrites it.
        if (!name.isValid() || name.toString().isEmpty()) {
            name = model->headerData(column, Qt::Horizontal, Qt::DisplayRole);
            model->setHeaderData(column, Qt::Horizontal, name, kFieldNameRole);
        }
        const TZNField *field = nullptr;
        // The loop does not stop at a match, so if a field is listed twice the last entry applies.
        for (const TZNField &candidate : fields)
            if (ZNString::Equals(candidate.FieldName, name.toString()))
                field = &candidate;
        if (!field || !field->Visible) {
            view->setColumnHidden(column, true);
            continue;
        }
        // Shows the column again if an earlier list had hidden it.
        view->setColumnHidden(column, false);
        QString label = field->DisplayLabel.isEmpty() ? field->FieldName : field->DisplayLabel;
        if (label.contains(QLatin1Char('|')))
            twoLineHeader = 1;
        // "Valor|Total" becomes two lines, and the flag makes the header one text line higher for
        // the whole grid after the loop.
        label.replace(QLatin1Char('|'), QLatin1Char('\n'));
        model->setHeaderData(column, Qt::Horizontal, label, Qt::DisplayRole);
        const bool numeric = IsNumeric(field->DataType);
        if (numeric)
            model->setHeaderData(column, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        if (numeric || !field->EditMask.isEmpty() || field->DataType == QMetaType::QDate) {
            // A view does not take ownership of a delegate, so the view is made its parent to have
            // it freed.
            view->setItemDelegateForColumn(column, new TZNMaskDelegate(field->EditMask, numeric, view));
            // Assistive technology reads the model, not the delegate: give it the text shown.
            for (int row = 0; row < model->rowCount(); ++row) {
                // The text is computed once for the rows present now, so the model should be
                // filled before this runs. Rows added later get no accessible text from here.
                const QModelIndex index = model->index(row, column);
                model->setData(index, FormatField(*field, index.data()), Qt::AccessibleTextRole);
            }
        }
        // Characters become pixels through the average character width: 20 characters at 7 pixels
        // give 20 * 7 + 8 = 148. A width of 0 leaves the column as it was.
        if (field->DisplayWidth > 0)
            view->setColumnWidth(column, field->DisplayWidth * charWidth + 8);
    }
    if (twoLineHeader)
        view->horizontalHeader()->setFixedHeight(22 + metrics.height());
}

// The type and visibility keep their defaults, text and visible. Columns from these lists are
// therefore never treated as numeric, and their masks are applied as text masks.
TZNFieldList FieldListFromColunas(const std::vector<TColunaLista> &colunas)
{
    TZNFieldList fields;
    for (const TColunaLista &coluna : colunas) {
        TZNField field;
        field.FieldName = coluna.campo;
        field.DisplayLabel = coluna.rotulo;
        field.DisplayWidth = coluna.largura;
        field.EditMask = coluna.mascara;
        fields.push_back(field);
    }
    return fields;
}

void ConfGridFromColunas(QTableView *view, const std::vector<TColunaLista> &colunas)
{
    ConfGridFromFieldList(view, FieldListFromColunas(colunas));
}

int LarguraParaTexto(const QAbstractItemView *view, const QString &texto, bool negrito)
{
    QFont fonte = view->font();
    fonte.setBold(negrito);
    // The item delegate's text margin on each side, and the grid line.
    const int margem = (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) * 2;
    return QFontMetrics(fonte).horizontalAdvance(texto) + margem + 2;
}

QString MaiorInteiro() { return ZNNumber::FormatInteger(QStringLiteral("###,###,###,##0"), INT32_MAX); }

// DECIMAL(15,2): thirteen digits before the decimal separator.
QString MaiorContagemDecimal()
{
    return ZNNumber::FormatInteger(QStringLiteral("###,###,###,###,##0"), 9'999'999'999'999LL);
}

QString MaiorValorDecimal()
{
    // The amount is given in cents: fifteen nines are thirteen digits before the decimal separator
    // and two after it.
    return ZNNumber::FormatCents(QStringLiteral("###,###,###,###,##0.00"), 999'999'999'999'999LL);
}

}  // namespace ZNGrid

}  // namespace vela
