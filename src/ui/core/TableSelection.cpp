#include "ui/core/TableSelection.h"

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

void corvane::selectRows(QAbstractItemView *table, const QList<int> &rows)
{
    QItemSelectionModel *selection = table ? table->selectionModel() : nullptr;
    if (!selection)
        return;
    const QAbstractItemModel *model = selection->model();
    const int lastColumn = model->columnCount() - 1;
    QItemSelection ranges;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype end = i;
        while (end + 1 < rows.size() && rows.at(end + 1) == rows.at(end) + 1)
            ++end;
        ranges.append(QItemSelectionRange(model->index(rows.at(i), 0), model->index(rows.at(end), lastColumn)));
        i = end + 1;
    }
    selection->select(ranges, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty()) {
        selection->setCurrentIndex(model->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
        table->scrollTo(model->index(rows.first(), 0));
    }
}
