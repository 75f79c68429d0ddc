#include "sending/ui/MessageFill.h"

#include "recipients/RecipientTableModel.h"

int corvane::fillRecipientMessages(RecipientTableModel &model, const QString &message, FillTarget target,
                                   const QList<int> &onlyRows)
{
    int changed = 0;
    const int count = onlyRows.isEmpty() ? model.list().size() : int(onlyRows.size());
    for (int k = 0; k < count; ++k) {
        const int i = onlyRows.isEmpty() ? k : onlyRows.at(k);
        if (i < 0 || i >= model.list().size())
            continue;
        const RecipientEntry &row = model.list().at(i);
        if (target == FillTarget::BlankRows && !row.Message.isEmpty())
            continue;
        model.replace(i, RecipientEntry{row.Number, message});
        ++changed;
    }
    return changed;
}
