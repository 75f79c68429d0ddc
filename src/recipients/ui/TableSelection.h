#pragma once
// The rows selected in a table, in ascending order, each once.

#include <QList>

class QAbstractItemView;

namespace corvane {

QList<int> selectedRows(const QAbstractItemView *table);

} // namespace corvane
