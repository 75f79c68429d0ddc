#pragma once
// The rows selected in a table, in ascending order, each once, and the
// selection of given rows: by ranges, so tens of thousands of scattered rows
// take milliseconds (QItemSelectionModel::selectedRows walks every range for
// every row).

#include <QList>

class QAbstractItemView;

namespace corvane {

QList<int> selectedRows(const QAbstractItemView *table);

// Selects exactly rows (ascending) in every column, one range per run of
// neighbouring rows, and makes the first of them current.
void selectRows(QAbstractItemView *table, const QList<int> &rows);

} // namespace corvane
