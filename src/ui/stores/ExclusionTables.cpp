/*
 * Gives the wizard's screens one way to check a table's selection and refuse it, and to bring a
 * table back to its first row. The functions keep no state and work on the table passed in.
 */
#include "ui/stores/ExclusionTables.h"

#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/TableSelection.h"
#include "stores/ExclusionListChoice.h"
#include "stores/ExclusionTexts.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace corvane {

void showRefusal(const char *text, QWidget *focus)
{
    // The focus is set after the message box, which takes the keyboard while it is open.
    Show_MessageBox(QString::fromUtf8(text));
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

QList<int> usableRows(QAbstractItemView *table, const ExclusionListModel &list, RowChoiceTexts texts,
                      bool oneRowOnly)
{
    const QList<int> rows = selectedRows(table);
    switch (checkRowChoice(list, rows, oneRowOnly)) {
    case RowChoice::Usable:
        return rows;
    case RowChoice::ListEmpty:
        showRefusal(texts.listEmpty);
        break;
    case RowChoice::NothingChosen:
        showRefusal(texts.nothingChosen, table);
        break;
    case RowChoice::SeveralChosen:
        // The parameter texts does not hide the namespace here, because a name before :: is looked
        // up only among namespaces and types.
        showRefusal(texts::kSelectOnlyOne);
        break;
    }
    return {};
}

void scrollToFirstRow(QAbstractItemView *table)
{
    if (table->model() && table->model()->rowCount() > 0)
        table->scrollTo(table->model()->index(0, 0));
}

void selectFirstRow(QAbstractItemView *table)
{
    // An empty table is left with no selection. Otherwise the whole first row is selected, while
    // the current index is not moved.
    table->clearSelection();
    if (table->model() && table->model()->rowCount() > 0)
        table->selectionModel()->select(table->model()->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace corvane
