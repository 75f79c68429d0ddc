#include "sending/ui/MessageFill.h"

#include "recipients/RecipientTableModel.h"

int corvane::fillRecipientMessages(RecipientTableModel &model, const QString &message, FillTarget target)
{
    QList<int> rows;
    const int count = model.list().size();
    for (int i = 0; i < count; ++i) {
        if (target == FillTarget::AllRows || model.list().at(i).Message.isEmpty())
            rows.append(i);
    }
    model.fillMessages(rows, message);
    return int(rows.size());
}
