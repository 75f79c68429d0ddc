#pragma once
// What the exclusion wizard's screens share: a refusal in a message box, the
// check of the rows chosen in one of their tables, and a table's first row.

#include <QList>

class QAbstractItemView;
class QWidget;

namespace corvane {

class ExclusionListModel;

// Shows text, then gives focus (when there is one) the keyboard.
void showRefusal(const char *text, QWidget *focus = nullptr);

struct RowChoiceTexts
{
    const char *listEmpty;
    const char *nothingChosen;
};

// The rows chosen in table, or none once the user was told why they cannot be
// used; when nothing usable is chosen the table gets the focus.
QList<int> usableRows(QAbstractItemView *table, const ExclusionListModel &list, RowChoiceTexts texts,
                      bool oneRowOnly);

void scrollToFirstRow(QAbstractItemView *table);
void selectFirstRow(QAbstractItemView *table);

} // namespace corvane
