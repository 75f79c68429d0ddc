/*
 * Matches late delivery results to recipient rows by number, send time and message, then updates
 * the matching rows in one setStatuses call.
 */
#include "ui/sending/LateDeliveryRows.h"

#include "modem/MFCSMS.h"
#include "recipients/RecipientTableModel.h"
#include "sending/LateDeliveryReports.h"

#include <QHash>

namespace {

// The time is in whole seconds, so milliseconds do not affect a match. The 0x1F separators keep
// "12" followed by "3" distinct from "1" followed by "23".
QString keyOf(const RecipientEntry &entry, const QDateTime &sent)
{
    return entry.Number + QChar(0x1F) + QString::number(sent.toSecsSinceEpoch()) + QChar(0x1F) + entry.Message;
}

} // namespace

void corvane::showLateDeliveries(RecipientTableModel &model, const QList<LateDelivery> &rows)
{
    QHash<QString, RowDelivery> deliveries;
    for (const LateDelivery &row : rows) {
        if (row.sent.isValid())
            deliveries.insert(keyOf(row.entry, row.sent), row.delivery);
    }
    if (deliveries.isEmpty())
        return;
    QList<int> changed;
    QList<RecipientStatus> statuses;
    for (int i = 0; i < model.rowCount(); ++i) {
        RecipientStatus status = model.status(i);
        if (status.delivery == Outcome::None || !status.time.isValid())
            continue;
        const auto found = deliveries.constFind(keyOf(model.list().at(i), status.time));
        if (found == deliveries.constEnd())
            continue;
        status.delivery = found->delivery;
        status.deliveryTime = found->time;
        status.deliveryAnswer = found->answer;
        changed.append(i);
        statuses.append(status);
    }
    model.setStatuses(changed, statuses);
}

void corvane::readStoredDeliveryReports(MFCSMS &modem, RecipientTableModel &model)
{
    LateDeliveryReports late;
    if (!late.load())
        return;
    const QList<LateDelivery> changed = late.apply(modem.takeAllStoredReports());
    showLateDeliveries(model, changed);
}
