// Grid helpers: default layout and column lists.
#include "db/ui/ZNGrid.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace vela {
namespace {

TEST(ZNGridTest, ColumnListGivesLabelsWidthsMasksAndHidesTheRest)
{
    // The header labels double as field names at first. "id_operadora" and "NOME" find their
    // columns despite the different case, and "Interno" has no entry in the list, so column 3 ends
    // up hidden.
    QStandardItemModel model(1, 4);
    model.setHorizontalHeaderLabels({QStringLiteral("ID_Operadora"), QStringLiteral("Nome"),
                                     QStringLiteral("Total_Despesa"), QStringLiteral("Interno")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("000019")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("Saúde Boa")));
    auto *valor = new QStandardItem;
    valor->setData(1234567.5, Qt::DisplayRole);
    model.setItem(0, 2, valor);
    QTableView view;
    view.setModel(&model);
    ZNGrid::SetDefaultGridLayout(&view);
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(view.verticalHeader()->defaultSectionSize(), 20);
    EXPECT_EQ(view.horizontalHeader()->height(), 22);

    TZNFieldList fields(3);
    // The mask puts a hyphen before the sixth digit, so 000019 is shown as 00001-9.
    fields[0] = {QStringLiteral("id_operadora"),
                 QMetaType::QString,
                 6,
                 QStringLiteral("Registro ANS"),
                 13,
                 QStringLiteral("#####-#;0; "),
                 true};
    // The bar in the label marks a line break in the header, giving "Razão" above "Social".
    fields[1] = {QStringLiteral("NOME"), QMetaType::QString, 60, QStringLiteral("Razão|Social"), 40, QString(), true};
    fields[2] = {QStringLiteral("Total_Despesa"),
                 QMetaType::Double,
                 0,
                 QStringLiteral("Despesa"),
                 18,
                 QStringLiteral("###,###,##0.00;0"),
                 true};
    ZNGrid::ConfGridFromFieldList(&view, fields);

    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Registro ANS"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Razão\nSocial"));
    EXPECT_TRUE(view.isColumnHidden(3));
    EXPECT_FALSE(view.isColumnHidden(2));
    // The widths asked for are 40 and 13, so only their order is compared, not pixels.
    EXPECT_GT(view.columnWidth(1), view.columnWidth(0));
    const QLocale locale;
    // Masks act in the column's delegate. The view returns the abstract delegate type, hence the
    // cast to reach displayText.
    EXPECT_EQ(static_cast<QStyledItemDelegate *>(view.itemDelegateForColumn(0))
                  ->displayText(model.index(0, 0).data(), locale),
              QStringLiteral("00001-9"));
    // 1234567.5 gains dots between thousands, a decimal comma and a second decimal place.
    EXPECT_EQ(static_cast<QStyledItemDelegate *>(view.itemDelegateForColumn(2))
                  ->displayText(model.index(0, 2).data(), locale),
              QStringLiteral("1.234.567,50"));
    EXPECT_EQ(ZNGrid::FormatField(fields[2], 0.5), QStringLiteral("0,50"));

    // Applying again matches the columns by their field names, not by the new labels.
    ZNGrid::ConfGridFromColunas(&view, {{QStringLiteral("Nome"), QStringLiteral("Nome"), 20, QString()}});
    // The new list names a single column, so visibility is set afresh and column 0, shown before,
    // is now hidden.
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_FALSE(view.isColumnHidden(1));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
}

}  // namespace
}  // namespace vela
