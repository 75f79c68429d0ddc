#include "sending/ui/MessageFill.h"

#include "recipients/RecipientTableModel.h"

int corvane::fillRecipientMessages(RecipientTableModel &model, const QString &message, FillTarget target)
{
    int changed = 0;
    const int count = model.list().size();
    for (int i = 0; i < count; ++i) {
        const RecipientEntry &row = model.list().at(i);
        if (target == FillTarget::BlankRows && !row.Message.isEmpty())
            continue;
        model.replace(i, RecipientEntry{row.Number, message});
        ++changed;
    }
    return changed;
}
