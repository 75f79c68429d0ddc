/*
 * Picks the row numbers first and hands them to the model in one fillMessages call.
 */
#include "ui/sending/MessageFill.h"

#include "recipients/RecipientTableModel.h"

int corvane::fillRecipientMessages(RecipientTableModel &model, const QString &message, FillTarget target,
                                   const QList<int> &onlyRows)
{
    QList<int> rows;
    const int count = onlyRows.isEmpty() ? model.list().size() : int(onlyRows.size());
    for (int k = 0; k < count; ++k) {
        const int i = onlyRows.isEmpty() ? k : onlyRows.at(k);
        // Rows outside the list are passed over and not counted.
        if (i < 0 || i >= model.list().size())
            continue;
        if (target == FillTarget::AllRows || model.list().at(i).Message.isEmpty())
            rows.append(i);
    }
    model.fillMessages(rows, message);
    // Counts the rows handed over, also those that already held this message.
    return int(rows.size());
}
