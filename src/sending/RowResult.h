#pragma once
// What became of one row of a send job: its number and its status, the one
// record the job keeps, its report writes and the recipient table shows.

#include "recipients/RecipientEntry.h"
#include "recipients/RecipientStatus.h"

#include <QList>
#include <QString>

namespace corvane {

struct RowResult : RecipientStatus
{
    RowResult() { outcome = Outcome::NotAttempted; }
    QString number;
};

// A result for each of rows, none of them attempted.
inline QList<RowResult> notAttemptedRows(const QList<RecipientEntry> &rows)
{
    QList<RowResult> results;
    results.reserve(rows.size());
    for (const RecipientEntry &row : rows) {
        RowResult result;
        result.number = row.Number;
        results.append(result);
    }
    return results;
}

} // namespace corvane
