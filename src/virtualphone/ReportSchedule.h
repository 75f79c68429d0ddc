#pragma once
// The delivery reports the network owes the phone, each due at a time of the
// phone's clock (milliseconds since it started).

#include "virtualphone/VirtualPhoneProfile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

struct DueReport
{
    qint64 dueMs = 0;
    int reference = 0;       // the TP-MR the phone answered the message with
    QString recipient;
    QString serviceCentre;   // the centre the message went through; empty: the phone's own
    QDateTime submitted;
    int status = 0;          // TP-ST
};

class ReportSchedule
{
public:
    explicit ReportSchedule(const VirtualPhoneProfile &profile);

    // A message the phone took at nowMs under the reference: a report is
    // due when the message asked for one and the network sends them.
    void messageTaken(const ReceivedMessage &message, int reference, qint64 nowMs);

    std::optional<qint64> nextDueMs() const;
    std::optional<DueReport> takeDue(qint64 nowMs);

private:
    VirtualPhoneProfile m_profile;
    QList<DueReport> m_reports; // in the order they fall due
};

} // namespace corvane
