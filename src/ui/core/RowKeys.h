#pragma once
// The keys of a table whose rows are records: Return, Enter or F2 open the
// current row, Delete deletes the selected rows, and Tab leaves the table
// for the window's next control instead of walking its cells.

#include <functional>

class QAbstractItemView;

namespace corvane {

// Either action may be empty; its key then does what the table does anyway.
void addRowKeys(QAbstractItemView *table, std::function<void()> open, std::function<void()> remove);

} // namespace corvane
