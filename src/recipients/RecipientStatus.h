#pragma once
// What the last send job that included a row made of it, as the recipient
// table's "Status" column shows it. The send job's own outcome maps onto it;
// the row list itself (and every store) knows nothing of it.

#include <QDateTime>
#include <QString>

namespace corvane {

struct RecipientStatus
{
    enum class Kind {
        None,         // no job has reached the row since it was last changed
        Sent,
        NotSent,      // answer holds the phone's answer, when it gave one
        NotConfirmed, // handed to the phone without an answer: it may have gone
        Excluded,
        Skipped,      // a duplicate of an earlier row
        NotAttempted, // the job ended before the row
    };
    Kind kind = Kind::None;
    QString answer;
    QDateTime time; // when the row's outcome was known; invalid for None and NotAttempted

    friend bool operator==(const RecipientStatus &, const RecipientStatus &) = default;
};

// The column's text: "Sent 14:03:12", "Not sent: +CMS ERROR: 500",
// "Not confirmed", "Excluded", "Skipped (duplicate)", "Not attempted"; empty for None.
QString statusText(const RecipientStatus &status);
// The same with the date, and what a "Not confirmed" row means; empty for None.
QString statusToolTip(const RecipientStatus &status);

} // namespace corvane
