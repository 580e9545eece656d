#pragma once
// Widens every visible column of a grid that is narrower than its title.
#include <QHeaderView>
#include <QTableView>

namespace vela {

inline void AjustarLarguraTitulos(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const int titulo = header->sectionSizeHint(column);
        if (grid->columnWidth(column) < titulo)
            grid->setColumnWidth(column, titulo);
    }
}

}  // namespace vela
