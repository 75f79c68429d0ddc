#pragma once
// Shows in the recipient table what reports that came after their job's
// wait said, for the rows of that job the table still holds.

#include "sending/LateDelivery.h"

#include <QList>

class MFCSMS;

namespace corvane {

class RecipientTableModel;


// A row takes a late delivery when it is the row the job sent: the same
// number and message, its outcome from that job (the same time, to the
// second) and a delivery asked for. Interface thread only.
void showLateDeliveries(RecipientTableModel &model, const QList<LateDelivery> &rows);

// Reads the reports the phone stored, when an earlier job waits for one,
// into the journals and reports of those jobs and the table. For a phone the
// program holds outside a job (the device wizard's check), on the thread
// that talks to it: the interface thread.
void readStoredDeliveryReports(MFCSMS &modem, RecipientTableModel &model);

} // namespace corvane
