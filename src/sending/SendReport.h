#pragma once
// The outcome of each row of a job, as the recipient table shows it and as
// corvane-send writes it to a report: CSV (RFC 4180, UTF-8), a header line
// "number,outcome,answer,time,delivery,delivery_time,delivery_answer", then
// one line per row of the job, the times in ISO 8601 with their offsets.
// delivery is "delivered", "completed", "not-delivered" (the reason in
// delivery_answer), "waiting" (asked for, none came yet), or empty when the
// job asked for no delivery reports. A report is read back (also one of the
// four columns before delivery) to send again to the rows with chosen outcomes.

#include "sending/RowResult.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace corvane {

// The whole report text, header line included; every line ends in CRLF.
QByteArray sendReportText(const QList<RowResult> &rows);
// Written through a temporary file that replaces path only when complete.
bool writeSendReport(const QString &path, const QList<RowResult> &rows, QString *error);

// One row of a report read back.
struct ReportRow
{
    QString number;
    Outcome outcome = Outcome::NotAttempted;
    QString answer;
    QString time;
    Outcome delivery = Outcome::None; // None: no delivery column, or empty
    QString deliveryTime;
    QString deliveryAnswer;
};

// The rows of a report; empty with *error set when the file cannot be read
// or is not such a report (no header, a line of another width, an unknown
// outcome). Errors count records from 1, the header line being the first.
QList<ReportRow> readSendReport(const QString &path, QString *error);

} // namespace corvane
