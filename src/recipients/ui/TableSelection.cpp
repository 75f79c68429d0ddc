#include "recipients/ui/TableSelection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

QList<int> corvane::selectedRows(const QAbstractItemView *table)
{
    QList<int> rows;
    const QItemSelectionModel *selection = table ? table->selectionModel() : nullptr;
    if (!selection)
        return rows;
    // By ranges: a selection of every row is one range, not a walk over cells.
    for (const QItemSelectionRange &range : selection->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
